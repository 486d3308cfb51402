// Fuzz target: any bytes as a PDB file; what it yields must write as CSV and as a PDB file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/input_file.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "formats/csv_writer.h"
#include "formats/pdb_header.h"
#include "fuzz/fuzz_support.h"
#include "model/bottle.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setUpFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputFile in;
  in.openMemory(data, size);
  PointerList bottles(releaseBottle, nullptr);
  PdbHeader header;
  if (!header.readBottles(bottles, in)) {
    if (bottles.count() != 0) propertyFailed("a refused PDB file added bottles");
    return 0;
  }
  if (bottles.count() > kMaxRecords) propertyFailed("more bottles than a PDB file can hold");

  int32_t maxEvents = 0;
  for (int32_t i = 0; i < bottles.count(); ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle == nullptr) propertyFailed("the reader added an absent bottle");
    if (bottle->events.count() > maxEvents) maxEvents = bottle->events.count();
  }
  if (maxEvents > 127) propertyFailed("a record gave more events than its count byte allows");

  for (const bool utf8 : {false, true}) {
    std::string csv;
    OutputFile out;
    out.openMemory(&csv);
    bool written = writeCsvHeader(out, maxEvents);
    for (int32_t i = 0; written && i < bottles.count(); ++i) {
      written = writeCsvRow(out, *static_cast<const Bottle*>(bottles.get(i)), maxEvents, utf8);
    }
    if (!written || !out.commit()) propertyFailed("the CSV file could not be written to memory");
  }

  requirePdbRoundTrip(bottles);
  return 0;
}
