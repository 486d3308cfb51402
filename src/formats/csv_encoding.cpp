// The encoding of a CSV file: its byte-order mark, or a check of all its bytes.
#include "csv_encoding.h"

#include "foundation/windows1252.h"

CsvEncoding csvEncodingOf(std::string_view bytes) {
  CsvEncoding result;
  if (const Utf16Order order = utf16OrderOf(bytes.data(), bytes.size()); order != Utf16Order::None) {
    result.encoding = TextEncoding::Utf16;
    result.textStart = 2;
    result.order = order;
    return result;
  }
  const std::string_view mark(reinterpret_cast<const char*>(kUtf8ByteOrderMark),
                              sizeof kUtf8ByteOrderMark);
  const bool marked = bytes.starts_with(mark);
  if (marked) result.textStart = mark.size();
  // The whole file at once: a few milliseconds for the largest cellar.
  const Utf8Check check = checkUtf8(bytes.data() + result.textStart, bytes.size() - result.textStart);
  if (check.valid && (marked || check.hasMultiByte)) result.encoding = TextEncoding::Utf8;
  return result;
}
