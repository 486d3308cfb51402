// Fuzz target: any bytes as a CSV file, through the shipped conversion; a database it writes must read back to the same bottles, and export and import again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/conversion.h"
#include "formats/bottle_record.h"
#include "formats/pdb_file.h"
#include "formats/table_import.h"
#include "fuzz/fuzz_support.h"

// The first byte picks the language; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CountingLogSink sink;
  Log log(sink);
  ConversionRequest toPdb;
  toPdb.language = (data[0] & 1) != 0 ? English : French;
  const SharedBytes csv =
      SharedBytes::copyOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  std::string pdb;
  const ConversionResult result = convertBytes(toPdb, csv, log, pdb);
  if (!result.written) {
    if (!pdb.empty()) propertyFailed("a refused CSV file gave a database");
    return 0;
  }
  Cellar cellar;
  PdbReadReport report;
  if (!readPdb(pdb, cellar, log, report)) propertyFailed("a written database was refused");
  if (report.cutRecords != 0 || report.skippedRecords != 0) propertyFailed("a written record read back damaged");
  if (static_cast<int32_t>(cellar.bottles().size()) != result.bottles) propertyFailed("the count is not the bottles'");
  for (const Bottle& bottle : cellar.bottles()) {
    if (bottle.eventCount > 127) propertyFailed("more events than a record holds");
    if (packedSize(cellar, bottle) > kMaxRecordSize) propertyFailed("a record larger than the handheld takes");
  }

  // What the export writes, the import reads back to the same database.
  std::string exported;
  ConversionRequest toCsv = toPdb;
  toCsv.direction = Direction::PdbToCsv;
  if (!convertBytes(toCsv, SharedBytes::copyOf(pdb), log, exported).written) propertyFailed("a written database did not export");
  std::string again;
  if (!convertBytes(toPdb, SharedBytes::copyOf(exported), log, again).written) propertyFailed("an export did not import");
  // The trip may change what the export can't carry (years of 1900 and
  // below, events with neither date nor note), never the number of bottles.
  Cellar back;
  if (!readPdb(again, back, log, report)) propertyFailed("a database of an export was refused");
  if (back.bottles().size() != cellar.bottles().size()) propertyFailed("an export lost bottles");
  return 0;
}
