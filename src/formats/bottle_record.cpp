// Packing and unpacking of one bottle's record, field by field in the order of kFields.
#include "bottle_record.h"

#include <cstring>
#include <utility>

#include "foundation/byte_order.h"
#include "foundation/word_scan.h"
#include "model/fields.h"

namespace {

// How many events a count byte announces.
uint32_t announcedEvents(uint8_t countByte) {
  const auto count = static_cast<int8_t>(countByte);
  return count > 0 ? static_cast<uint32_t>(count) : 0;
}

uint32_t eventsWritten(const Bottle& bottle) {
  return announcedEvents(static_cast<uint8_t>(bottle.eventCount & 0xFF));
}

// Reads strictly in field order; a read past the end leaves its destination
// as it was and marks the record cut.
class RecordReader {
 public:
  explicit RecordReader(std::string_view record) : record_(record) {}

  bool atEnd() const { return position_ >= record_.size(); }
  bool cut() const { return cut_; }
  size_t left() const { return record_.size() - position_; }

  void byte(uint8_t& value) {
    if (position_ + 1 > record_.size()) {
      cut_ = true;
      return;
    }
    value = static_cast<uint8_t>(record_[position_++]);
  }
  void word(uint16_t& value) {
    if (position_ + 2 > record_.size()) {
      // The byte left over stays for the field that follows.
      cut_ = true;
      return;
    }
    value = byte_order::loadBigEndian16(record_.data() + position_);
    position_ += 2;
  }
  // An event when the record holds all of it, its note's NUL included;
  // false, reading nothing, otherwise.
  bool wholeEvent(uint16_t& bits, std::string_view& note) {
    if (left() < 3) return false;
    const std::string_view rest = record_.substr(position_ + 2);
    const void* nul = std::memchr(rest.data(), '\0', rest.size());
    if (nul == nullptr) return false;
    bits = byte_order::loadBigEndian16(record_.data() + position_);
    note = rest.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - rest.data()));
    position_ += 2 + note.size() + 1;
    return true;
  }
  // The bytes up to the next NUL, or up to the end when none follows.
  std::string_view text() {
    if (atEnd()) {
      cut_ = true;
      return {};
    }
    const std::string_view rest = record_.substr(position_);
    const void* nul = std::memchr(rest.data(), '\0', rest.size());
    if (nul == nullptr) {
      cut_ = true;
      position_ = record_.size();
      return rest;
    }
    const auto n = static_cast<size_t>(static_cast<const char*>(nul) - rest.data());
    position_ += n + 1;
    return rest.substr(0, n);
  }

  size_t position() const { return position_; }

 private:
  std::string_view record_;
  size_t position_ = 0;
  bool cut_ = false;
};

}  // namespace

size_t packedSize(const Cellar& cellar, const Bottle& bottle) {
  size_t textBytes = 0;
  for (const TextSpan& text : bottle.texts) textBytes += text.size;
  const std::span<const Event> events = cellar.eventsOf(bottle);
  const uint32_t written = eventsWritten(bottle);
  for (uint32_t i = 0; i < written; ++i) textBytes += events[i].note.size;
  return recordSize(textBytes, written);
}

void packBottle(const Cellar& cellar, const Bottle& bottle, std::string& out) {
  // Made in place: the room is zeroed, which also writes each text's NUL.
  const size_t at = out.size();
  out.resize(at + packedSize(cellar, bottle));
  char* p = out.data() + at;
  const auto word = [&p](uint16_t value) {
    byte_order::storeBigEndian16(p, value);
    p += 2;
  };
  const auto text = [&p](std::string_view value) {
    word_scan::copy(p, value.data(), value.size());
    p += value.size() + 1;
  };
  *p++ = static_cast<char>(kRecordVersion);
  for (const Field& field : kFields) {
    switch (field.kind) {
      case FieldKind::Quantity: *p++ = static_cast<char>(bottle.quantity); break;
      case FieldKind::Year: word(static_cast<uint16_t>(bottle.*field.year)); break;
      case FieldKind::Date: word(bottle.purchaseDate.bits()); break;
      case FieldKind::Text: text(cellar.text(bottle, field.text)); break;
    }
  }
  *p++ = static_cast<char>(bottle.eventCount & 0xFF);
  const std::span<const Event> events = cellar.eventsOf(bottle);
  const uint32_t written = eventsWritten(bottle);
  for (uint32_t i = 0; i < written; ++i) {
    word(events[i].date.bits());
    text(cellar.text(events[i].note));
  }
}

size_t dateOffsetIn(std::string_view record, int32_t event) {
  RecordReader in(record);
  uint8_t byte = 0;
  uint16_t word = 0;
  in.byte(byte);
  size_t purchaseDate = std::string_view::npos;
  for (const Field& field : kFields) {
    switch (field.kind) {
      case FieldKind::Quantity: in.byte(byte); break;
      case FieldKind::Year: in.word(word); break;
      case FieldKind::Date:
        purchaseDate = in.position();
        in.word(word);
        break;
      case FieldKind::Text: in.text(); break;
    }
  }
  if (in.cut()) return std::string_view::npos;
  if (event < 0) return purchaseDate;
  in.byte(byte);
  for (int32_t i = 0; i < event; ++i) {
    in.word(word);
    in.text();
  }
  if (in.cut() || in.left() < 2) return std::string_view::npos;
  return in.position();
}

RecordReading unpackBottle(std::string_view record, Cellar& cellar) {
  RecordReader in(record);
  uint8_t version = 0;
  in.byte(version);
  Bottle& bottle = cellar.addBottle();
  for (const Field& field : kFields) {
    switch (field.kind) {
      case FieldKind::Quantity: {
        auto value = static_cast<uint8_t>(bottle.quantity);
        in.byte(value);
        bottle.quantity = static_cast<int8_t>(value);
        break;
      }
      case FieldKind::Year: {
        auto value = static_cast<uint16_t>(bottle.*field.year);
        in.word(value);
        bottle.*field.year = static_cast<int16_t>(value);
        break;
      }
      case FieldKind::Date: {
        uint16_t bits = bottle.purchaseDate.bits();
        in.word(bits);
        bottle.purchaseDate.setBits(bits);
        break;
      }
      case FieldKind::Text:
        bottle.texts[static_cast<size_t>(field.text)] = cellar.storeNulFreeText(in.text());
        break;
    }
  }
  // A record may end right after its last text: it then has no events.
  uint8_t countByte = 0;
  if (!in.atEnd()) in.byte(countByte);
  RecordReading reading;
  if (countByte > 127) {
    // A damaged count: the notes that follow whole are all there is to go by.
    reading.claimedEvents = countByte;
    uint16_t bits = 0;
    std::string_view note;
    for (uint32_t i = 0; i < 127 && in.wholeEvent(bits, note); ++i) {
      cellar.addEvent(PackedDate(bits), cellar.storeNulFreeText(note));
    }
  } else {
    const uint32_t events = announcedEvents(countByte);
    for (uint32_t i = 0; i < events && !in.atEnd(); ++i) {
      uint16_t bits = 0;
      in.word(bits);
      const std::string_view note = in.text();
      cellar.addEvent(PackedDate(bits), cellar.storeNulFreeText(note));
    }
    // Events announced but cut off with the record's end are not made up.
    reading.cut = in.cut() || cellar.bottles().back().eventCount < events;
  }
  reading.cut = reading.cut || in.cut();
  if (!reading.cut) reading.bytesAfter = in.left();
  return reading;
}
