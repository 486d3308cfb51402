// Byte text with the growth bookkeeping of the handheld converter.
#include "text_string.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Keeps a byte text in a std::string beside reserved_, a separate count that makeRoom() updates
// and that does not set the string's real capacity. Input with a byte count is cut at its first
// NUL before room is counted; integers and formatted results go through that same assign.
size_t lengthUpToNul(const char* bytes, size_t n) {
  const void* nul = std::memchr(bytes, '\0', n);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : n;
}

}  // namespace

TextString::TextString() = default;

TextString::TextString(const char* text) { assign(text); }

TextString::TextString(const TextString& other) { assign(other); }

TextString::TextString(TextString&& other) noexcept
    : text_(std::move(other.text_)), reserved_(other.reserved_) {
  // A moved-from std::string holds unspecified text, so it is emptied and its count reset, which
  // leaves other like a new text.
  other.text_.clear();
  other.reserved_ = kInitialReserved;
}

TextString& TextString::operator=(const TextString& other) {
  if (this != &other) assign(other);
  return *this;
}

TextString& TextString::operator=(TextString&& other) noexcept {
  if (this != &other) {
    text_ = std::move(other.text_);
    reserved_ = other.reserved_;
    other.text_.clear();
    other.reserved_ = kInitialReserved;
  }
  return *this;
}

void TextString::makeRoom(size_t resultLength) {
  const size_t needed = resultLength + 2;
  // Length 4 needs 6, and 6 + 2 still fits in 8; length 5 needs 7, so the count becomes 15. The
  // count never shrinks here.
  if (needed + 2 <= static_cast<size_t>(reserved_)) return;
  reserved_ = static_cast<int32_t>(needed + 8);
}

TextString& TextString::assign(const char* text) {
  if (text == nullptr) text = "";
  return assign(text, std::strlen(text));
}

TextString& TextString::assign(const char* bytes, size_t n) {
  n = lengthUpToNul(bytes, n);
  makeRoom(n);
  text_.assign(bytes, n);
  return *this;
}

TextString& TextString::assign(const TextString& other) {
  if (this == &other) return *this;
  // Room is counted from the other text's length; its reserved() is not copied, unlike in a move.
  makeRoom(other.text_.size());
  text_ = other.text_;
  return *this;
}

TextString& TextString::assignInteger(int32_t value) {
  char digits[16];
  // to_chars writes no NUL, so the length comes from end.ptr. The longest value, -2147483648,
  // takes 11 of the 16 bytes.
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return assign(digits, static_cast<size_t>(end.ptr - digits));
}

TextString& TextString::append(const char* text) {
  return append(text, std::strlen(text));
}

TextString& TextString::append(const char* bytes, size_t n) {
  n = lengthUpToNul(bytes, n);
  makeRoom(text_.size() + n);
  text_.append(bytes, n);
  return *this;
}

TextString& TextString::append(const TextString& other) {
  makeRoom(text_.size() + other.text_.size());
  text_.append(other.text_);
  return *this;
}

bool equals(const char* a, const char* b) {
  // strcmp must not be given a null; with one absent, the pointer comparison is true only when
  // both are.
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

bool equals(const TextString& a, const TextString& b) { return a.str() == b.str(); }

bool equals(const TextString& a, const char* b) { return equals(a.chars(), b); }

TextString& format(TextString& target, const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  vformat(target, pattern, args);
  va_end(args);
  return target;
}

// The target changes only after formatting is done, so its own chars() may be among the arguments.
TextString& vformat(TextString& target, const char* pattern, va_list args) {
  char work[1024];
  va_list again;
  // The first vsnprintf uses up args, so the second pass for a long text needs a copy taken
  // beforehand.
  va_copy(again, args);
  const int n = std::vsnprintf(work, sizeof work, pattern, args);
  if (n < 0) {
    target.assign("");
  } else if (static_cast<size_t>(n) < sizeof work) {
    target.assign(work, static_cast<size_t>(n));
  } else {
    // Longer than the work area (a huge cell quoted in a message): keep it all.
    std::string large(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), pattern, again);
    target.assign(large.data(), static_cast<size_t>(n));
  }
  va_end(again);
  return target;
}

TextString concat(const char* prefix, const TextString& text) {
  TextString result(prefix);
  result.append(text);
  return result;
}

void releaseText(void* item) { delete static_cast<TextString*>(item); }
