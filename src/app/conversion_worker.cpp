// The run's thread posts each report to the window's thread, which alone touches the receivers.
#include "conversion_worker.h"

#include <condition_variable>
#include <mutex>
#include <utility>

// What the run's thread and the posted tasks share with the worker. alive
// is set false only on the window's thread, where every task runs, so a task
// that finds it true may call the receivers.
struct ConversionWorker::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  bool alive = true;
  Receivers receivers;
};

namespace {

// The run's log entries, each posted to the window's sink.
class PostingSink : public LogSink {
 public:
  using Post = ConversionWorker::Post;
  PostingSink(Post post, std::function<LogSink*()> sink) : post_(std::move(post)), sink_(std::move(sink)) {}
  void add(const LogEntry& entry) override {
    post_([sink = sink_, entry] {
      if (LogSink* target = sink()) target->add(entry);
    });
  }
  void clear() override {
    post_([sink = sink_] {
      if (LogSink* target = sink()) target->clear();
    });
  }

 private:
  Post post_;
  std::function<LogSink*()> sink_;
};

}  // namespace

ConversionWorker::ConversionWorker(Post post, Runner runner)
    : post_(std::move(post)), runner_(std::move(runner)) {
  if (!runner_) {
    runner_ = [](const ConversionRequest& request, Log& log, const ShowMessage& showMessage) {
      return convertFiles(request, log, showMessage);
    };
  }
}

ConversionWorker::~ConversionWorker() {
  if (shared_) {
    {
      const std::lock_guard<std::mutex> lock(shared_->mutex);
      shared_->alive = false;
    }
    shared_->changed.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

bool ConversionWorker::start(const ConversionRequest& asked, Receivers receivers, LogClock clock) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  running_ = true;
  auto shared = std::make_shared<Shared>();
  shared->receivers = std::move(receivers);
  shared_ = shared;
  const Post post = post_;
  ConversionRequest request = asked;
  if (shared->receivers.progress) {
    request.progress = [post, shared](Progress progress) {
      post([shared, progress] {
        if (shared->alive) shared->receivers.progress(progress);
      });
    };
  }
  const ShowMessage show = [post, shared](const LogEntry& entry) {
    auto seen = std::make_shared<bool>(false);
    post([shared, entry, seen] {
      if (shared->alive && shared->receivers.showMessage) shared->receivers.showMessage(entry);
      {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        *seen = true;
      }
      shared->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait(lock, [&] { return *seen || !shared->alive; });
  };
  thread_ = std::thread([this, post, shared, request, show, clock, runner = runner_] {
    PostingSink sink(post, [shared]() -> LogSink* { return shared->alive ? shared->receivers.sink : nullptr; });
    Log log(sink, clock);
    const ConversionResult result = runner(request, log, show);
    // After the run's entries, which were posted first.
    post([this, shared, result] {
      if (!shared->alive) return;
      finish();
      if (shared->receivers.finished) shared->receivers.finished(result);
    });
  });
  return true;
}

void ConversionWorker::finish() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
}
