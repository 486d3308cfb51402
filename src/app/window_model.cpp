// The window's rules around a conversion, in one place for every window.
#include "window_model.h"

#include <utility>

#include "app/french_texts.h"
#include "app/message_text.h"
#include "app/output_path.h"
#include "foundation/message_pattern.h"
#include "platform/file_identity.h"
#include "platform/path_text.h"

// Carries a conversion from the settings to its aftermath. request() copies the settings into a
// request, which asksBeforeReplacing(), replaceQuestion() and run() then take, so later edits to
// the settings don't touch it. When the run finishes, ended() stores the output path in the
// settings and records the written file, on which the next asksBeforeReplacing() and openLabel()
// depend.
WindowModel::WindowModel(RememberedSettings settings, bool french, ConversionWorker::Post post,
                         ConversionWorker::Runner runner)
    : settings_(std::move(settings)), french_(french), worker_(std::move(post), std::move(runner)) {}

ConversionRequest WindowModel::request(Direction direction) const {
  const bool toPdb = direction == Direction::CsvToPdb;
  ConversionRequest request;
  request.direction = direction;
  // The two paths swap roles: CsvToPdb reads csvPath and writes pdbPath, PdbToCsv the reverse.
  request.inputPath = toPdb ? settings_.csvPath : settings_.pdbPath;
  request.outputPath = toPdb ? settings_.pdbPath : settings_.csvPath;
  request.language = settings_.language;
  request.utf8Csv = settings_.utf8Csv;
  request.csvSeparator = settings_.csvSeparator;
  return request;
}

bool WindowModel::asksBeforeReplacing(const ConversionRequest& request) const {
  if (request.inputPath.empty()) return false;
  const std::string output = outputPathOf(request);
  if (!fileStateOf(output.c_str())) return false;
  if (isSameFile(request.inputPath, output)) return false;
  return !written_.unchangedSinceWritten(output);
}

std::string WindowModel::replaceQuestion(const ConversionRequest& request) const {
  return fillPattern(inLanguage("WindowModel", "%1 already exists. Replace it?", french_),
                     {nameOf(outputPathOf(request))});
}

bool WindowModel::run(const ConversionRequest& request, RunView view, LogClock clock) {
  ConversionWorker::Receivers receivers;
  receivers.sink = view.sink;
  receivers.progress = std::move(view.progress);
  // Wrapped only when given: a wrapper around an empty function would look callable and throw once
  // called.
  if (view.showMessage) {
    receivers.showMessage = [this, show = view.showMessage](const LogEntry& entry) { show(message(entry)); };
  }
  // The request is captured by value, as the caller's may be gone by the time the run ends.
  receivers.finished = [this, request, ended = std::move(view.ended)](const ConversionResult& result) {
    // The model is updated first, so that the window's callback finds this run's settings and
    // lastOutput(). The this-> is needed because the captured ended hides the method.
    this->ended(request, result);
    if (ended) ended(result, verdictOf(result, request.direction, french_));
  };
  return worker_.start(request, std::move(receivers), clock);
}

void WindowModel::ended(const ConversionRequest& request, const ConversionResult& result) {
  // A derived output path shows in its field, and is kept.
  if (!result.outputPath.empty()) {
    (request.direction == Direction::CsvToPdb ? settings_.pdbPath : settings_.csvPath) = result.outputPath;
  }
  // Cleared before the result is looked at, so a failed run, or one to PDB, leaves no earlier
  // export to open.
  lastOutput_.clear();
  if (!result.written) return;
  written_.wrote(result.outputPath);
  if (request.direction == Direction::PdbToCsv) {
    lastOutput_ = result.outputPath;
    // Without a format in the request the extension decides: "cave.ODS" gives Ods, "cave.txt"
    // gives Csv.
    lastFormat_ = request.outputFormat.value_or(formatOfPath(result.outputPath));
  }
}

std::string WindowModel::openLabel() const {
  // lastFormat_ outlives a cleared lastOutput_, so the label fits a file only while lastOutput()
  // isn't empty.
  const char* label = lastFormat_ == CellarFormat::Csv ? "Op&en the CSV file" : "Op&en the spreadsheet";
  return inLanguage("WindowModel", label, french_);
}

std::string WindowModel::message(const LogEntry& entry) const { return messageText(entry, french_); }

std::string WindowModel::line(const LogEntry& entry) const { return messageLine(entry, french_); }
