// Test helper for the Palm::PDB check: makes a PDB file from a CSV file with our writer, and lists a PDB file's bottles with our reader.
//
//   pdb_tool write CSV_FILE PDB_FILE   rows go through the import
//   pdb_tool dump PDB_FILE             one line per bottle, fields separated by tabs:
//     quantity vintage drinkFrom drinkTo purchaseDateBits, the 13 texts in record
//     order, then dateBits and note of each event
// Log messages go to standard error without their time prefix. Exit 0 on success.
#include <cstdio>
#include <string>

#include "formats/pdb_file.h"
#include "formats/table_import.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "model/cellar.h"

namespace {

class StandardError : public LogSink {
 public:
  void add(const LogEntry& entry) override {
    std::fprintf(stderr, "%s\n", renderEnglish(entry).c_str());
  }
  void clear() override {}
};

int writeFile(const char* csvPath, const char* pdbPath, Log& log) {
  FileView file;
  if (!file.open(csvPath)) return 1;
  Cellar cellar;
  TableImportReport report;
  if (!importCsv(file.bytes(), English, cellar, log, report) || report.rowsLeftOut > 0) return 1;
  std::string pdb;
  if (!writePdb(cellar, log, pdb)) return 1;
  OutputFile out;
  return out.open(pdbPath) && out.write(pdb.data(), pdb.size()) && out.commit() ? 0 : 1;
}

int dumpFile(const char* pdbPath, Log& log) {
  // The bottles' texts stay in the file's bytes.
  FileView file;
  if (!file.open(pdbPath)) return 1;
  Cellar cellar;
  PdbReadReport report;
  if (!readPdb(file.bytes(), cellar, log, report)) return 1;
  for (const Bottle& b : cellar.bottles()) {
    std::string line = std::to_string(b.quantity) + '\t' + std::to_string(b.vintage) + '\t' +
                       std::to_string(b.drinkFrom) + '\t' + std::to_string(b.drinkTo) + '\t' +
                       std::to_string(b.purchaseDate.bits());
    for (TextField field : kTextFields) {
      line += '\t';
      line += cellar.text(b, field);
    }
    for (const Event& event : cellar.eventsOf(b)) {
      line += '\t' + std::to_string(event.date.bits()) + '\t';
      line += cellar.text(event.note);
    }
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StandardError sink;
  Log log(sink);
  const std::string command = argc > 1 ? argv[1] : "";
  int status = 2;
  if (command == "write" && argc == 4) {
    status = writeFile(argv[2], argv[3], log);
  } else if (command == "dump" && argc == 3) {
    status = dumpFile(argv[2], log);
  } else {
    std::fprintf(stderr, "usage: pdb_tool write CSV_FILE PDB_FILE | pdb_tool dump PDB_FILE\n");
  }
  return status;
}
