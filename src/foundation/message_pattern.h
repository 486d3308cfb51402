// A log entry's arguments as texts, and the filling of a pattern whose arguments are numbered %1, %2…, for every front end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/log.h"

// The entry's arguments in its pattern's order: each %d as its decimal
// digits, each %s as the entry's bytes (a cell's text is Windows-1252).
std::vector<std::string> argumentTexts(const LogEntry& entry);
// The same with each of the handheld's texts decoded from Windows-1252 into
// UTF-8, as windows and pages show them; system texts stay as they are.
std::vector<std::string> argumentsInUtf8(const LogEntry& entry);
// The entry's English text with those arguments.
std::string renderEnglish(const LogEntry& entry, const std::vector<std::string>& arguments);
// The English pattern with its %d and %s numbered %1, %2… in their order and
// "%%" as "%", as the translations write them.
std::string numberedPattern(const char* english);
// The pattern with each "%n" (n from 1 to 9 and at most the count of
// arguments) replaced by argument n, in one pass, so that an argument's own
// "%1" stays as it is.
std::string fillPattern(std::string_view pattern, const std::vector<std::string>& arguments);
