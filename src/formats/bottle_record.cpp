// Packing and unpacking of one bottle's record.
#include "bottle_record.h"

#include "foundation/log.h"
#include "model/bottle.h"

namespace {

uint16_t bitsOf(int16_t value) { return static_cast<uint16_t>(value); }
int16_t signedOf(uint16_t value) { return static_cast<int16_t>(value); }

// How many events a count byte announces.
int32_t announcedEvents(uint8_t countByte) {
  const auto count = static_cast<int8_t>(countByte);
  return count > 0 ? count : 0;
}

}  // namespace

RecordBuffer& putByte(RecordBuffer& buffer, uint8_t value) {
  buffer.append(&value, 1);
  return buffer;
}

RecordBuffer& putWord(RecordBuffer& buffer, uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  buffer.append(bytes, 2);
  return buffer;
}

RecordBuffer& putDate(RecordBuffer& buffer, const PackedDate& date) {
  return putWord(buffer, date.bits());
}

RecordBuffer& putText(RecordBuffer& buffer, const TextString& text) {
  buffer.append(text.chars(), text.length() + 1);
  return buffer;
}

RecordBuffer& putEvent(RecordBuffer& buffer, const BottleEvent& event) {
  putDate(buffer, event.date);
  return putText(buffer, event.note);
}

RecordBuffer& putBottle(RecordBuffer& buffer, const Bottle& bottle) {
  putByte(buffer, kRecordVersion);
  putByte(buffer, static_cast<uint8_t>(bottle.quantity));
  putWord(buffer, bitsOf(bottle.vintage));
  for (const TextString* text : {&bottle.appellation, &bottle.wineType, &bottle.capacity,
                                 &bottle.blend, &bottle.region, &bottle.rating,
                                 &bottle.classification}) {
    putText(buffer, *text);
  }
  putWord(buffer, bitsOf(bottle.drinkFrom));
  putWord(buffer, bitsOf(bottle.drinkTo));
  putText(buffer, bottle.producer);
  putText(buffer, bottle.grapeVariety);
  putDate(buffer, bottle.purchaseDate);
  for (const TextString* text : {&bottle.purchasePlace, &bottle.price, &bottle.rack, &bottle.note}) {
    putText(buffer, *text);
  }
  const auto countByte = static_cast<uint8_t>(bottle.events.count() & 0xFF);
  putByte(buffer, countByte);
  const int32_t events = announcedEvents(countByte);
  for (int32_t i = 0; i < events; ++i) putEvent(buffer, *bottle.event(i));
  return buffer;
}

int32_t packedSize(const Bottle& bottle) {
  constexpr int32_t kFixedBytes = 1 + 1 + 2 + 2 + 2 + 2 + 1;
  constexpr int32_t kTexts = 13;
  int32_t size = kFixedBytes + kTexts;
  for (const TextString* text :
       {&bottle.appellation, &bottle.wineType, &bottle.capacity, &bottle.blend, &bottle.region,
        &bottle.rating, &bottle.classification, &bottle.producer, &bottle.grapeVariety,
        &bottle.purchasePlace, &bottle.price, &bottle.rack, &bottle.note}) {
    size += text->length();
  }
  const int32_t events = announcedEvents(static_cast<uint8_t>(bottle.events.count() & 0xFF));
  for (int32_t i = 0; i < events; ++i) size += 2 + bottle.event(i)->note.length() + 1;
  return size;
}

RecordBuffer& getByte(RecordBuffer& buffer, uint8_t& value) {
  buffer.readBytes(&value, 1);
  return buffer;
}

RecordBuffer& getWord(RecordBuffer& buffer, uint16_t& value) {
  uint8_t bytes[2];
  if (!buffer.readBytes(bytes, 2)) return buffer;
  value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
  return buffer;
}

RecordBuffer& getDate(RecordBuffer& buffer, PackedDate& date) {
  uint16_t bits = date.bits();
  getWord(buffer, bits);
  date.setBits(bits);
  return buffer;
}

RecordBuffer& getText(RecordBuffer& buffer, TextString& text) {
  buffer.readText(text);
  return buffer;
}

RecordBuffer& getEvent(RecordBuffer& buffer, BottleEvent& event) {
  getDate(buffer, event.date);
  return getText(buffer, event.note);
}

RecordBuffer& pack(const Bottle& bottle, RecordBuffer& buffer) {
  buffer.rewind();
  return putBottle(buffer, bottle);
}

bool checkRecordVersion(uint8_t version) {
  if (version == kRecordVersion) return true;
  logFormat("Invalid version (%d) loaded while waiting for (%d)", static_cast<int8_t>(version),
            kRecordVersion);
  return false;
}

bool unpack(Bottle& bottle, RecordBuffer& buffer) {
  buffer.rewind();
  uint8_t version = 0;
  getByte(buffer, version);
  if (!checkRecordVersion(version)) return false;

  uint8_t quantity = static_cast<uint8_t>(bottle.quantity);
  getByte(buffer, quantity);
  bottle.quantity = static_cast<int8_t>(quantity);
  uint16_t word = bitsOf(bottle.vintage);
  getWord(buffer, word);
  bottle.vintage = signedOf(word);
  for (TextString* text : {&bottle.appellation, &bottle.wineType, &bottle.capacity, &bottle.blend,
                           &bottle.region, &bottle.rating, &bottle.classification}) {
    getText(buffer, *text);
  }
  word = bitsOf(bottle.drinkFrom);
  getWord(buffer, word);
  bottle.drinkFrom = signedOf(word);
  word = bitsOf(bottle.drinkTo);
  getWord(buffer, word);
  bottle.drinkTo = signedOf(word);
  getText(buffer, bottle.producer);
  getText(buffer, bottle.grapeVariety);
  getDate(buffer, bottle.purchaseDate);
  for (TextString* text : {&bottle.purchasePlace, &bottle.price, &bottle.rack, &bottle.note}) {
    getText(buffer, *text);
  }
  // A record may end right after its last text: it then has no events.
  uint8_t countByte = 0;
  if (buffer.position() < buffer.blockSize()) getByte(buffer, countByte);
  const int32_t events = announcedEvents(countByte);
  for (int32_t i = 0; i < events; ++i) {
    auto* event = new BottleEvent;
    const bool inRecord = buffer.position() < buffer.blockSize();
    getEvent(buffer, *event);
    // Events announced but cut off with the record's end are not made up.
    if (!inRecord) {
      delete event;
      break;
    }
    bottle.events.add(event);
  }
  return true;
}
