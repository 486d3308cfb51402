// The shared checks of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/input_file.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "formats/bottle_record.h"
#include "formats/pdb_header.h"
#include "formats/record_buffer.h"
#include "model/bottle.h"
#include "model/column_names.h"

void CountingLogSink::insertLineAtTop(const char* line) {
  if (line != nullptr) ++lines;
}

void setUpFuzzing() {
  static CountingLogSink sink;
  setLogSink(&sink);
  fillColumnNames();
}

std::vector<uint8_t> packedBytes(const Bottle& bottle) {
  RecordBuffer buffer;
  pack(bottle, buffer);
  const uint8_t* bytes = buffer.block();
  return std::vector<uint8_t>(bytes, bytes + buffer.position());
}

void propertyFailed(const char* what) {
  std::fprintf(stderr, "Property broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void requireSameRecords(const PointerList& expected, const PointerList& actual, const char* where) {
  if (expected.count() != actual.count()) propertyFailed(where);
  for (int32_t i = 0; i < expected.count(); ++i) {
    const auto* a = static_cast<const Bottle*>(expected.get(i));
    const auto* b = static_cast<const Bottle*>(actual.get(i));
    if (a == nullptr || b == nullptr || packedBytes(*a) != packedBytes(*b)) propertyFailed(where);
  }
}

void requirePdbRoundTrip(const PointerList& bottles) {
  std::string file;
  OutputFile out;
  out.openMemory(&file);
  PdbHeader writer;
  const bool written = writer.writeBottles(bottles, out);
  if (bottles.count() > kMaxRecords) {
    if (written) propertyFailed("a list too long for a PDB file was written");
    return;
  }
  if (!written) propertyFailed("a PDB file could not be written to memory");

  InputFile in;
  in.openMemory(file.data(), file.size());
  PointerList readBack(releaseBottle, nullptr);
  PdbHeader reader;
  if (!reader.readBottles(readBack, in)) propertyFailed("a written PDB file was refused");
  requireSameRecords(bottles, readBack, "a written PDB file read back to other records");
}
