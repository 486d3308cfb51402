// Fuzz target: any text as a date cell; a parsed date must render and parse back to the same bits.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/packed_date.h"

namespace {

constexpr uint16_t kUntouched = 0xBEEF;

// The fields a parse reports, cut to the widths of the bits, are the bits.
void requireFieldsMatch(const PackedDate& date, const PackedDate::Fields& fields) {
  PackedDate expected;
  expected.setBits(static_cast<uint16_t>((static_cast<uint32_t>(fields.day) & 0x1F) |
                                         (static_cast<uint32_t>(fields.month) & 0x0F) << 5));
  expected.setYear(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(fields.year))));
  if (expected.bits() != date.bits()) propertyFailed("the parse fields do not give the bits");
}

void requireReparse(const PackedDate& date, std::string_view text, bool yearFirst) {
  PackedDate again(kUntouched);
  PackedDate::Fields fields;
  if (!again.parse(text, &fields)) propertyFailed(yearFirst ? "a year-first date was refused"
                                                            : "a rendered date was refused");
  if (again.bits() != date.bits()) propertyFailed(yearFirst ? "a year-first date changed its bits"
                                                           : "a rendered date changed its bits");
  if (fields.day != date.day() || fields.month != date.month() ||
      fields.year != 1900 + date.yearOffset()) {
    propertyFailed("a rendered date gave other fields");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PackedDate date(kUntouched);
  PackedDate::Fields fields;
  if (!date.parse(text, &fields)) {
    if (date.bits() != kUntouched) propertyFailed("a refused date changed the bits");
    return 0;
  }
  requireFieldsMatch(date, fields);
  if (date.isZero()) return 0;

  std::string rendered;
  date.render(rendered);
  requireReparse(date, rendered, false);

  // The same date written year first, as ISO dates are.
  char work[32];
  const int n = std::snprintf(work, sizeof work, "%04d-%02d-%02d", 1900 + date.yearOffset(),
                              date.month(), date.day());
  requireReparse(date, std::string_view(work, static_cast<size_t>(n)), true);
  return 0;
}
