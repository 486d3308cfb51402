// The cellar's text store and event list.
#include "cellar.h"

#include <cstring>
#include <functional>
#include <limits>
#include <utility>

// Keeps each text as an offset and size over two byte runs laid end to end: the first borrowable_
// bytes of the source, then store_. storeText cuts at the first NUL and either points into the
// source or goes on to copyText, which appends to the store. Events share one list, so a bottle's
// events must be added before the next bottle is.
std::string_view upToNul(std::string_view bytes) {
  // An empty view may have no data at all, which memchr must not be given.
  if (bytes.empty()) return bytes;
  if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
    return bytes.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - bytes.data()));
  }
  return bytes;
}

Cellar::Cellar(SharedBytes source)
    : source_(std::move(source)),
      borrowable_(static_cast<uint32_t>(std::min(source_.view().size(), kMaxBorrowed))) {}

Cellar::Cellar(Cellar&& other) noexcept
    : bottles_(std::move(other.bottles_)),
      events_(std::move(other.events_)),
      source_(std::move(other.source_)),
      borrowable_(std::exchange(other.borrowable_, 0)),
      store_(std::move(other.store_)) {
  other.clear();
}

Cellar& Cellar::operator=(Cellar&& other) noexcept {
  bottles_ = std::move(other.bottles_);
  events_ = std::move(other.events_);
  source_ = std::move(other.source_);
  borrowable_ = std::exchange(other.borrowable_, 0);
  store_ = std::move(other.store_);
  other.clear();
  return *this;
}

TextSpan Cellar::storeText(std::string_view bytes) { return storeNulFreeText(upToNul(bytes)); }

TextSpan Cellar::copyText(std::string_view bytes) {
  // Taken before the append: with 1000 borrowable bytes and 20 stored, the new text gets offset
  // 1020, which text() reads at store_[20].
  const auto offset = static_cast<uint32_t>(borrowable_ + store_.size());
  const TextSpan span{offset, static_cast<uint32_t>(bytes.size())};
  store_.append(bytes);
  return span;
}

void Cellar::addEvent(PackedDate date, TextSpan note) {
  // There must be a bottle already: back() on an empty vector is undefined.
  Bottle& bottle = bottles_.back();
  if (bottle.eventCount == 0) bottle.firstEvent = static_cast<uint32_t>(events_.size());
  events_.push_back({date, note});
  ++bottle.eventCount;
}

void Cellar::reserve(size_t bottleCount, size_t storeBytes) {
  bottles_.reserve(bottleCount);
  store_.reserve(std::min<size_t>(storeBytes, std::numeric_limits<uint32_t>::max() / 2));
}

void Cellar::clearBottles() {
  bottles_.clear();
  events_.clear();
  store_.clear();
}

void Cellar::clear() {
  bottles_.clear();
  events_.clear();
  store_.clear();
  source_ = {};
  // Offsets start in the store again; otherwise text() would look for low ones in the dropped
  // source.
  borrowable_ = 0;
}
