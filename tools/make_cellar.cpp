// make-cellar: writes a made-up but lifelike cellar of N bottles as a CSV file and as a PDB file, the same for the same seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "foundation/log.h"
#include "foundation/output_file.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"
#include "model/column_names.h"
#include "tools/cellar_generator.h"

namespace {

constexpr char kUsage[] =
    "Usage: make-cellar [--seed N] [--lang fr|en] [--utf8] [--dated-notes N] BOTTLES CSV_FILE PDB_FILE\n"
    "Writes BOTTLES made-up bottles (at most 32767) as a CSV file, in the handheld's\n"
    "bytes (UTF-8 with its byte-order mark with --utf8) with a header in the given\n"
    "language (default fr), and as a PDB file.\n"
    "--dated-notes N gives every bottle N short dated notes (at most 127).\n";

// Shows the writers' messages, if any, on standard error.
class ErrorSink : public LogSink {
 public:
  void add(const LogEntry& entry) override {
    std::fprintf(stderr, "%s\n", logLine(entry).c_str());
  }
  // Nothing to empty: add prints each entry at once and keeps none.
  void clear() override {}
};

// Returns 2 for a bad command line, so that a script can tell it from the 1 of a failed write.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  Language language = French;
  bool utf8 = false;
  long datedNotes = kLifelikeNotes;
  int arg = 1;
  // Options are read in pairs, name and value, and the test on arg + 1 ensures the value exists. A
  // negative bottle count also starts with a dash, so it is taken for an unknown option and ends
  // in the usage text.
  for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
    if (std::strcmp(argv[arg], "--utf8") == 0) {
      utf8 = true;
      // This option has no value, so one step back leaves the loop's += 2 moving on by one.
      --arg;
    } else if (std::strcmp(argv[arg], "--seed") == 0) {
      seed = std::strtoull(argv[arg + 1], nullptr, 10);
    } else if (std::strcmp(argv[arg], "--dated-notes") == 0) {
      datedNotes = std::strtol(argv[arg + 1], nullptr, 10);
      // The range is tested on the long, before the cast to 32 bits below. -1 is refused here, so
      // the lifelike mix is had only by leaving the option out.
      if (datedNotes < 0 || datedNotes > kMaxEventCells) return usage();
    } else if (std::strcmp(argv[arg], "--lang") == 0 && std::strcmp(argv[arg + 1], "fr") == 0) {
      language = French;
    } else if (std::strcmp(argv[arg], "--lang") == 0 && std::strcmp(argv[arg + 1], "en") == 0) {
      language = English;
    } else {
      return usage();
    }
  }
  if (argc - arg != 3) return usage();
  const long count = std::strtol(argv[arg], nullptr, 10);
  if (count < 0 || count > kMaxRecords) return usage();

  // Declared before the log built on it, so it is destroyed after it.
  ErrorSink sink;
  Log log(sink);
  Cellar cellar;
  makeCellar(cellar, static_cast<int32_t>(count), seed, static_cast<int32_t>(datedNotes));

  // The same export and writer as the converter's.
  CsvExportOptions options;
  options.language = language;
  options.utf8 = utf8;
  std::string csv;
  exportCsv(cellar, options, csv);
  std::string pdb;
  writePdb(cellar, log, pdb);
  // Both texts are complete in memory before a file is opened. The CSV is committed first, so if
  // the PDB then fails, the new CSV stays. The pairs hold pointers, which avoids copying the
  // texts.
  for (const auto& [path, bytes] : {std::pair{argv[arg + 1], &csv}, std::pair{argv[arg + 2], &pdb}}) {
    OutputFile out;
    if (!out.open(path) || !out.write(bytes->data(), bytes->size()) || !out.commit()) {
      std::fprintf(stderr, "make-cellar: can't write %s\n", path);
      return 1;
    }
  }
  return 0;
}
