// The conversion commands and their messages.
#include "converter.h"

#include <algorithm>

#include "app/front_end.h"
#include "app/output_path.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "foundation/windows1252.h"
#include "formats/csv_import.h"
#include "formats/csv_writer.h"
#include "formats/pdb_header.h"
#include "model/bottle.h"

namespace {

constexpr char kPdbExtension[] = ".pdb";
constexpr char kCsvExtension[] = ".txt";

// Derives an empty output path, and refuses an output that is the input.
bool settleOutputPath(const TextString& input, TextString& output, const char* extension) {
  if (output.empty()) output = deriveOutputPath(input, extension);
  if (isSameFile(input, output)) {
    logMessage("The output file is the input file");
    return false;
  }
  return true;
}

}  // namespace

bool Converter::convertCsvToPdb() {
  currentLanguage = language;
  frontEnd_.takeFromWindow(*this);
  clearLog();
  leftOut = 0;
  valuesChanged = false;
  if (csvPath.empty()) {
    logMessage("The name for the CSV file is not set");
    return false;
  }
  if (!settleOutputPath(csvPath, pdbPath, kPdbExtension)) return false;

  PointerList bottles(releaseBottle, nullptr);
  if (!readCsvFile(bottles, csvPath)) return false;
  if (!writePdbFile(bottles, pdbPath)) return false;
  logMessage("OK, that's done.");
  return true;
}

bool Converter::convertPdbToCsv() {
  currentLanguage = language;
  frontEnd_.takeFromWindow(*this);
  clearLog();
  leftOut = 0;
  valuesChanged = false;
  if (pdbPath.empty()) {
    logMessage("The name for the PDB file is not set");
    return false;
  }
  PointerList bottles(releaseBottle, nullptr);
  if (!settleOutputPath(pdbPath, csvPath, kCsvExtension)) return false;

  if (!readPdbFile(bottles, pdbPath)) {
    logMessage("Error while reading from PDB file! Aborting");
    return false;
  }
  // Records were there but none could be read: an empty list would pass
  // for an empty cellar.
  if (bottles.count() == 0 && leftOut > 0) {
    logMessage("No record of the PDB file could be read: nothing is written");
    return false;
  }
  if (!writeCsvFile(bottles, csvPath)) {
    logMessage("Error while creating CSV file! Aborting");
    return false;
  }
  logMessage("OK, all right.");
  return true;
}

bool Converter::readCsvFile(PointerList& bottles, const TextString& path) {
  FileView file;
  if (!file.open(path.chars())) {
    frontEnd_.showMessage("Can't open the CSV file");
    return false;
  }
  CsvImportReport report;
  if (!importCsv(file.bytes(), language, bottles, report)) return false;
  leftOut += report.rowsLeftOut;
  valuesChanged = valuesChanged || report.valuesChanged;
  return true;
}

bool Converter::writePdbFile(const PointerList& bottles, const TextString& path) {
  PdbHeader header;
  if (!header.writeBottles(bottles, path)) {
    logMessage("Can't create the PDB file");
    return false;
  }
  return true;
}

bool Converter::readPdbFile(PointerList& bottles, const TextString& path) {
  PdbHeader header;
  if (!header.readBottles(bottles, path)) return false;
  leftOut += header.cutRecords + header.skippedRecords;
  return true;
}

bool Converter::writeCsvFile(const PointerList& bottles, const TextString& path) {
  OutputFile out;
  if (!out.open(path.chars())) {
    logMessage("Can't open the CSV file");
    return false;
  }
  int32_t maxEvents = 0;
  for (int32_t i = 0; i < bottles.count(); ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle == nullptr) {
      logMessage("Wrong bottle (NULL) received");
      return false;
    }
    maxEvents = std::max(maxEvents, bottle->events.count());
  }
  bool written = !utf8Output || out.write(kUtf8ByteOrderMark, sizeof kUtf8ByteOrderMark);
  written = written && writeCsvHeader(out, maxEvents);
  for (int32_t i = 0; written && i < bottles.count(); ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle == nullptr) {
      logMessage("Wrong bottle (NULL) received");
      return false;
    }
    written = writeCsvRow(out, *bottle, maxEvents, utf8Output);
  }
  if (!written || !out.commit()) {
    logMessage("Error while writing the CSV file");
    return false;
  }
  logFormat("There was '%d' bottles dumped in CSV file", bottles.count());
  return true;
}
