// Counts the heap allocations of each conversion on made-up cellars, CSV and spreadsheets, to show that none is made per bottle.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/conversion.h"
#include "foundation/log.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"
#include "tools/cellar_generator.h"

namespace {

// Every allocation of the program passes here; only the counted stretch is
// looked at.
size_t allocations = 0;

class QuietSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// The allocations of each direction, CSV and spreadsheets, for one size.
struct Counts {
  size_t csvToPdb = 0;
  size_t pdbToCsv = 0;
  size_t sheetToPdb[2] = {};  // .ods, .xlsx
  size_t pdbToSheet[2] = {};
  bool sheets = false;  // where the build reads and writes them
};

constexpr CellarFormat kSheets[] = {CellarFormat::Ods, CellarFormat::Xlsx};

// Runs one conversion on bytes; sets out and returns its allocations.
size_t allocationsOf(const ConversionRequest& request, const std::string& input, Log& log,
                     std::string& out, bool& written) {
  const SharedBytes bytes = SharedBytes::copyOf(input);
  out = std::string();
  const size_t before = allocations;
  written = convertBytes(request, bytes, log, out).written;
  return allocations - before;
}

Counts count(int32_t bottles) {
  QuietSink sink;
  Log log(sink);
  Cellar cellar;
  makeCellar(cellar, bottles, 1);
  std::string csv;
  exportCsv(cellar, CsvExportOptions(), csv);
  std::string pdb;
  writePdb(cellar, log, pdb);

  Counts counts;
  ConversionRequest toPdb;
  ConversionRequest toCsv;
  toCsv.direction = Direction::PdbToCsv;
  std::string out;
  bool written = false;
  counts.csvToPdb = allocationsOf(toPdb, csv, log, out, written);
  if (out != pdb) std::fprintf(stderr, "csv2pdb gave other bytes than expected\n");
  counts.pdbToCsv = allocationsOf(toCsv, pdb, log, out, written);
  if (out != csv) std::fprintf(stderr, "pdb2csv gave other bytes than expected\n");
  counts.sheets = true;
  for (size_t i = 0; i < 2; ++i) {
    ConversionRequest toSheet = toCsv;
    toSheet.outputFormat = kSheets[i];
    std::string sheet;
    counts.pdbToSheet[i] = allocationsOf(toSheet, pdb, log, sheet, written);
    counts.sheets = counts.sheets && written;
    if (!written) continue;
    counts.sheetToPdb[i] = allocationsOf(toPdb, sheet, log, out, written);
    if (out != pdb) std::fprintf(stderr, "a spreadsheet read back gave other bytes than expected\n");
  }
  return counts;
}

}  // namespace

// The standard new[] forwards here, so arrays are counted too. malloc(0) may return null, which
// would look like a lack of memory, so a zero size asks for one byte.
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
// The bottles of a large cellar come aligned to a large page.
void* operator new(size_t size, std::align_val_t alignment) {
  ++allocations;
  const auto align = static_cast<size_t>(alignment);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
  // requires: 100 bytes at alignment 64 give 163 / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }

int main() {
  constexpr int32_t kSmall = 4096;
  constexpr int32_t kLarge = 32767;
  const Counts small = count(kSmall);
  const Counts large = count(kLarge);
  std::printf("%-8s %10s %10s %16s\n", "direction", "allocs 4096", "allocs 32767", "per added bottle");
  auto row = [&](const char* name, size_t a, size_t b) {
    std::printf("%-8s %10zu %10zu %16.4f\n", name, a, b,
                (static_cast<double>(b) - static_cast<double>(a)) / (kLarge - kSmall));
  };
  row("csv2pdb", small.csvToPdb, large.csvToPdb);
  row("pdb2csv", small.pdbToCsv, large.pdbToCsv);
  if (small.sheets && large.sheets) {
    row("ods2pdb", small.sheetToPdb[0], large.sheetToPdb[0]);
    row("pdb2ods", small.pdbToSheet[0], large.pdbToSheet[0]);
    row("xlsx2pdb", small.sheetToPdb[1], large.sheetToPdb[1]);
    row("pdb2xlsx", small.pdbToSheet[1], large.pdbToSheet[1]);
  }
  return 0;
}
