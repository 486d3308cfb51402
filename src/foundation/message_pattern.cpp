// Walks the %d and %s of a message's English pattern, once for every front end.
#include "message_pattern.h"

#include "foundation/windows1252.h"

namespace {

// Calls each(p) at every %d or %s of the pattern, p at its letter.
template <class Each>
void forEachArgument(const char* english, Each each) {
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p != '%') continue;
    // Stepping onto the letter also consumes "%%" as a pair, so the d in "%%d" is plain text and
    // takes no argument.
    ++p;
    if (*p == 'd' || *p == 's') each(p);
    // After a lone "%" at the end, p is already on the terminator, and the loop's ++p would step
    // past it.
    if (*p == '\0') break;
  }
}

}  // namespace

std::vector<std::string> argumentTexts(const LogEntry& entry) {
  std::vector<std::string> arguments;
  size_t number = 0;
  size_t text = 0;
  forEachArgument(messageInfo(entry.kind).english, [&](const char* p) {
    // Numbers and texts are counted apart: "%s: %d of %d" takes texts[0], numbers[0], then
    // numbers[1].
    arguments.push_back(*p == 'd' ? std::to_string(entry.numbers[number++]) : entry.texts[text++]);
  });
  return arguments;
}

std::vector<std::string> argumentsInUtf8(const LogEntry& entry) {
  std::vector<std::string> arguments;
  size_t number = 0;
  size_t text = 0;
  forEachArgument(messageInfo(entry.kind).english, [&](const char* p) {
    if (*p == 'd') {
      arguments.push_back(std::to_string(entry.numbers[number++]));
      return;
    }
    const std::string& bytes = entry.texts[text];
    // The shift uses the index before text++ moves on. With systemTexts at 2, texts[0] gives bit 0
    // and is decoded, while texts[1] gives bit 1 and is copied as it is.
    if ((entry.systemTexts >> text++ & 1u) != 0) {
      arguments.push_back(bytes);
    } else {
      appendWindows1252AsUtf8(arguments.emplace_back(), bytes.data(), bytes.size());
    }
  });
  return arguments;
}

std::string renderEnglish(const LogEntry& entry, const std::vector<std::string>& arguments) {
  return fillPattern(numberedPattern(messageInfo(entry.kind).english), arguments);
}

std::string numberedPattern(const char* english) {
  std::string pattern;
  int argument = 0;
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p == '%' && (p[1] == 'd' || p[1] == 's')) {
      // One count serves both kinds, so "%s: %d%%" becomes "%1: %2%", the order in which
      // argumentTexts() lists them.
      pattern += '%' + std::to_string(++argument);
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      pattern += '%';
      ++p;
    } else {
      pattern += *p;
    }
  }
  return pattern;
}

std::string fillPattern(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string result;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Only one digit is read: "%12" is argument 1 followed by "2", and "%0" stays as text.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
      // A number beyond the arguments given is no error: its "%n" is copied unchanged.
      if (n <= arguments.size()) {
        result += arguments[n - 1];
        ++i;
        continue;
      }
    }
    result += pattern[i];
  }
  return result;
}
