// How far a conversion has come, told now and then to a front end that shows a progress bar.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// done of total; total is ProgressMeter::kTotal for a whole run.
struct Progress {
  int64_t done = 0;
  int64_t total = 0;
};

using ProgressCallback = std::function<void(Progress)>;

// Maps the steps of one run (reading the input, writing the output) onto one
// scale, each step its share of it, and tells the callback only when the run
// moved by 1/kCalls of the scale: a loop may call advance() every turn.
// Without a callback advance() is one comparison.
class ProgressMeter {
 public:
  static constexpr int64_t kTotal = 1000;
  static constexpr int64_t kCalls = 64;

  explicit ProgressMeter(ProgressCallback callback = ProgressCallback())
      : callback_(std::move(callback)), next_(callback_ ? 0 : INT64_MAX) {}

  // The next step ends at endsAt of kTotal; the last one at kTotal.
  void startStep(int64_t endsAt) {
    start_ = end_;
    end_ = endsAt;
    if (callback_) next_ = 0;
  }
  // done of total units of the step (rows, records, bytes: the step's own).
  void advance(int64_t done, int64_t total) {
    if (done >= next_) tell(done, total);
  }
  // The whole run is done: tells kTotal.
  void finish() {
    if (callback_) callback_(Progress{kTotal, kTotal});
  }

 private:
  void tell(int64_t done, int64_t total) {
    if (total <= 0) return;
    const int64_t span = end_ - start_;
    const int64_t at = start_ + span * (done < total ? done : total) / total;
    // The bar never goes back, and shows its end only once the run is done.
    if (at > told_ && at < kTotal) {
      told_ = at;
      callback_(Progress{at, kTotal});
    }
    // The next call once the run moved by 1/kCalls of the scale.
    next_ = done + (span > 0 ? total * kTotal / span / kCalls : total) + 1;
  }

  ProgressCallback callback_;
  int64_t start_ = 0;
  int64_t end_ = 0;
  int64_t next_;
  int64_t told_ = 0;
};
