// The messages' French texts, made at build time from the Qt window's translation file.
#pragma once

#include <cstddef>

// english: the pattern of the message table, with %d and %s; french: its
// French text in UTF-8, with %1, %2... for the arguments in their order.
struct MessageTranslation {
  const char* english;
  const char* french;
};

extern const MessageTranslation kFrenchMessages[];
extern const size_t kFrenchMessageCount;
