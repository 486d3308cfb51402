// make-cellar: writes a made-up but lifelike cellar of N bottles as a CSV file and as a PDB file, the same for the same seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "formats/pdb_header.h"
#include "model/bottle.h"
#include "model/column_names.h"
#include "tools/cellar_generator.h"

namespace {

constexpr char kUsage[] =
    "Usage: make-cellar [--seed N] [--lang fr|en] BOTTLES CSV_FILE PDB_FILE\n"
    "Writes BOTTLES made-up bottles (at most 32767) as a CSV file, in the handheld's\n"
    "bytes with a header in the given language (default fr), and as a PDB file.\n";

// Shows the writers' messages, if any, on standard error.
class ErrorSink : public LogSink {
 public:
  void insertLineAtTop(const char* line) override { std::fprintf(stderr, "%s\n", line); }
  void clearLines() override {}
};

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  Language language = French;
  int arg = 1;
  for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
    if (std::strcmp(argv[arg], "--seed") == 0) {
      seed = std::strtoull(argv[arg + 1], nullptr, 10);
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

  ErrorSink sink;
  setLogSink(&sink);
  fillColumnNames();
  currentLanguage = language;

  PointerList bottles(releaseBottle, nullptr);
  makeCellar(bottles, static_cast<int32_t>(count), seed);

  OutputFile csv;
  if (!csv.open(argv[arg + 1]) || !writeCellarCsv(bottles, csv) || !csv.commit()) {
    std::fprintf(stderr, "make-cellar: can't write %s\n", argv[arg + 1]);
    return 1;
  }
  PdbHeader header;
  if (!header.writeBottles(bottles, TextString(argv[arg + 2]))) {
    std::fprintf(stderr, "make-cellar: can't write %s\n", argv[arg + 2]);
    return 1;
  }
  return 0;
}
