// The cellar in memory: bottles as plain values, their texts in one byte store, their dated notes in one list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/shared_bytes.h"
#include "model/packed_date.h"

// Where a text lies among the cellar's bytes; only its cellar can read it.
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
  // A year of 1900 or below is none: an empty cell.
  static constexpr bool isEmptyYear(int16_t year) { return year <= kNoYear; }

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
// added; each bottle's events follow each other in events().
//
// A cellar may be made on the bytes it is read from: a text that lies in
// them is left there (in their first 2 GB; one past them is copied), the
// others are copied into the cellar's own store. The cellar holds a handle
// on those bytes, so they live as long as it (or a copy of it) does.
class Cellar {
 public:
  Cellar() = default;
  explicit Cellar(SharedBytes source);
  Cellar(const Cellar&) = default;
  Cellar& operator=(const Cellar&) = default;
  // A cellar moved from is empty.
  Cellar(Cellar&& other) noexcept;
  Cellar& operator=(Cellar&& other) noexcept;

  std::span<const Bottle> bottles() const { return bottles_; }
  // The bottles' values may be changed in place; their events only through addEvent.
  std::span<Bottle> bottles() { return bottles_; }
  std::span<const Event> events() const { return events_; }
  std::span<Event> events() { return events_; }
  std::span<const Event> eventsOf(const Bottle& bottle) const {
    return {events_.data() + bottle.firstEvent, bottle.eventCount};
  }

  std::string_view text(TextSpan span) const {
    // The source's bytes come first, then the store's.
    if (span.offset < borrowable_) return {source_.view().data() + span.offset, span.size};
    return {store_.data() + (span.offset - borrowable_), span.size};
  }
  std::string_view text(const Bottle& bottle, TextField field) const {
    return text(bottle.texts[static_cast<size_t>(field)]);
  }

  // The bytes up to the first NUL as a text of the cellar: left where they
  // are when they lie in the source, copied into the store otherwise.
  TextSpan storeText(std::string_view bytes);
  // The same for bytes already known to hold no NUL; inline, since reading
  // a file calls it for every text.
  TextSpan storeNulFreeText(std::string_view bytes) {
    const char* source = source_.view().data();
    const std::less_equal<const char*> notAfter;
    if (notAfter(source, bytes.data()) && notAfter(bytes.data() + bytes.size(), source + borrowable_)) {
      return {static_cast<uint32_t>(bytes.data() - source), static_cast<uint32_t>(bytes.size())};
    }
    return copyText(bytes);
  }

  // Adds a new bottle (see Bottle) and returns it.
  Bottle& addBottle() {
    // Copied from a constant: cheaper than clearing the bytes one run at a time.
    static constexpr Bottle kNew{};
    return bottles_.emplace_back(kNew);
  }
  // Adds an event to the last bottle added.
  void addEvent(PackedDate date, TextSpan note);
  // Room for this many bottles and bytes of copied texts, so that reading
  // a file allocates once.
  void reserve(size_t bottleCount, size_t storeBytes);
  // Forgets the bottles, events and texts, and lets the source go.
  void clear();
  // Forgets the bottles, events and copied texts but keeps the source, and
  // the room made, for the bottles still to come.
  void clearBottles();
  // What grows with the bottles' content: the events and the copied texts.
  size_t grownBytes() const { return events_.size() * sizeof(Event) + store_.size(); }

 private:
  // Texts left in the source and texts copied share 32-bit offsets: the
  // first 2 GB of the source, then the store.
  static constexpr size_t kMaxBorrowed = size_t{1} << 31;

  TextSpan copyText(std::string_view bytes);

  std::vector<Bottle> bottles_;
  std::vector<Event> events_;
  SharedBytes source_;
  uint32_t borrowable_ = 0;  // the source's first bytes, up to kMaxBorrowed
  std::string store_;
};
