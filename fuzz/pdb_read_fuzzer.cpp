// Fuzz target: any bytes as a PDB file; what it yields must export as CSV and write as a PDB file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/conversion.h"
#include "formats/pdb_file.h"
#include "fuzz/fuzz_support.h"

// Reads the input as a PDB file and checks what comes of it. A refused file must leave the cellar
// empty. An accepted one is exported as CSV in both encodings, each time from the raw bytes, and
// then its cellar makes the PDB round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CountingLogSink sink;
  Log log(sink);
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  Cellar cellar;
  PdbReadReport report;
  if (!readPdb(file, cellar, log, report)) {
    if (!cellar.bottles().empty()) propertyFailed("a refused PDB file added bottles");
    return 0;
  }
  if (cellar.bottles().size() > static_cast<size_t>(kMaxRecords)) propertyFailed("more bottles than a PDB file can hold");
  for (const Bottle& bottle : cellar.bottles()) {
    if (bottle.eventCount > 127) propertyFailed("a record gave more events than its count byte allows");
  }
  for (const bool utf8 : {false, true}) {
    ConversionRequest request;
    request.direction = Direction::PdbToCsv;
    request.utf8Csv = utf8;
    std::string csv;
    const ConversionResult result = convertBytes(request, SharedBytes::copyOf(file), log, csv);
    // No bottles and 2 skipped records must fail the export; no bottles and none lost is an empty
    // cellar, which must be written.
    const bool nothingReadable = cellar.bottles().empty() && report.cutRecords + report.skippedRecords > 0;
    if (result.written == nothingReadable) propertyFailed("the export's outcome is not what was read");
  }
  // The size check above means this takes the writing branch, not the refusal.
  requirePdbRoundTrip(cellar, log);
  return 0;
}
