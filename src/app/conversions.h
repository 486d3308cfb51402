// The two conversions on bytes: the whole input in memory, the whole output in memory, no file system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/sheet_files.h"
#include "foundation/shared_bytes.h"
#include "model/fields.h"

class ByteOutput;
class Log;

struct ConversionOptions {
  // Names the columns of the written CSV header.
  Language language = French;
  // Write the CSV as UTF-8 with a byte-order mark instead of the handheld's bytes.
  bool utf8Csv = false;
  char csvSeparator = ',';
  // What PDB -> CSV writes: a CSV file or a spreadsheet file.
  CellarFormat outputFormat = CellarFormat::Csv;
};

struct ConversionResult {
  // Ended with its success line.
  bool succeeded = false;
  int32_t bottles = 0;
  int32_t leftOut = 0;
  bool valuesChanged = false;
  // What PDB -> CSV wrote.
  CellarFormat written = CellarFormat::Csv;
  // The output was made, but rows or records were left out or values
  // changed on the way.
  bool incomplete() const { return succeeded && (leftOut > 0 || valuesChanged); }
  // As csv2vinorel-cli's: 0 done, 1 failed, 3 done but not all came through.
  int exitStatus() const { return !succeeded ? 1 : incomplete() ? 3 : 0; }
};

// CSV -> PDB reads a spreadsheet file too, found by its content. Each logs
// every step, its success line included. The output is appended
// to and holds nothing new unless the conversion succeeded.
ConversionResult convertCsvBytesToPdb(std::string_view csv, const ConversionOptions& options,
                                      Log& log, std::string& pdb);
ConversionResult convertPdbBytesToCsv(std::string_view pdb, const ConversionOptions& options,
                                      Log& log, std::string& csv);

// The same in two halves, for callers that store the output themselves:
// make it, logging all but the lines that tell it was stored (succeeded then
// tells it was made), store it, then log those lines.
ConversionResult makePdbFromCsv(std::string_view csv, const ConversionOptions& options, Log& log,
                                std::string& pdb);
ConversionResult makeCsvFromPdb(std::string_view pdb, const ConversionOptions& options, Log& log,
                                std::string& csv);
// Into an output that may hand its bytes on as they come: succeeded tells
// that the conversion was made, output.failed() whether all of it got out.
// The input's texts are read where they lie, not copied; the functions
// above copy their input once.
ConversionResult makePdbFromCsv(const SharedBytes& csv, const ConversionOptions& options, Log& log,
                                ByteOutput& pdb);
ConversionResult makeCsvFromPdb(const SharedBytes& pdb, const ConversionOptions& options, Log& log,
                                ByteOutput& csv);
void logPdbStored(const ConversionResult& result, Log& log);
void logCsvStored(const ConversionResult& result, Log& log);
