// The conversion commands on files: paths, reading, writing and their messages.
#include "converter.h"

#include <cstring>
#include <memory>

#include "app/conversions.h"
#include "app/front_end.h"
#include "app/output_path.h"
#include "foundation/byte_output.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/shared_bytes.h"

namespace {

// Runs a conversion between two files: takes the paths from the front end, settles the output
// path, opens the input, lets the conversion write through a ByteOutput into an output file, then
// commits it. The output file is opened by the first bytes that arrive and counts as written only
// after commit, so the failure returns before that never commit it. Both commands share the log
// and the path fields, and leave leftOut and valuesChanged for the caller to read afterwards.
constexpr char kPdbExtension[] = ".pdb";

// The output file, opened only when its first bytes are ready: whatever the
// reading had to say comes before what the file has to say.
class OpenedWhenNeeded {
 public:
  // Keeps a reference to the path, not a copy: the string must outlive this object and stay
  // unchanged until the file is opened.
  OpenedWhenNeeded(const std::string& path, OutputFaults faults) : path_(path), out_(faults) {}

  // The sink of the ByteOutput: false tells it that the bytes did not get out.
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
  // False as well when no bytes ever came, since then there is no open file to commit.
  bool commit() { return opened_ && out_.commit(); }
  // Tells a file that could not be opened from one that failed while being written, which get
  // different messages.
  bool openFailed() const { return openFailed_; }
  const OutputFile& out() const { return out_; }

 private:
  const std::string& path_;
  OutputFile out_;
  bool opened_ = false;
  bool openFailed_ = false;
};

}  // namespace

void Converter::start() {
  // Fills the path fields, so it must come before a command tests them for being empty.
  frontEnd_.takeFromWindow(*this);
  log_.clear();
  leftOut = 0;
  valuesChanged = false;
}

bool Converter::settleOutputPath(const std::string& input, std::string& output,
                                 const char* extension) {
  // Output is the converter's own path field, so the derived path stays there for the later steps
  // and for the caller: wine.csv with .pdb gives wine.pdb.
  if (output.empty()) output = deriveOutputPath(input, extension);
  // Tested after deriving, because a derived path can also be the input, as when a file named
  // wine.pdb is given as the CSV.
  if (isSameFile(input, output)) {
    log_.add(Message::OutputIsInput);
    return false;
  }
  return true;
}

void Converter::logOutputProblem(const OutputFile& out, const std::string& path) {
  switch (out.problem()) {
    case OutputProblem::None:
      break;
    case OutputProblem::Locked:
      log_.add(Message::FileOpenElsewhere, path);
      break;
    case OutputProblem::ReadOnly:
      log_.add(Message::OutputReadOnly, path);
      break;
    case OutputProblem::LinkUnusable:
      log_.add(Message::LinkUnusable, path, std::strerror(out.systemError()));
      break;
    case OutputProblem::ModeNotKept:
      log_.add(Message::ModeNotKept, path);
      break;
  }
}

bool Converter::inputChanged(const FileView& input) {
  if (!input.changed()) return false;
  log_.add(Message::InputChanged);
  return true;
}

bool Converter::convertCsvToPdb() {
  start();
  if (csvPath.empty()) {
    log_.add(Message::CsvNameNotSet);
    return false;
  }
  if (!settleOutputPath(csvPath, pdbPath, kPdbExtension)) return false;

  // Shared ownership, because the SharedBytes made from it below hold on to the view whose bytes
  // they point into.
  const auto input = std::make_shared<FileView>();
  if (!input->open(csvPath.c_str())) {
    frontEnd_.showMessage("Can't open the CSV file");
    return false;
  }
  ConversionOptions options;
  options.language = language;
  OpenedWhenNeeded file(pdbPath, outputFaults);
  std::string buffer;
  // The lambda refers to file, so file is declared first and outlives output.
  ByteOutput output(buffer, [&file](std::string& bytes) { return file.write(bytes); });
  const ConversionResult result =
      makePdbFromCsv(SharedBytes::heldBy(input, input->bytes()), options, log_, output);
  // Asked before the result is looked at: bytes that changed during the reading make a success and
  // a failure alike meaningless.
  if (inputChanged(*input)) return false;
  if (!result.succeeded) return false;
  leftOut = result.leftOut;
  valuesChanged = result.valuesChanged;
  // finish comes first, to hand on the bytes still in the buffer; commit runs only if that worked.
  if (!output.finish() || !file.commit()) {
    logOutputProblem(file.out(), pdbPath);
    // After a failed opening nothing was written, so only the creation is reported as failed.
    if (!file.openFailed()) log_.add(Message::PdbWriteFailed);
    log_.add(Message::PdbCreateFailed);
    return false;
  }
  // A stored file can still have something to tell, and it goes before the success line.
  logOutputProblem(file.out(), pdbPath);
  logPdbStored(result, log_);
  return true;
}

bool Converter::convertPdbToCsv() {
  start();
  if (pdbPath.empty()) {
    log_.add(Message::PdbNameNotSet);
    return false;
  }
  const CellarFormat derivedFormat = outputFormat.value_or(CellarFormat::Csv);
  if (!settleOutputPath(pdbPath, csvPath, extensionOf(derivedFormat))) return false;

  const auto input = std::make_shared<FileView>();
  if (!input->open(pdbPath.c_str())) {
    log_.add(Message::PdbReadFailed);
    return false;
  }
  ConversionOptions options;
  options.language = language;
  options.utf8Csv = utf8Output;
  options.csvSeparator = csvSeparator;
  // Read after the output path is settled: with no format set, an entered cellar.ods gives a
  // spreadsheet, while an empty path has by now been given the CSV extension.
  options.outputFormat = outputFormat.value_or(formatOfPath(csvPath));
  OpenedWhenNeeded file(csvPath, outputFaults);
  std::string buffer;
  ByteOutput output(buffer, [&file](std::string& bytes) { return file.write(bytes); });
  const ConversionResult result =
      makeCsvFromPdb(SharedBytes::heldBy(input, input->bytes()), options, log_, output);
  if (inputChanged(*input)) return false;
  // Set before the success test, so a run that could read no record still tells how many were left
  // out.
  leftOut = result.leftOut;
  if (!result.succeeded) return false;
  if (!output.finish() || !file.commit()) {
    logOutputProblem(file.out(), csvPath);
    log_.add(file.openFailed() ? Message::CsvOpenFailed : Message::CsvWriteFailed);
    log_.add(Message::CsvCreateFailed);
    return false;
  }
  logOutputProblem(file.out(), csvPath);
  logCsvStored(result, log_);
  return true;
}
