// Time per bottle of each step of the two conversions, on made-up cellars of 4,096 and 32,767 bottles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "foundation/input_file.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "formats/bottle_record.h"
#include "formats/csv_import.h"
#include "formats/csv_writer.h"
#include "formats/pdb_header.h"
#include "formats/record_buffer.h"
#include "model/bottle.h"
#include "model/column_names.h"
#include "tools/cellar_generator.h"

namespace {

constexpr uint64_t kSeed = 1;

// The messages of a step cost time as in a real run; their text goes nowhere.
class QuietSink : public LogSink {
 public:
  void insertLineAtTop(const char*) override {}
  void clearLines() override {}
};

// One generated cellar per size, with its CSV and PDB bytes, made once.
struct Cellar {
  explicit Cellar(int32_t count) : bottles(releaseBottle, nullptr) {
    static QuietSink sink;
    setLogSink(&sink);
    fillColumnNames();
    currentLanguage = French;
    makeCellar(bottles, count, kSeed);
    OutputFile out;
    out.openMemory(&csv);
    writeCellarCsv(bottles, out);
    out.commit();
    out.openMemory(&pdb);
    PdbHeader header;
    header.writeBottles(bottles, out);
  }
  PointerList bottles;
  std::string csv;
  std::string pdb;
};

const Cellar& cellar(int64_t count) {
  static Cellar small(4096);
  static Cellar large(32767);
  return count == 4096 ? small : large;
}

void finish(benchmark::State& state, const Cellar& c, size_t bytes) {
  state.SetItemsProcessed(state.iterations() * c.bottles.count());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The import loop of the conversion command: header, then one bottle per row.
void csvReadAndImport(benchmark::State& state) {
  const Cellar& c = cellar(state.range(0));
  for (auto _ : state) {
    PointerList bottles(releaseBottle, nullptr);
    CsvImportReport report;
    importCsv(c.csv, French, bottles, report);
    benchmark::DoNotOptimize(bottles.count());
  }
  finish(state, c, c.csv.size());
}

void packing(benchmark::State& state) {
  const Cellar& c = cellar(state.range(0));
  RecordBuffer buffer;
  for (auto _ : state) {
    int64_t total = 0;
    for (int32_t i = 0; i < c.bottles.count(); ++i) {
      pack(*static_cast<const Bottle*>(c.bottles.get(i)), buffer);
      total += buffer.position();
    }
    benchmark::DoNotOptimize(total);
  }
  finish(state, c, c.pdb.size());
}

void pdbWriting(benchmark::State& state) {
  const Cellar& c = cellar(state.range(0));
  std::string file;
  for (auto _ : state) {
    OutputFile out;
    out.openMemory(&file);
    PdbHeader header;
    benchmark::DoNotOptimize(header.writeBottles(c.bottles, out));
  }
  finish(state, c, c.pdb.size());
}

void pdbReading(benchmark::State& state) {
  const Cellar& c = cellar(state.range(0));
  for (auto _ : state) {
    InputFile in;
    in.openMemory(c.pdb.data(), c.pdb.size());
    PointerList bottles(releaseBottle, nullptr);
    PdbHeader header;
    benchmark::DoNotOptimize(header.readBottles(bottles, in));
  }
  finish(state, c, c.pdb.size());
}

void csvWriting(benchmark::State& state) {
  const Cellar& c = cellar(state.range(0));
  std::string file;
  for (auto _ : state) {
    OutputFile out;
    out.openMemory(&file);
    benchmark::DoNotOptimize(writeCellarCsv(c.bottles, out));
  }
  finish(state, c, c.csv.size());
}

}  // namespace

BENCHMARK(csvReadAndImport)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(packing)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(pdbWriting)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(pdbReading)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(csvWriting)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
