// Test helper for the Palm::PDB check: makes a PDB file from a CSV file with our writer, and lists a PDB file's bottles with our reader.
//
//   pdb_tool write CSV_FILE PDB_FILE   rows go through the import
//   pdb_tool dump PDB_FILE             one line per bottle, fields separated by tabs:
//     quantity vintage drinkFrom drinkTo purchaseDateBits, the 13 texts in record
//     order, then dateBits and note of each event
// Log messages go to standard error without their time prefix. Exit 0 on success.
#include <cstdio>
#include <string>

#include "formats/csv_import.h"
#include "formats/pdb_header.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "model/bottle.h"
#include "model/column_names.h"

namespace {

class StandardError : public LogSink {
 public:
  void insertLineAtTop(const char* line) override {
    const std::string text(line);
    std::fprintf(stderr, "%s\n", text.size() > kPrefixLength ? text.c_str() + kPrefixLength : line);
  }
  void clearLines() override {}

 private:
  static constexpr size_t kPrefixLength = 10;  // "HH:MM:SS: "
};

int writePdb(const char* csvPath, const char* pdbPath) {
  FileView file;
  if (!file.open(csvPath)) return 1;
  PointerList bottles(releaseBottle, nullptr);
  CsvImportReport report;
  if (!importCsv(file.bytes(), English, bottles, report) || report.rowsLeftOut > 0) return 1;
  PdbHeader header;
  return header.writeBottles(bottles, TextString(pdbPath)) ? 0 : 1;
}

int dumpPdb(const char* pdbPath) {
  PointerList bottles(releaseBottle, nullptr);
  PdbHeader header;
  if (!header.readBottles(bottles, TextString(pdbPath))) return 1;
  for (int32_t i = 0; i < bottles.count(); ++i) {
    const auto& b = *static_cast<const Bottle*>(bottles.get(i));
    std::string line = std::to_string(b.quantity) + '\t' + std::to_string(b.vintage) + '\t' +
                       std::to_string(b.drinkFrom) + '\t' + std::to_string(b.drinkTo) + '\t' +
                       std::to_string(b.purchaseDate.bits());
    for (const TextString* text : {&b.appellation, &b.wineType, &b.capacity, &b.blend, &b.region,
                                   &b.rating, &b.classification, &b.producer, &b.grapeVariety,
                                   &b.purchasePlace, &b.price, &b.rack, &b.note}) {
      line += '\t' + text->str();
    }
    for (int32_t j = 0; j < b.events.count(); ++j) {
      line += '\t' + std::to_string(b.event(j)->date.bits()) + '\t' + b.event(j)->note.str();
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StandardError sink;
  setLogSink(&sink);
  fillColumnNames();
  currentLanguage = English;
  const std::string command = argc > 1 ? argv[1] : "";
  int status = 2;
  if (command == "write" && argc == 4) {
    status = writePdb(argv[2], argv[3]);
  } else if (command == "dump" && argc == 3) {
    status = dumpPdb(argv[2]);
  } else {
    std::fprintf(stderr, "usage: pdb_tool write CSV_FILE PDB_FILE | pdb_tool dump PDB_FILE\n");
  }
  setLogSink(nullptr);
  return status;
}
