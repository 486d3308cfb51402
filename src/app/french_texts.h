// The French texts of the translation file, made into a table at build time for every front end.
#pragma once

#include <cstddef>
#include <string_view>

// context: the translation file's context ("Message" for the log's messages,
// keyed by their English patterns with %d and %s); french: UTF-8, with %1,
// %2... for the arguments in their order.
struct FrenchText {
  const char* context;
  const char* english;
  const char* french;
};

extern const FrenchText kFrenchTexts[];
extern const size_t kFrenchTextCount;

// The French text of english in context; null where the file has none.
const char* frenchText(std::string_view context, std::string_view english);

// english in the window's language: its French text when french and there is
// one, else english itself.
const char* inLanguage(std::string_view context, const char* english, bool french);
