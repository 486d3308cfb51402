// The records set aside: packed once, kept in a temporary file, read back in order with their late dates set.
#include "record_spool.h"

#include <algorithm>
#include <utility>

#include "foundation/byte_output.h"
#include "foundation/byte_order.h"
#include "formats/bottle_record.h"

RecordSpool::RecordSpool(size_t bound, Backing backing, std::vector<std::string> folders,
                         SpoolFaults faults)
    : bound_(bound), backing_(backing), folders_(std::move(folders)), file_(faults) {
  if (folders_.empty()) folders_ = spoolFolders(std::string());
}

RecordSpool::~RecordSpool() = default;

bool RecordSpool::take(Cellar& cellar) {
  for (const Bottle& bottle : cellar.bottles()) {
    const size_t before = held_.size();
    packBottle(cellar, bottle, held_);
    sizes_.push_back(static_cast<uint32_t>(held_.size() - before));
    firstEvents_.push_back(events_);
    events_ += bottle.eventCount;
    // Written a chunk at a time: the records never wait whole in memory.
    if (held_.size() >= kChunk && !flush()) break;
  }
  cellar.clearBottles();
  if (!fileFailed_ && flush()) return true;
  clear();
  fileFailed_ = true;
  return false;
}

bool RecordSpool::flush() {
  if (backing_ != Backing::TemporaryFile || held_.empty()) return true;
  if (fileFailed_) return false;
  // Made only for a table that needs it.
  if (!file_.isOpen() && !file_.open(folders_)) {
    fileFailed_ = true;
    return false;
  }
  if (!file_.append(held_.data(), held_.size())) {
    fileFailed_ = true;
    return false;
  }
  fileBytes_ += held_.size();
  held_.clear();
  return true;
}

void RecordSpool::setDate(uint32_t bottle, int64_t event, PackedDate date) {
  const int32_t ofBottle = event < 0 ? -1 : static_cast<int32_t>(event - firstEvents_[bottle]);
  dates_.push_back({bottle, ofBottle, date});
}

uint32_t RecordSpool::readBlock(uint32_t first, size_t onFile, std::string& bytes) {
  uint32_t last = first;
  size_t size = 0;
  do {
    size += sizes_[last++];
  } while (last < sizes_.size() && size + sizes_[last] <= std::min(kChunk, onFile));
  const size_t at = bytes.size();
  bytes.resize(at + size);
  return file_.read(bytes.data() + at, size) ? last : first;
}

bool RecordSpool::writeRecords(ByteOutput& out) {
  // In the order of the bottles; a bottle's own dates in any order.
  std::stable_sort(dates_.begin(), dates_.end(),
                   [](const DateSet& a, const DateSet& b) { return a.bottle < b.bottle; });
  if (fileBytes_ > 0 && !file_.rewind()) return false;
  size_t read = 0;  // of the records' bytes, those on the file first
  size_t nextDate = 0;
  for (uint32_t bottle = 0; bottle < sizes_.size();) {
    std::string& bytes = out.bytes();
    size_t at = bytes.size();
    // The file ends on a record's end: each lies whole there or in memory.
    uint32_t end = bottle + 1;
    if (read < fileBytes_) {
      end = readBlock(bottle, fileBytes_ - read, bytes);
      if (end == bottle) return false;
    } else {
      bytes.append(held_, read - fileBytes_, sizes_[bottle]);
    }
    for (; bottle < end; ++bottle) {
      const size_t size = sizes_[bottle];
      char* record = bytes.data() + at;
      for (; nextDate < dates_.size() && dates_[nextDate].bottle == bottle; ++nextDate) {
        const DateSet& set = dates_[nextDate];
        const size_t offset = dateOffsetIn(std::string_view(record, size), set.event);
        if (offset != std::string_view::npos) byte_order::storeBigEndian16(record + offset, set.date.bits());
      }
      at += size;
      read += size;
    }
    if (!out.piece()) break;
  }
  return true;
}

void RecordSpool::clear() {
  file_.close();
  fileFailed_ = false;
  fileBytes_ = 0;
  held_.clear();
  sizes_.clear();
  firstEvents_.clear();
  events_ = 0;
  dates_.clear();
}
