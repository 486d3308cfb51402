// The encoding of a CSV file: its byte-order mark, or one count over all its bytes.
#include "csv_encoding.h"

#include "foundation/windows1252.h"

CsvEncoding csvEncodingOf(std::string_view bytes) {
  CsvEncoding result;
  if (const Utf16Order order = utf16OrderOf(bytes.data(), bytes.size()); order != Utf16Order::None) {
    result.encoding = TextEncoding::Utf16;
    result.textStart = 2;
    result.order = order;
    result.highBytes = true;
    return result;
  }
  const std::string_view mark(reinterpret_cast<const char*>(kUtf8ByteOrderMark),
                              sizeof kUtf8ByteOrderMark);
  if (bytes.starts_with(mark)) {
    result.encoding = TextEncoding::Utf8;
    result.textStart = mark.size();
    result.highBytes = true;
    return result;
  }
  // The whole file at once: a few milliseconds for the largest cellar. A
  // byte of Windows-1252 now and then in a UTF-8 file, as an editor that
  // pasted from another leaves, does not outweigh the file's accents.
  const Utf8Census census = utf8Census(bytes.data(), bytes.size());
  result.highBytes = census.inside + census.outside > 0;
  if (census.inside > census.outside) result.encoding = TextEncoding::Utf8;
  return result;
}
