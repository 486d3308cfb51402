// Fuzz target: any bytes as a CSV file, imported in either language; each bottle must pack and unpack to the same fields, and the list write and read back as a PDB file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "formats/bottle_record.h"
#include "formats/csv_import.h"
#include "formats/record_buffer.h"
#include "fuzz/fuzz_support.h"
#include "model/bottle.h"
#include "model/column_names.h"

namespace {

bool sameTexts(const Bottle& a, const Bottle& b) {
  const TextString Bottle::*texts[] = {
      &Bottle::appellation, &Bottle::wineType, &Bottle::capacity,      &Bottle::region,
      &Bottle::rating,      &Bottle::blend,    &Bottle::classification, &Bottle::producer,
      &Bottle::grapeVariety, &Bottle::purchasePlace, &Bottle::price,   &Bottle::rack,
      &Bottle::note};
  for (const auto field : texts) {
    if (!equals(a.*field, b.*field)) return false;
  }
  return true;
}

bool sameEvents(const Bottle& a, const Bottle& b) {
  if (a.events.count() != b.events.count()) return false;
  for (int32_t i = 0; i < a.events.count(); ++i) {
    const BottleEvent* x = a.event(i);
    const BottleEvent* y = b.event(i);
    if (x == nullptr || y == nullptr) return false;
    if (x->date.bits() != y->date.bits() || !equals(x->note, y->note)) return false;
  }
  return true;
}

void requireSameBottle(const Bottle& a, const Bottle& b) {
  if (a.quantity != b.quantity || a.vintage != b.vintage || a.drinkFrom != b.drinkFrom ||
      a.drinkTo != b.drinkTo || a.purchaseDate.bits() != b.purchaseDate.bits()) {
    propertyFailed("an unpacked bottle has other numbers or dates");
  }
  if (!sameTexts(a, b)) propertyFailed("an unpacked bottle has other texts");
  if (!sameEvents(a, b)) propertyFailed("an unpacked bottle has other events");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setUpFuzzing();
  return 0;
}

// The first byte picks the language; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Language language = (data[0] & 1) != 0 ? English : French;

  PointerList bottles(releaseBottle, nullptr);
  CsvImportReport report;
  const bool imported = importCsv(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), language, bottles, report);
  if (!imported && bottles.count() != 0) propertyFailed("a refused file left bottles");
  if (imported && report.bottlesRead != bottles.count()) propertyFailed("the count is not the bottles'");

  for (int32_t i = 0; i < bottles.count(); ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle->events.count() > kMaxEventCells) propertyFailed("more events than a record holds");
    // A block of the record's own length, as the PDB reader gives it.
    const std::vector<uint8_t> record = packedBytes(*bottle);
    auto block = std::make_unique<uint8_t[]>(record.size());
    std::memcpy(block.get(), record.data(), record.size());
    RecordBuffer buffer;
    buffer.attach(std::move(block), static_cast<int32_t>(record.size()));
    Bottle unpacked;
    if (!unpack(unpacked, buffer)) propertyFailed("a packed bottle was refused");
    if (buffer.position() != buffer.blockSize()) propertyFailed("unpacking did not end at the record's end");
    requireSameBottle(*bottle, unpacked);
  }

  requirePdbRoundTrip(bottles);
  return 0;
}
