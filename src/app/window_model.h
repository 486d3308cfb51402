// The one model that every window drives: the settings, the request made from them, the question before
// replacing a file, the run off the window's thread, what to say once it has ended, and the messages in
// the window's language. A window shows what it says, asks what it says to ask, and passes on what the
// user did; it holds no rule of its own.
#pragma once

#include <functional>
#include <string>

#include "app/conversion.h"
#include "app/conversion_worker.h"
#include "app/remembered_settings.h"
#include "app/run_verdict.h"
#include "app/written_files.h"

class WindowModel {
 public:
  // What a window shows of a run, each called on its thread.
  struct RunView {
    LogSink* sink = nullptr;  // the run's log; must outlive the run
    ProgressCallback progress;  // may be empty
    // The run's one box ("Can't open the CSV file"), its text in the
    // window's language; returns once the user has seen it.
    std::function<void(const std::string& text)> showMessage;
    // The run has ended; the settings hold a derived output path by now.
    std::function<void(const ConversionResult& result, const RunVerdict& verdict)> ended;
  };

  // french: the window's own language, in which it speaks (not the CSV
  // header's, which settings hold). post: how the run reaches the window's
  // thread (ConversionWorker).
  WindowModel(RememberedSettings settings, bool french, ConversionWorker::Post post,
              ConversionWorker::Runner runner = ConversionWorker::Runner());

  bool french() const { return french_; }
  // What the window shows, and what it keeps for the next start.
  const RememberedSettings& settings() const { return settings_; }

  // What the user typed or chose: taken as it is, and shown again as it is.
  void setPdbPath(std::string path) { settings_.pdbPath = std::move(path); }
  void setCsvPath(std::string path) { settings_.csvPath = std::move(path); }
  // The language of the CSV header, written and read.
  void chooseLanguage(Language language) { settings_.language = language; }
  void setUtf8Csv(bool on) { settings_.utf8Csv = on; }
  void setSemicolons(bool on) { settings_.csvSeparator = on ? ';' : ','; }

  // The conversion a button asks for, made from the settings.
  ConversionRequest request(Direction direction) const;
  // The user is asked before the run: its output is an existing file other
  // than its input (a run refuses to write over its input, and says so),
  // and not exactly as this window last wrote it (the same file, size and
  // modification time); a file changed since is asked about, whoever
  // changed it.
  bool asksBeforeReplacing(const ConversionRequest& request) const;
  // The question, naming the file.
  std::string replaceQuestion(const ConversionRequest& request) const;

  // Starts the request on the model's worker; false while a run goes on.
  bool run(const ConversionRequest& request, RunView view, LogClock clock = nullptr);
  bool running() const { return worker_.running(); }

  // The output of the last run that wrote one, for "Open"; empty otherwise.
  const std::string& lastOutput() const { return lastOutput_; }
  CellarFormat lastFormat() const { return lastFormat_; }
  // The label of the button that opens it, named for what was written.
  std::string openLabel() const;

  // A log entry in the window's language, alone or after its time.
  std::string message(const LogEntry& entry) const;
  std::string line(const LogEntry& entry) const;

 private:
  void ended(const ConversionRequest& request, const ConversionResult& result);

  RememberedSettings settings_;
  bool french_;
  WrittenFiles written_;
  std::string lastOutput_;
  CellarFormat lastFormat_ = CellarFormat::Csv;
  ConversionWorker worker_;
};
