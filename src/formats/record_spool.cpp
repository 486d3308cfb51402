// The records set aside: packed once, kept in a temporary file, read back in order with their late dates set.
#include "record_spool.h"

#include <algorithm>

#include "foundation/byte_output.h"
#include "foundation/byte_words.h"
#include "formats/bottle_record.h"

RecordSpool::RecordSpool(size_t bound, Backing backing) : bound_(bound), backing_(backing) {}

RecordSpool::~RecordSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

void RecordSpool::take(Cellar& cellar) {
  for (const Bottle& bottle : cellar.bottles()) {
    const size_t before = held_.size();
    packBottle(cellar, bottle, held_);
    sizes_.push_back(static_cast<uint32_t>(held_.size() - before));
    firstEvents_.push_back(events_);
    events_ += bottle.eventCount;
    // Written a chunk at a time: the records never wait whole in memory.
    if (held_.size() >= kChunk) flush();
  }
  cellar.clearBottles();
  flush();
}

void RecordSpool::flush() {
  if (backing_ != Backing::TemporaryFile || fileFailed_ || held_.empty()) return;
  if (file_ == nullptr) {
    // Made by the C library, only for a table that needs it: unnamed from
    // the start where the system allows it, removed when closed or when the
    // process ends in any way.
    file_ = std::tmpfile();
    if (file_ == nullptr) {
      fileFailed_ = true;
      return;
    }
  }
  // Flushed at once, so that a failure is known while the bytes are still here.
  if (std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size() || std::fflush(file_) != 0) {
    // What the file holds past fileBytes_ is never read; these bytes stay
    // in memory, and so do all that follow.
    fileFailed_ = true;
    return;
  }
  fileBytes_ += held_.size();
  held_.clear();
}

void RecordSpool::setDate(uint32_t bottle, int64_t event, PackedDate date) {
  const int32_t ofBottle = event < 0 ? -1 : static_cast<int32_t>(event - firstEvents_[bottle]);
  dates_.push_back({bottle, ofBottle, date});
}

bool RecordSpool::writeRecords(ByteOutput& out) {
  // In the order of the bottles; a bottle's own dates in any order.
  std::stable_sort(dates_.begin(), dates_.end(),
                   [](const DateSet& a, const DateSet& b) { return a.bottle < b.bottle; });
  if (fileBytes_ > 0 && std::fseek(file_, 0, SEEK_SET) != 0) return false;
  size_t read = 0;  // of the records' bytes, those on the file first
  size_t nextDate = 0;
  for (uint32_t bottle = 0; bottle < sizes_.size(); ++bottle) {
    const size_t size = sizes_[bottle];
    std::string& bytes = out.bytes();
    const size_t at = bytes.size();
    bytes.resize(at + size);
    char* record = bytes.data() + at;
    // The file ends on a record's end: each lies whole there or in memory.
    if (read < fileBytes_) {
      if (std::fread(record, 1, size, file_) != size) return false;
    } else {
      held_.copy(record, size, read - fileBytes_);
    }
    read += size;
    for (; nextDate < dates_.size() && dates_[nextDate].bottle == bottle; ++nextDate) {
      const DateSet& set = dates_[nextDate];
      const size_t offset = dateOffsetIn(std::string_view(record, size), set.event);
      if (offset != std::string_view::npos) byte_words::putBigEndian16(record + offset, set.date.bits());
    }
    if (!out.piece()) break;
  }
  return true;
}

void RecordSpool::clear() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  fileFailed_ = false;
  fileBytes_ = 0;
  held_.clear();
  sizes_.clear();
  firstEvents_.clear();
  events_ = 0;
  dates_.clear();
}
