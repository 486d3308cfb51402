// The cellar in memory: bottles as plain values, their texts in one byte store, their dated notes in one list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/large_page_allocator.h"
#include "model/packed_date.h"

// Where a text lies: in its cellar's store, or in the bytes the cellar was
// read from (the top bit of offset set).
struct TextSpan {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// The 13 text fields, in the order of the PDB record.
enum class TextField : uint8_t {
  Appellation,
  WineType,
  Capacity,
  Blend,
  Region,
  Rating,
  Classification,
  Producer,
  GrapeVariety,
  PurchasePlace,
  Price,
  Rack,
  Note,
};
constexpr size_t kTextFieldCount = 13;
// Every text field, in record order.
inline constexpr std::array<TextField, kTextFieldCount> kTextFields = [] {
  std::array<TextField, kTextFieldCount> fields{};
  for (size_t i = 0; i < kTextFieldCount; ++i) fields[i] = static_cast<TextField>(i);
  return fields;
}();

// A dated note; 0 is no date.
struct Event {
  PackedDate date;
  TextSpan note;
};

// One kind of wine held. A new bottle has empty texts, no purchase date, no
// events, quantity 0, vintage 1900 and drink years 0: what empty CSV cells
// give. Years of 1900 and below count as none.
struct Bottle {
  static constexpr int16_t kNoYear = 1900;

  int8_t quantity = 0;
  int16_t vintage = kNoYear;
  int16_t drinkFrom = 0;
  int16_t drinkTo = 0;
  PackedDate purchaseDate;
  std::array<TextSpan, kTextFieldCount> texts{};
  // The bottle's events are events[firstEvent, firstEvent + eventCount).
  uint32_t firstEvent = 0;
  uint32_t eventCount = 0;
};

// The bytes before the first NUL: all that a text of the handheld holds.
std::string_view upToNul(std::string_view bytes);

// Texts are bytes of the handheld's code page, Windows-1252, and hold no
// NUL: a text ends at its first NUL. Bottles are kept in the order they were
// added; each bottle's events follow each other in `events`.
class Cellar {
 public:
  std::vector<Bottle, LargePageAllocator<Bottle>> bottles;
  std::vector<Event> events;

  std::string_view text(TextSpan span) const {
    const char* base = (span.offset & kInSource) != 0 ? source_.data() : store_.data();
    return {base + (span.offset & ~kInSource), span.size};
  }
  std::string_view text(const Bottle& bottle, TextField field) const {
    return text(bottle.texts[static_cast<size_t>(field)]);
  }
  // How many bytes may be read from the text's start: to the end of the
  // buffer it lies in, at least its size. Lets a reader load whole words.
  size_t readableFrom(TextSpan span) const {
    const bool inSource = (span.offset & kInSource) != 0;
    return (inSource ? source_.size() : store_.size()) - (span.offset & ~kInSource);
  }
  std::span<const Event> eventsOf(const Bottle& bottle) const {
    return {events.data() + bottle.firstEvent, bottle.eventCount};
  }

  // The bytes up to the first NUL as a text of the cellar: left where they
  // are when they lie in the source, copied into the store otherwise.
  TextSpan storeText(std::string_view bytes);
  // The same for bytes already known to hold no NUL; inline, since reading
  // a file calls it for every text.
  TextSpan storeNulFreeText(std::string_view bytes) {
    const std::less_equal<const char*> notAfter;
    if (!source_.empty() && notAfter(source_.data(), bytes.data()) &&
        notAfter(bytes.data() + bytes.size(), source_.data() + source_.size())) {
      const auto offset = static_cast<uint32_t>(bytes.data() - source_.data());
      return {offset | kInSource, static_cast<uint32_t>(bytes.size())};
    }
    return copyText(bytes);
  }
  // The bytes the cellar is read from, whose texts need no copy: they must
  // outlive the cellar's use, and be smaller than 2 GB.
  void setSource(std::string_view source) { source_ = source; }
  // Takes store as the only home of the texts, whose spans the caller has
  // rewritten into it; the source is no longer looked at.
  void replaceStore(std::string store) {
    store_ = std::move(store);
    source_ = {};
  }
  // Adds a new bottle (see Bottle) and returns it.
  Bottle& addBottle() {
    // Copied from a constant: cheaper than clearing the bytes one run at a time.
    static constexpr Bottle kNew{};
    return bottles.emplace_back(kNew);
  }
  // Adds an event to the last bottle added.
  void addEvent(PackedDate date, TextSpan note);
  // Room for this many bottles and bytes of copied texts, so that reading
  // a file allocates once.
  void reserve(size_t bottleCount, size_t storeBytes);
  // Forgets the bottles, events and texts.
  void clear();

 private:
  static constexpr uint32_t kInSource = 0x80000000u;

  TextSpan copyText(std::string_view bytes);

  std::string store_;
  std::string_view source_;
};
