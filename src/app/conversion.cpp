// The conversion entry: the steps both directions share (paths, input, output file, messages) and the one step each has of its own.
#include "conversion.h"

#include <cstring>
#include <memory>

#include "app/output_path.h"
#include "foundation/byte_output.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/progress.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"
#include "formats/record_spool.h"
#include "formats/table_import.h"
#include "model/cellar.h"

namespace {

// What making the output in memory came to, before it is stored.
struct MadeOutput {
  bool ready = false;  // the whole output is made, to be stored
  int32_t bottles = 0;
  int32_t leftOut = 0;
  int32_t valuesChanged = 0;
  int32_t cellsNotImported = 0;
  int32_t sheetsNotRead = 0;
};

// The shares of a run's bar where the reading ends: what takes the longer
// gets the more of it.
constexpr int64_t kImportShare = ProgressMeter::kTotal * 9 / 10;
constexpr int64_t kPdbReadShare = ProgressMeter::kTotal / 10;

// A large table's first bottles wait in setAside as packed records, not in the cellar.
MadeOutput makePdb(const SharedBytes& table, const ConversionRequest& request, Log& log,
                   ByteOutput& pdb, ProgressMeter& progress, RecordSpool& setAside) {
  const Language language = request.language;
  MadeOutput made;
  Cellar cellar;
  TableImportReport report;
  progress.startStep(kImportShare);
  const bool imported =
      looksLikeSpreadsheet(table.view())
          ? importSpreadsheet(table.view(), language, cellar, log, report, &progress, &setAside,
                              request.sheets)
          : importCsv(table, language, cellar, log, report, &progress, &setAside);
  if (!imported) return made;
  progress.startStep(ProgressMeter::kTotal);
  if (!writePdb(setAside, cellar, log, pdb, &progress)) return made;
  made.ready = true;
  made.bottles = report.bottlesRead;
  made.leftOut = report.rowsLeftOut;
  made.valuesChanged = report.valuesChanged;
  made.cellsNotImported = report.cellsNotImported;
  made.sheetsNotRead = report.sheetsNotRead;
  return made;
}

MadeOutput makeTable(const SharedBytes& pdb, const ConversionRequest& request, CellarFormat format,
                     Log& log, ByteOutput& table, ProgressMeter& progress) {
  MadeOutput made;
  Cellar cellar;
  PdbReadReport report;
  progress.startStep(kPdbReadShare);
  if (!readPdb(pdb, cellar, log, report, nullptr, &progress)) {
    log.add(Message::PdbReadFailed);
    return made;
  }
  made.leftOut = report.cutRecords + report.skippedRecords + report.damagedRecords;
  // Records were there but none could be read: an empty file would pass for
  // an empty cellar.
  if (cellar.bottles().empty() && made.leftOut > 0) {
    log.add(Message::NoPdbRecordRead);
    return made;
  }
  // Bytes that no record list names count as one part of the file left out.
  if (report.unreadBytes > 0) ++made.leftOut;
  progress.startStep(ProgressMeter::kTotal);
  if (format != CellarFormat::Csv) {
    if (!exportSpreadsheet(cellar, format, request.language, log, table, made.valuesChanged,
                           &progress)) {
      return made;
    }
  } else {
    CsvExportOptions options;
    options.language = request.language;
    options.utf8 = request.utf8Csv;
    options.separator = request.csvSeparator;
    exportCsv(cellar, options, table, &progress);
  }
  made.ready = true;
  made.bottles = static_cast<int32_t>(cellar.bottles().size());
  return made;
}

// setAside: where records set aside wait; in memory where the output is
// made there too (the page has no files).
MadeOutput makeOutput(const ConversionRequest& request, CellarFormat format, const SharedBytes& input,
                      Log& log, ByteOutput& output, RecordSpool& setAside) {
  ProgressMeter progress(request.progress);
  const MadeOutput made = request.direction == Direction::CsvToPdb
                              ? makePdb(input, request, log, output, progress, setAside)
                              : makeTable(input, request, format, log, output, progress);
  if (made.ready) progress.finish();
  return made;
}

// The result of what was made; written only once it is stored.
ConversionResult resultOf(const MadeOutput& made, std::string outputPath) {
  ConversionResult result;
  result.outputPath = std::move(outputPath);
  result.bottles = made.bottles;
  result.leftOut = made.leftOut;
  result.valuesChanged = made.valuesChanged;
  result.cellsNotImported = made.cellsNotImported;
  result.sheetsNotRead = made.sheetsNotRead;
  return result;
}

void logStored(const ConversionRequest& request, CellarFormat format,
               const ConversionResult& result, Log& log) {
  if (request.direction == Direction::CsvToPdb) {
    log.add(Message::PdbStored);
  } else {
    log.add(format == CellarFormat::Csv ? Message::CsvBottlesWritten
                                        : Message::SheetBottlesWritten,
            result.bottles);
    if (result.valuesChanged > 0) log.add(Message::ValuesChanged, result.valuesChanged);
    log.add(Message::CsvStored);
  }
}

// The output file, opened only when its first bytes are ready: whatever the
// reading had to say comes before what the file has to say.
class LazyOutputFile {
 public:
  explicit LazyOutputFile(const std::string& path) : path_(path) {}

  bool write(std::string& bytes) {
    if (!opened_) {
      if (!out_.open(path_.c_str())) {
        openFailed_ = true;
        return false;
      }
      opened_ = true;
    }
    return out_.take(bytes);
  }
  bool commit() { return opened_ && out_.commit(); }
  bool openFailed() const { return openFailed_; }
  const OutputFile& out() const { return out_; }

 private:
  const std::string& path_;
  OutputFile out_;
  bool opened_ = false;
  bool openFailed_ = false;
};

// What the output file had to say about its failure, or about a success.
void logOutputProblem(const OutputFile& out, const std::string& path, Log& log) {
  switch (out.problem()) {
    case OutputProblem::None:
      break;
    case OutputProblem::Locked:
      log.add(Message::FileOpenElsewhere, SystemText{path});
      break;
    case OutputProblem::ReadOnly:
      log.add(Message::OutputReadOnly, SystemText{path});
      break;
    case OutputProblem::LinkUnusable:
      log.add(Message::LinkUnusable, SystemText{path}, SystemText{std::strerror(out.systemError())});
      break;
    case OutputProblem::ModeNotKept:
      log.add(Message::ModeNotKept, SystemText{path});
      break;
  }
}

void logNotStored(const ConversionRequest& request, const LazyOutputFile& file,
                  const std::string& path, Log& log) {
  logOutputProblem(file.out(), path, log);
  if (file.openFailed() && file.out().problem() == OutputProblem::None &&
      file.out().systemError() != 0) {
    log.add(Message::FileNotCreated, SystemText{path},
            SystemText{std::strerror(file.out().systemError())});
  }
  if (request.direction == Direction::CsvToPdb) {
    if (!file.openFailed()) log.add(Message::PdbWriteFailed);
    log.add(Message::PdbCreateFailed);
  } else {
    log.add(file.openFailed() ? Message::CsvOpenFailed : Message::CsvWriteFailed);
    log.add(Message::CsvCreateFailed);
  }
}

}  // namespace

std::string outputPathOf(const ConversionRequest& request) {
  if (!request.outputPath.empty()) return request.outputPath;
  const char* extension = request.direction == Direction::CsvToPdb
                              ? ".pdb"
                              : extensionOf(request.outputFormat.value_or(CellarFormat::Csv));
  return deriveOutputPath(request.inputPath, extension);
}

ConversionResult convertFiles(const ConversionRequest& request, Log& log,
                              const ShowMessage& showMessage) {
  const bool toPdb = request.direction == Direction::CsvToPdb;
  log.clear();
  if (request.inputPath.empty()) {
    log.add(toPdb ? Message::CsvNameNotSet : Message::PdbNameNotSet);
    return ConversionResult();
  }
  const std::string outputPath = outputPathOf(request);
  if (request.inputStream < 0 && isSameFile(request.inputPath, outputPath)) {
    log.add(Message::OutputIsInput);
    return resultOf(MadeOutput(), outputPath);
  }

  const auto input = std::make_shared<FileView>();
  const bool opened = request.inputStream >= 0 ? input->openStream(request.inputStream)
                                               : input->open(request.inputPath.c_str());
  if (!opened) {
    // The same line for either input, then what each direction adds.
    log.add(Message::FileNotOpened, SystemText{request.inputPath},
            SystemText{std::strerror(input->systemError())});
    if (!toPdb) {
      log.add(Message::PdbReadFailed);
    } else if (showMessage) {
      showMessage(makeLogEntry(Message::CsvOpenFailed));
    }
    return resultOf(MadeOutput(), outputPath);
  }
  LazyOutputFile file(outputPath);
  std::string buffer;
  ByteOutput output(buffer, [&file](std::string& bytes) { return file.write(bytes); });
  const CellarFormat format = request.outputFormat.value_or(formatOfPath(outputPath));
  RecordSpool setAside(RecordSpool::kDefaultBound, RecordSpool::Backing::TemporaryFile,
                       spoolFolders(outputPath), OutputFaultScope::current().setAside);
  // Another program may cut the input short or write to it while it is
  // read: what was read is then no file at all, and what its reading said
  // is not told.
  HeldEntries held;
  Log heldLog(held);
  const MadeOutput made = makeOutput(request, format, SharedBytes::heldBy(input, input->bytes()),
                                     heldLog, output, setAside);
  if (input->changed()) {
    log.add(Message::InputChanged);
    return resultOf(MadeOutput(), outputPath);
  }
  held.passOn(log);
  ConversionResult result = resultOf(made, outputPath);
  if (!made.ready) return result;
  if (!output.finish() || !file.commit()) {
    logNotStored(request, file, outputPath, log);
    return result;
  }
  logOutputProblem(file.out(), outputPath, log);
  logStored(request, format, result, log);
  result.written = true;
  return result;
}

ConversionResult convertBytes(const ConversionRequest& request, const SharedBytes& input, Log& log,
                              std::string& output) {
  ByteOutput bytes(output);
  return convertBytes(request, input, log, bytes);
}

ConversionResult convertBytes(const ConversionRequest& request, const SharedBytes& input, Log& log,
                              ByteOutput& output) {
  log.clear();
  const CellarFormat format = request.outputFormat.value_or(CellarFormat::Csv);
  RecordSpool setAside(RecordSpool::kDefaultBound, RecordSpool::Backing::Memory);
  const MadeOutput made = makeOutput(request, format, input, log, output, setAside);
  ConversionResult result = resultOf(made, std::string());
  if (!made.ready || !output.finish()) return result;
  logStored(request, format, result, log);
  result.written = true;
  return result;
}
