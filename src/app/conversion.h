// The one way into a conversion for every front end (command line, windows, web page, fuzz targets, benchmarks): a request in, a result out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/sheet_files.h"
#include "foundation/output_file.h"
#include "foundation/progress.h"
#include "foundation/shared_bytes.h"
#include "model/fields.h"

class ByteOutput;
class Log;
struct LogEntry;

enum class Direction : uint8_t { CsvToPdb, PdbToCsv };

// Everything a conversion reads; the front end's own state stays with it.
struct ConversionRequest {
  Direction direction = Direction::CsvToPdb;
  // The CSV or spreadsheet file for CsvToPdb (told apart by their content),
  // the PDB file for PdbToCsv.
  std::string inputPath;
  // When not -1: an open stream that is a regular file, read in the place
  // of the file at inputPath, which then only names it in messages (the
  // command line's standard input, or a copy of it).
  int inputStream = -1;
  // Empty: the input path with its extension replaced, ".pdb", or ".txt"
  // (".ods", ".xlsx" when outputFormat says so).
  std::string outputPath;
  // PdbToCsv: the language of the header written. CsvToPdb: knows both
  // languages' names; this breaks the tie for dates written with slashes.
  Language language = French;
  // PdbToCsv to CSV: UTF-8 with a byte-order mark instead of the handheld's bytes.
  bool utf8Csv = false;
  char csvSeparator = ',';
  // CsvToPdb from a spreadsheet file: the sheets read.
  SheetChoice sheets;
  // PdbToCsv: what is written; unset, what the output's name says (.ods,
  // .xlsx, any case; else CSV), and CSV for convertBytes.
  std::optional<CellarFormat> outputFormat;
  // May be empty. Called from the conversion's thread some 64 times a run,
  // with values that only grow, of ProgressMeter::kTotal: the last, once
  // the output is made, is the total.
  ProgressCallback progress;
};

// What a conversion came to. New outcomes go here, and into incomplete()
// when they mean that not all of the input came through.
struct ConversionResult {
  // Ended with its success line: the output holds the conversion whole.
  bool written = false;
  // The output path used, given or derived; empty when the input path was.
  std::string outputPath;
  // Read from the CSV file (CsvToPdb), written to it (PdbToCsv).
  int32_t bottles = 0;
  // Rows or records left out or cut short; counted also when that made the
  // conversion fail.
  int32_t leftOut = 0;
  // Cells whose values were changed or left empty to fit the handheld (a
  // quantity, a date, '?' characters) or the spreadsheet file written.
  int32_t valuesChanged = 0;
  // Cells of unknown or repeated columns that CsvToPdb did not import.
  int32_t cellsNotImported = 0;
  // Other sheets of the spreadsheet file read that hold bottles, told and
  // not read.
  int32_t sheetsNotRead = 0;

  // Written, but not the whole input as it stood.
  bool incomplete() const {
    return written &&
           (leftOut > 0 || valuesChanged > 0 || cellsNotImported > 0 || sheetsNotRead > 0);
  }
  // As csv2vinorel-cli's: 0 written whole, 1 failed, 3 written but incomplete.
  int exitStatus() const { return !written ? 1 : incomplete() ? 3 : 0; }
};

// The one thing a conversion asks of its front end: to show the entry and
// return once the user has seen it (the window: a modal message box). Only
// "Can't open the CSV file" of a CSV input that can't be opened goes here
// instead of the log. May be empty.
using ShowMessage = std::function<void(const LogEntry& entry)>;

// The output path that convertFiles writes for the request: its own, else
// the one derived from the input path (a window asks before replacing it).
std::string outputPathOf(const ConversionRequest& request);

// Empties the log, then reads the whole input file, converts it in memory
// and writes the whole output, telling every step through the log. The
// input is never overwritten (an output that is the input file, by any
// name, is refused), and an output file is replaced only once all of it was
// written. Tests make the output fail through an OutputFaultScope.
ConversionResult convertFiles(const ConversionRequest& request, Log& log,
                              const ShowMessage& showMessage);

// The same on bytes, without the file system: the request's paths are not
// read. output is appended to, and holds nothing new unless written; the
// cellar's texts are read where they lie in input.
ConversionResult convertBytes(const ConversionRequest& request, const SharedBytes& input, Log& log,
                              std::string& output);
// The same, the output handed to output's drain as it is made, so that it never waits whole in
// memory; what was handed on is the conversion only when the result says written.
ConversionResult convertBytes(const ConversionRequest& request, const SharedBytes& input, Log& log,
                              ByteOutput& output);
