// The version-1 record of one bottle in the PDB file, and the typed puts and gets that build it.
#pragma once

#include <cstdint>

#include "formats/record_buffer.h"

class Bottle;
class BottleEvent;
class PackedDate;
class TextString;

// Record layout, big-endian, nothing between fields:
//   version(1)=1 quantity(1) vintage(2) appellation wineType capacity blend
//   region rating classification drinkFrom(2) drinkTo(2) producer
//   grapeVariety purchaseDate(2) purchasePlace price rack note
//   eventCount(1) then per event: date(2) note
// A text is its bytes and one NUL. The count byte is the number of events
// modulo 256; as many events follow as that byte read as signed, none when
// it is not positive.
constexpr uint8_t kRecordVersion = 1;

RecordBuffer& putByte(RecordBuffer& buffer, uint8_t value);
RecordBuffer& putWord(RecordBuffer& buffer, uint16_t value);
RecordBuffer& putDate(RecordBuffer& buffer, const PackedDate& date);
RecordBuffer& putText(RecordBuffer& buffer, const TextString& text);
RecordBuffer& putEvent(RecordBuffer& buffer, const BottleEvent& event);
RecordBuffer& putBottle(RecordBuffer& buffer, const Bottle& bottle);

// Gets leave the destination as it was when too few bytes remain.
RecordBuffer& getByte(RecordBuffer& buffer, uint8_t& value);
RecordBuffer& getWord(RecordBuffer& buffer, uint16_t& value);
RecordBuffer& getDate(RecordBuffer& buffer, PackedDate& date);
RecordBuffer& getText(RecordBuffer& buffer, TextString& text);
RecordBuffer& getEvent(RecordBuffer& buffer, BottleEvent& event);

// The length of the record that pack writes, without writing it.
int32_t packedSize(const Bottle& bottle);
// Rewinds and writes the record; afterwards position() is its length.
// The bottle is not changed.
RecordBuffer& pack(const Bottle& bottle, RecordBuffer& buffer);
// Fills a freshly constructed bottle from the record in the buffer; false,
// and the bottle untouched, when the version is not 1. Afterwards the
// buffer's ranOut() tells that the record was cut short: a field did not
// fit in it (a record that ends right after its last text is whole).
bool unpack(Bottle& bottle, RecordBuffer& buffer);
// Logs "Invalid version (%d) loaded while waiting for (1)" unless version is 1.
bool checkRecordVersion(uint8_t version);
