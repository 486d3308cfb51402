// How long the window takes to fill its message list with a long log, against the conversion that writes it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <string>

#include "app/conversion.h"
#include "foundation/log.h"
#include "gui/log_model.h"
#include "gui/main_dialog.h"

namespace {

constexpr int kBadRows = 100000;
constexpr char kLine[] = "12:34:56: There is 1 values for the records #12345 while waiting for 18";

// A CSV file with the French header and kBadRows rows of one cell: each
// row gives one log line, so the conversion writes kBadRows + 2 lines
// (the header's count, the rows, the failure: no row could be read).
class BadRows {
 public:
  BadRows() {
    std::string csv =
        "Quantite,Appelation,Cru,Type,Millesime,Contenance,Region,A boire des,"
        "A boire jusqu'a,Appreciation,Classe,Producteur,Cepage,Date d'achat,"
        "Lieu d'achat,Prix,Casier,Commentaire\r\n";
    for (int i = 0; i < kBadRows; ++i) csv += "1\r\n";
    QFile file(csvPath());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) !=
            static_cast<qint64>(csv.size())) {
      std::fprintf(stderr, "can not write %s\n", qPrintable(csvPath()));
    }
  }
  QString csvPath() const { return folder_.filePath(QStringLiteral("bad.csv")); }
  QString pdbPath() const { return folder_.filePath(QStringLiteral("bad.pdb")); }

 private:
  QTemporaryDir folder_;
};

const BadRows& badRows() {
  static const BadRows rows;
  return rows;
}

// The conversion alone: its lines go nowhere.
class Discard : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

void BM_ConversionWithoutWindow(benchmark::State& state) {
  Discard discard;
  Log log(discard);
  ConversionRequest request;
  request.inputPath = QFile::encodeName(badRows().csvPath()).toStdString();
  request.outputPath = QFile::encodeName(badRows().pdbPath()).toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(convertFiles(request, log, ShowMessage()));
}
BENCHMARK(BM_ConversionWithoutWindow)->Unit(benchmark::kMillisecond);

// The same conversion from the window's button, until the list has laid
// out and painted its lines.
void BM_ConversionIntoWindow(benchmark::State& state) {
  MainDialog dialog;
  dialog.show();
  dialog.findChild<QLineEdit*>(QStringLiteral("csvPathEdit"))->setText(badRows().csvPath());
  dialog.findChild<QLineEdit*>(QStringLiteral("pdbPathEdit"))->setText(badRows().pdbPath());
  // The database of the run before is replaced without a question.
  dialog.setReplaceAsker([](QWidget*, const QString&) { return true; });
  for (auto _ : state) {
    dialog.runCsvToPdb();
    // The run is on a worker of the window's: until it has ended and its lines are shown.
    while (dialog.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
  }
  state.counters["lines"] = dialog.messages().rowCount();
}
BENCHMARK(BM_ConversionIntoWindow)->Unit(benchmark::kMillisecond);

// Lines straight into the window's list: time per line stays flat as the
// list grows.
void BM_WindowListFill(benchmark::State& state) {
  MainDialog dialog;
  dialog.show();
  const LogEntry entry = makeLogEntry(Message::WrongValueCount, 1, Record{12345}, 18);
  // The window's own list, written as its conversions write it.
  Log log(const_cast<LogModel&>(dialog.messages()));
  for (auto _ : state) {
    state.PauseTiming();
    log.clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i) log.add(entry);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowListFill)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// For comparison: a list widget that inserts each line at row 0.
void BM_ListWidgetAtRowZero(benchmark::State& state) {
  QListWidget list;
  list.setUniformItemSizes(true);
  list.show();
  const QString line = QString::fromLatin1(kLine);
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i) list.insertItem(0, line);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListWidgetAtRowZero)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
