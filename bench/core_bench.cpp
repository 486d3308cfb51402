// Time per bottle of each step of the two conversions, on made-up cellars of 4,096 and 32,767 bottles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "foundation/log.h"
#include "foundation/progress.h"
#include "foundation/shared_bytes.h"
#include "formats/bottle_record.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"
#include "formats/table_import.h"
#include "tools/cellar_generator.h"

namespace {

// Times CSV import, record packing, PDB writing, PDB reading and CSV export one by one, so that
// the cost of each shows apart from the others. A benchmark fetches the shared Sample for its size
// before its loop, then repeats its step on that input and puts the results into locals.
// Afterwards finish turns the iteration count into rates of bottles and bytes.
constexpr uint64_t kSeed = 1;

// The messages of a step cost time as in a real run; their text goes nowhere.
class QuietSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// One generated cellar per size, with its CSV and PDB bytes, made once.
struct Sample {
  explicit Sample(int32_t count) : log(sink) {
    makeCellar(cellar, count, kSeed);
    exportCsv(cellar, CsvExportOptions(), csv);
    writePdb(cellar, log, pdb);
    csvBytes = SharedBytes::copyOf(csv);
    pdbBytes = SharedBytes::copyOf(pdb);
  }
  QuietSink sink;
  Log log;
  Cellar cellar;
  std::string csv;
  std::string pdb;
  // As the command line hands its mapped input over: not copied per run.
  SharedBytes csvBytes;
  SharedBytes pdbBytes;
};

// The first call builds both samples, whichever size it asks for, and does so outside the timed
// loop. Every count other than 4096 gets the large one, so a new size in the registrations needs
// its own case here.
Sample& sample(int64_t count) {
  static Sample small(4096);
  static Sample large(32767);
  return count == 4096 ? small : large;
}

void finish(benchmark::State& state, const Sample& s, size_t bytes) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.cellar.bottles().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void csvImport(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  for (auto _ : state) {
    Cellar cellar;
    TableImportReport report;
    benchmark::DoNotOptimize(importCsv(s.csvBytes, French, cellar, s.log, report));
  }
  finish(state, s, s.csv.size());
}

// The same, telling a window's progress bar how far it is: against the
// above, what the bar costs.
void csvImportTold(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  int64_t told = 0;
  for (auto _ : state) {
    Cellar cellar;
    TableImportReport report;
    ProgressMeter progress([&told](Progress p) { told += p.done; });
    progress.startStep(ProgressMeter::kTotal);
    benchmark::DoNotOptimize(importCsv(s.csvBytes, French, cellar, s.log, report, &progress));
  }
  benchmark::DoNotOptimize(told);
  finish(state, s, s.csv.size());
}

void packing(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  std::string records;
  for (auto _ : state) {
    records.clear();
    for (const Bottle& bottle : s.cellar.bottles()) packBottle(s.cellar, bottle, records);
    benchmark::DoNotOptimize(records.data());
  }
  finish(state, s, s.pdb.size());
}

void pdbWriting(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  for (auto _ : state) {
    std::string file;
    benchmark::DoNotOptimize(writePdb(s.cellar, s.log, file));
  }
  finish(state, s, s.pdb.size());
}

void pdbReading(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  for (auto _ : state) {
    Cellar cellar;
    PdbReadReport report;
    benchmark::DoNotOptimize(readPdb(s.pdbBytes, cellar, s.log, report));
  }
  finish(state, s, s.pdb.size());
}

void csvExport(benchmark::State& state) {
  Sample& s = sample(state.range(0));
  for (auto _ : state) {
    std::string file;
    exportCsv(s.cellar, CsvExportOptions(), file);
    benchmark::DoNotOptimize(file.data());
  }
  finish(state, s, s.csv.size());
}

}  // namespace

BENCHMARK(csvImport)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(csvImportTold)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(packing)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(pdbWriting)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(pdbReading)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(csvExport)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
