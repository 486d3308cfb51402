// The two conversion commands, "CSV -> PDB" and "PDB -> CSV", shared by the window and the command line.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "model/column_names.h"

class FrontEnd;
class PointerList;

// Each command takes the front end's data, empties the log, reads its whole
// input into a bottle list, writes the whole output, and tells every step
// through the log. The input is never overwritten, and an output file is
// replaced only once all of it was written.
class Converter {
 public:
  explicit Converter(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

  // True when the command ended with its success line.
  bool convertCsvToPdb();
  bool convertPdbToCsv();

  // The steps, each logging its own problems.
  bool readCsvFile(PointerList& bottles, const TextString& path);
  bool writePdbFile(const PointerList& bottles, const TextString& path);
  bool readPdbFile(PointerList& bottles, const TextString& path);
  bool writeCsvFile(const PointerList& bottles, const TextString& path);

  TextString pdbPath;
  TextString csvPath;
  Language language = French;
  // Write the CSV file as UTF-8 with a byte-order mark instead of the
  // handheld's bytes.
  bool utf8Output = false;

  // What the last command found on its way, reset when it starts. A command
  // that succeeded with either set wrote a file that is not the whole input
  // as it stood: rows or records were left out or cut, or values were
  // changed to fit the handheld (a quantity, a date, '?' characters).
  int32_t leftOut = 0;
  bool valuesChanged = false;
  bool incomplete() const { return leftOut > 0 || valuesChanged; }

 private:
  FrontEnd& frontEnd_;
};
