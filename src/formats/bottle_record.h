// The version-1 record of one bottle in the PDB file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/cellar.h"

// Record layout, big-endian, nothing between fields:
//   version(1)=1 quantity(1) vintage(2) appellation wineType capacity blend
//   region rating classification drinkFrom(2) drinkTo(2) producer
//   grapeVariety purchaseDate(2) purchasePlace price rack note
//   eventCount(1) then per event: date(2) note
// A text is its bytes and one NUL. The count byte is the number of events
// modulo 256; as many events follow as that byte read as signed, none when
// it is not positive. The fields follow the record order of kFields.
// A count byte above 127 is what no record of the handheld holds.
constexpr uint8_t kRecordVersion = 1;
// The largest record the handheld takes.
constexpr size_t kMaxRecordSize = 65535;

// The length of a record whose texts, event notes included, come to
// textBytes, with `events` events written: the fixed fields (version,
// quantity, the three years, the purchase date, the event count), a NUL
// after each text and a date before each event's note. 24 for an empty
// bottle.
constexpr size_t recordSize(size_t textBytes, size_t events) {
  constexpr size_t kFixedBytes = 1 + 1 + 2 + 2 + 2 + 2 + 1;
  return kFixedBytes + kTextFieldCount + textBytes + (2 + 1) * events;
}

// The length of the record that packBottle appends.
size_t packedSize(const Cellar& cellar, const Bottle& bottle);
// Appends the bottle's record to out.
void packBottle(const Cellar& cellar, const Bottle& bottle, std::string& out);

// Where in a record the purchase date (event < 0) or the date of the event
// of that index lies; npos when the record holds no such date.
size_t dateOffsetIn(std::string_view record, int32_t event);

// What reading a record found besides its bottle.
struct RecordReading {
  // The record ends inside a field or an announced event.
  bool cut = false;
  // The bytes after the bottle's fields and events, which are not read.
  size_t bytesAfter = 0;
  // The events that a count byte above 127 claims; 0 for any other.
  int32_t claimedEvents = 0;
};

// Adds the bottle of a record (whose first byte, the version, the caller has
// checked) to the cellar, its texts left in the cellar's source when the
// record lies there and copied into its store otherwise. Fields
// past the record's end keep a new bottle's values, a text that meets the
// end holds the bytes up to it, and events that the end cuts off entirely
// are not made up: the record is then cut. A record that ends right after
// its note (no count byte) is whole and has no event. After a count byte
// above 127, the events that are whole are read, at most 127.
RecordReading unpackBottle(std::string_view record, Cellar& cellar);
