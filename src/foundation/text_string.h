// An owned, always-present, NUL-terminated byte text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Holds bytes of the handheld's single-byte code page; no encoding, case
// folding or locale is applied. The text never holds a NUL byte: every
// operation that takes a byte count stops at the first NUL it meets.
//
// reserved() follows the growth bookkeeping that callers may observe: a new
// text has 8; making room for n = length + 2 bytes keeps it while
// n <= reserved - 2, and otherwise sets it to n + 8. The bytes themselves
// live in a std::string, which grows geometrically.
class TextString {
 public:
  TextString();
  explicit TextString(const char* text);  // absent gives ""
  TextString(const TextString& other);
  TextString(TextString&& other) noexcept;
  TextString& operator=(const TextString& other);
  TextString& operator=(TextString&& other) noexcept;
  ~TextString() = default;

  TextString& assign(const char* text);  // absent gives ""
  TextString& assign(const char* bytes, size_t n);
  TextString& assign(const TextString& other);
  TextString& assignInteger(int32_t value);
  // The empty text; the bookkeeping is that of assigning "".
  void clear() { text_.clear(); }

  TextString& append(const char* text);  // text must be present
  TextString& append(const char* bytes, size_t n);
  TextString& append(const TextString& other);

  int32_t length() const { return static_cast<int32_t>(text_.size()); }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  // Valid until the text next changes or is destroyed.
  const char* chars() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  int32_t reserved() const { return reserved_; }

 private:
  void makeRoom(size_t resultLength);

  std::string text_;
  int32_t reserved_ = kInitialReserved;

  static constexpr int32_t kInitialReserved = 8;
};

// Byte-wise, case-sensitive. Two absent texts are equal; an absent and a
// present one are not.
bool equals(const char* a, const char* b);
bool equals(const TextString& a, const TextString& b);
bool equals(const TextString& a, const char* b);

// printf-style formatting into target; returns target.
TextString& format(TextString& target, const char* pattern, ...)
    __attribute__((format(printf, 2, 3)));
TextString& vformat(TextString& target, const char* pattern, va_list args)
    __attribute__((format(printf, 2, 0)));

// A new text holding prefix followed by text; neither operand changes.
TextString concat(const char* prefix, const TextString& text);

// Release callback for lists that own TextString items.
void releaseText(void* item);
