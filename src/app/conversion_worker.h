// A conversion run off the interface thread, whose every report comes back on that thread.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "app/conversion.h"
#include "foundation/log.h"

// The window's thread hands the worker a way to reach it (post) and the
// receivers of what a run reports; the run goes on a thread of its own, and
// every receiver is called on the window's thread, in the order of the
// run's reports, the finish last. A worker runs one conversion at a time.
// Destroying it waits for its run to end; a box the run waits for that the
// window never showed no longer holds it, and nothing more is received.
class ConversionWorker {
 public:
  // Runs task on the window's thread, soon and in the order of the posts;
  // called from the run's thread. A task posted after the worker is gone
  // does nothing.
  using Post = std::function<void(std::function<void()> task)>;
  // The conversion itself: convertFiles, or a stand-in in tests.
  using Runner = std::function<ConversionResult(const ConversionRequest& request, Log& log,
                                                const ShowMessage& showMessage)>;

  struct Receivers {
    // The run's log: its sink's two calls, on the window's thread.
    LogSink* sink = nullptr;
    // May be empty.
    ProgressCallback progress;
    // The run's one message box: shown modally, returning once the user has
    // seen it; the run waits for it. May be empty.
    ShowMessage showMessage;
    std::function<void(const ConversionResult& result)> finished;
  };

  explicit ConversionWorker(Post post, Runner runner = Runner());
  ~ConversionWorker();
  ConversionWorker(const ConversionWorker&) = delete;
  ConversionWorker& operator=(const ConversionWorker&) = delete;

  // False, and nothing starts, while a run is going on.
  bool start(const ConversionRequest& request, Receivers receivers, LogClock clock = nullptr);
  // From the start until its finished receiver has been called.
  bool running() const { return running_; }

 private:
  struct Shared;
  void finish();

  Post post_;
  Runner runner_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool running_ = false;
};
