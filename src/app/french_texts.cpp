// Looking up a text of the generated table.
#include "french_texts.h"

// Finds a text by going through the table from its start; the English text and the context must
// both match exactly, and the first such entry wins.
const char* frenchText(std::string_view context, std::string_view english) {
  for (size_t i = 0; i < kFrenchTextCount; ++i) {
    if (kFrenchTexts[i].english == english && kFrenchTexts[i].context == context) {
      return kFrenchTexts[i].french;
    }
  }
  return nullptr;
}

const char* inLanguage(std::string_view context, const char* english, bool french) {
  const char* translated = french ? frenchText(context, english) : nullptr;
  return translated != nullptr ? translated : english;
}
