// The shared checks of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "formats/bottle_record.h"
#include "formats/pdb_file.h"

// Each check here ends in propertyFailed, which never returns, so code after a check can rely on
// it. The PDB round trip writes a cellar to memory, reads it into a second one and compares the
// two in order, bottle by bottle, as packed records.
void CountingLogSink::add(const LogEntry& entry) {
  if (!renderEnglish(entry).empty()) ++lines;
}

void propertyFailed(const char* what) {
  std::fprintf(stderr, "Property broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

std::string packedBytes(const Cellar& cellar, const Bottle& bottle) {
  std::string record;
  packBottle(cellar, bottle, record);
  if (record.size() != packedSize(cellar, bottle)) propertyFailed("packedSize is not the packed length");
  return record;
}

void requireSameRecords(const Cellar& expected, const Cellar& actual, const char* where) {
  // The counts must agree first, since the loop indexes both lists up to expected's size.
  if (expected.bottles().size() != actual.bottles().size()) propertyFailed(where);
  for (size_t i = 0; i < expected.bottles().size(); ++i) {
    if (packedBytes(expected, expected.bottles()[i]) != packedBytes(actual, actual.bottles()[i])) {
      propertyFailed(where);
    }
  }
}

void requirePdbRoundTrip(const Cellar& cellar, Log& log) {
  std::string file;
  const bool written = writePdb(cellar, log, file);
  // Exactly kMaxRecords bottles must still be written; one more must be refused.
  if (cellar.bottles().size() > static_cast<size_t>(kMaxRecords)) {
    if (written) propertyFailed("a cellar too large for a PDB file was written");
    return;
  }
  if (!written) propertyFailed("a PDB file could not be written to memory");
  Cellar readBack;
  PdbReadReport report;
  if (!readPdb(file, readBack, log, report)) propertyFailed("a written PDB file was refused");
  // readPdb can succeed and still report cut or skipped records, so success alone proves too
  // little.
  if (report.cutRecords != 0 || report.skippedRecords != 0) propertyFailed("a written record read back damaged");
  requireSameRecords(cellar, readBack, "a written PDB file read back to other records");
}
