// printf-style formatting into a std::string, for messages that wait before they are logged.
#pragma once

#include <string>

std::string formatted(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
