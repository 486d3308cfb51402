// The two conversion commands on files, "CSV -> PDB" and "PDB -> CSV", shared by the window and the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/sheet_files.h"
#include "foundation/output_file.h"
#include "model/fields.h"

class FileView;
class FrontEnd;
class Log;

// Each command takes the front end's data, empties the log, reads its whole
// input, converts it in memory, writes the whole output, and tells every
// step through the log. The input is never overwritten, and an output file
// is replaced only once all of it was written.
class Converter {
 public:
  Converter(FrontEnd& frontEnd, Log& log) : frontEnd_(frontEnd), log_(log) {}

  // True when the command ended with its success line.
  bool convertCsvToPdb();
  bool convertPdbToCsv();

  std::string pdbPath;
  std::string csvPath;
  Language language = French;
  // Write the CSV file as UTF-8 with a byte-order mark instead of the
  // handheld's bytes.
  bool utf8Output = false;
  char csvSeparator = ',';
  // What PDB -> CSV writes; by default what the output's name says (.ods,
  // .xlsx, else CSV). A derived output path gets the format's extension.
  std::optional<CellarFormat> outputFormat;
  // For tests: how the output file fails.
  OutputFaults outputFaults;

  // What the last command found on its way, reset when it starts. A command
  // that succeeded with either set wrote a file that is not the whole input
  // as it stood: rows or records were left out or cut, or values were
  // changed to fit the handheld (a quantity, a date, '?' characters).
  int32_t leftOut = 0;
  bool valuesChanged = false;
  bool incomplete() const { return leftOut > 0 || valuesChanged; }

 private:
  void start();
  // Derives an empty output path, and refuses an output that is the input.
  bool settleOutputPath(const std::string& input, std::string& output, const char* extension);
  // Another program cut the input short or wrote to it while it was read:
  // what was read is no file at all. Tells so.
  bool inputChanged(const FileView& input);
  // What the output file had to say about its failure, or about a success.
  void logOutputProblem(const OutputFile& out, const std::string& path);

  FrontEnd& frontEnd_;
  Log& log_;
};
