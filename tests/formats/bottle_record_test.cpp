// Tests of the version-1 bottle record: its bytes, the event-count rule, the version test and short records.
#include "formats/bottle_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "captured_log.h"
#include "model/bottle.h"

namespace {

std::string hex(const uint8_t* bytes, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

std::string packedHex(const Bottle& bottle) {
  RecordBuffer buffer;
  pack(bottle, buffer);
  return hex(buffer.block(), static_cast<size_t>(buffer.position()));
}

std::string packedBytes(const Bottle& bottle) {
  RecordBuffer buffer;
  pack(bottle, buffer);
  return std::string(reinterpret_cast<const char*>(buffer.block()),
                     static_cast<size_t>(buffer.position()));
}

bool unpackBytes(Bottle& bottle, const std::string& record) {
  RecordBuffer buffer;
  auto block = std::make_unique<uint8_t[]>(record.size() + 1);
  std::memcpy(block.get(), record.data(), record.size());
  buffer.attach(std::move(block), static_cast<int32_t>(record.size()));
  return unpack(bottle, buffer);
}

// The bottle of the worked example: 32 bytes.
void makePauillac(Bottle& bottle) {
  bottle.quantity = 6;
  bottle.vintage = 1995;
  bottle.appellation.assign("Pauillac");
  bottle.drinkFrom = 2000;
  bottle.drinkTo = 2010;
}

// These two avoid "text" + std::string, in which GCC 12 at -O3 reports a false -Wrestrict.
std::string numberedNote(int32_t i) {
  std::string note = "n";
  note += std::to_string(i);
  return note;
}

std::string withVersionByte(std::string record, char version) {
  record[0] = version;
  return record;
}

const char kPauillacHex[] =
    "01 06 07 CB 50 61 75 69 6C 6C 61 63 00 00 00 00 00 00 00 07 D0 07 DA 00 00 00 00 00 00 00 00";

TEST(BottleRecord, WorkedExamples) {
  Bottle empty;
  empty.vintage = 0;
  EXPECT_EQ(packedHex(empty), "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

  Bottle pauillac;
  makePauillac(pauillac);
  EXPECT_EQ(packedHex(pauillac), std::string(kPauillacHex) + " 00");

  pauillac.appendEvent("\x4F\x75\x76\x65\x72\x74\x65");
  pauillac.event(0)->date.setBits(0xC6EE);
  EXPECT_EQ(packedHex(pauillac),
            std::string(kPauillacHex) + " 01 C6 EE 4F 75 76 65 72 74 65 00");
  EXPECT_EQ(packedBytes(pauillac).size(), 42u);
}

TEST(BottleRecord, PackedSizeIsTheLengthPackWrites) {
  Bottle bottle;
  makePauillac(bottle);
  bottle.note.assign("Cassis, c\xE8" "dre");
  bottle.rack.assign("A1");
  bottle.appendEvent("Ouverte");
  EXPECT_EQ(packedSize(bottle), static_cast<int32_t>(packedBytes(bottle).size()));
}

TEST(BottleRecord, NumbersAndTextsRoundTrip) {
  struct Case {
    int8_t quantity;
    int16_t year;
    uint16_t date;
    const char* text;
    const char* head;  // version, quantity and vintage bytes
  };
  const Case cases[] = {
      {-1, -1, 0xFFFF, "", "01 FF FF FF"},
      {-56, 2027, 0xC6EE, "C\xF4te R\xF4tie \x80\xFF", "01 C8 07 EB"},
      {127, 32767, 1, "\x01", "01 7F 7F FF"},
      {-128, -32768, 0x8000, "x", "01 80 80 00"},
  };
  for (const Case& c : cases) {
    Bottle bottle;
    bottle.quantity = c.quantity;
    bottle.vintage = c.year;
    bottle.drinkFrom = c.year;
    bottle.drinkTo = static_cast<int16_t>(-c.year);
    bottle.purchaseDate.setBits(c.date);
    for (TextString* text : {&bottle.appellation, &bottle.wineType, &bottle.capacity, &bottle.blend,
                             &bottle.region, &bottle.rating, &bottle.classification,
                             &bottle.producer, &bottle.grapeVariety, &bottle.purchasePlace,
                             &bottle.price, &bottle.rack, &bottle.note}) {
      text->assign(c.text);
    }
    bottle.note.append("!");
    EXPECT_EQ(packedHex(bottle).substr(0, 11), c.head) << c.text;

    Bottle back;
    ASSERT_TRUE(unpackBytes(back, packedBytes(bottle)));
    EXPECT_EQ(back.quantity, c.quantity);
    EXPECT_EQ(back.vintage, c.year);
    EXPECT_EQ(back.drinkFrom, c.year);
    EXPECT_EQ(back.drinkTo, static_cast<int16_t>(-c.year));
    EXPECT_EQ(back.purchaseDate.bits(), c.date);
    EXPECT_EQ(back.appellation.str(), c.text);
    EXPECT_EQ(back.classification.str(), c.text);
    EXPECT_EQ(back.grapeVariety.str(), c.text);
    EXPECT_EQ(back.rack.str(), c.text);
    EXPECT_EQ(back.note.str(), std::string(c.text) + "!");
    EXPECT_EQ(back.events.count(), 0);
  }
}

// Each text gets its own value so that a field out of place shows.
TEST(BottleRecord, FieldOrderOnDisk) {
  Bottle bottle;
  bottle.vintage = 0;
  const char* names[] = {"ap", "wt", "ca", "bl", "re", "ra", "cl", "pr", "gv", "pp", "pc", "rk", "no"};
  TextString* texts[] = {&bottle.appellation, &bottle.wineType, &bottle.capacity, &bottle.blend,
                         &bottle.region, &bottle.rating, &bottle.classification, &bottle.producer,
                         &bottle.grapeVariety, &bottle.purchasePlace, &bottle.price, &bottle.rack,
                         &bottle.note};
  for (size_t i = 0; i < std::size(texts); ++i) texts[i]->assign(names[i]);
  bottle.drinkFrom = 0x0102;
  bottle.drinkTo = 0x0304;
  bottle.purchaseDate.setBits(0x0506);
  const std::string expected = std::string("\x01\x00\x00\x00", 4) + "ap" + '\0' + "wt" + '\0' +
                               "ca" + '\0' + "bl" + '\0' + "re" + '\0' + "ra" + '\0' + "cl" +
                               '\0' + "\x01\x02\x03\x04" + "pr" + '\0' + "gv" + '\0' +
                               "\x05\x06" + "pp" + '\0' + "pc" + '\0' + "rk" + '\0' + "no" +
                               '\0' + '\0';
  EXPECT_EQ(packedBytes(bottle), expected);
}

TEST(BottleRecord, EventCountRule) {
  struct Case {
    int32_t events;
    uint8_t countByte;
    int32_t stored;
  };
  const Case cases[] = {{0, 0x00, 0},   {1, 0x01, 1},   {127, 0x7F, 127}, {128, 0x80, 0},
                        {255, 0xFF, 0}, {256, 0x00, 0}, {300, 0x2C, 44}};
  for (const Case& c : cases) {
    Bottle bottle;
    for (int32_t i = 0; i < c.events; ++i) {
      bottle.appendEvent(numberedNote(i).c_str());
      bottle.event(i)->date.setBits(static_cast<uint16_t>(0x8000 + i));
    }
    const std::string record = packedBytes(bottle);
    size_t eventBytes = 0;
    for (int32_t i = 0; i < c.stored; ++i) eventBytes += 3 + std::to_string(i).size() + 1;
    ASSERT_EQ(record.size(), 24 + eventBytes) << c.events << " events";
    EXPECT_EQ(packedSize(bottle), static_cast<int32_t>(record.size())) << c.events << " events";
    EXPECT_EQ(static_cast<uint8_t>(record[23]), c.countByte) << c.events << " events";

    Bottle back;
    ASSERT_TRUE(unpackBytes(back, record));
    ASSERT_EQ(back.events.count(), c.stored) << c.events << " events";
    for (int32_t i = 0; i < c.stored; ++i) {
      EXPECT_EQ(back.event(i)->note.str(), numberedNote(i));
      EXPECT_EQ(back.event(i)->date.bits(), 0x8000 + i);
    }
  }
}

TEST(BottleRecord, CountByteAbove127ReadsNoEvents) {
  Bottle bottle;
  bottle.appendEvent("kept out");
  std::string record = packedBytes(bottle);
  for (const int countByte : {0x80, 0xC1, 0xFF}) {
    record[23] = static_cast<char>(countByte);
    Bottle back;
    ASSERT_TRUE(unpackBytes(back, record));
    EXPECT_EQ(back.events.count(), 0) << countByte;
  }
}

TEST(BottleRecord, PackingTwiceLeavesTheBottleAsItWas) {
  Bottle bottle;
  makePauillac(bottle);
  bottle.purchaseDate.setBits(0xC6EE);
  bottle.appendEvent("a");
  bottle.event(0)->date.setBits(0x1234);
  RecordBuffer buffer;
  const std::string first = packedBytes(bottle);
  pack(bottle, buffer);
  pack(bottle, buffer);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block()),
                        static_cast<size_t>(buffer.position())),
            first);
  EXPECT_EQ(bottle.purchaseDate.bits(), 0xC6EE);
  EXPECT_EQ(bottle.event(0)->date.bits(), 0x1234);
  EXPECT_EQ(bottle.events.count(), 1);
  EXPECT_NE(first.find("\xC6\xEE"), std::string::npos);
}

TEST(BottleRecord, OtherVersionsAreRefused) {
  struct Case {
    std::string record;
    const char* message;
  };
  Bottle pauillac;
  makePauillac(pauillac);
  const std::string good = packedBytes(pauillac);
  const Case cases[] = {
      {withVersionByte(good, '\x02'), "Invalid version (2) loaded while waiting for (1)"},
      {withVersionByte(good, '\xFF'), "Invalid version (-1) loaded while waiting for (1)"},
      {withVersionByte(good, '\0'), "Invalid version (0) loaded while waiting for (1)"},
      {"", "Invalid version (0) loaded while waiting for (1)"},
  };
  for (const Case& c : cases) {
    CapturedLog log;
    Bottle bottle;
    EXPECT_FALSE(unpackBytes(bottle, c.record)) << c.message;
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.message});
    EXPECT_EQ(bottle.quantity, 0);
    EXPECT_EQ(bottle.vintage, Bottle::kNoYear);
    EXPECT_TRUE(bottle.appellation.empty());
  }

  CapturedLog log;
  EXPECT_TRUE(checkRecordVersion(1));
  EXPECT_FALSE(checkRecordVersion(0x81));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Invalid version (-127) loaded while waiting for (1)"});
}

// A cut record: fixed-width fields that no longer fit keep their value and
// leave the cursor, so a following text takes the bytes left over.
TEST(BottleRecord, TruncatedRecordsKeepFields) {
  Bottle pauillac;
  makePauillac(pauillac);
  pauillac.appendEvent("e");
  pauillac.event(0)->date.setBits(0xABCD);
  const std::string full = packedBytes(pauillac);
  struct Case {
    size_t length;
    int8_t quantity;
    int16_t vintage;
    const char* appellation;
    int16_t drinkFrom;
    int16_t drinkTo;
    const char* producer;
    uint16_t purchaseDate;
    int32_t events;
  };
  const Case cases[] = {
      {1, 99, 1234, "", 11, 22, "", 0x4321, 0},
      {3, 6, 1234, "\x07", 11, 22, "", 0x4321, 0},
      {12, 6, 1995, "Pauillac", 11, 22, "", 0x4321, 0},
      {22, 6, 1995, "Pauillac", 2000, 22, "\x07", 0x4321, 0},
      {26, 6, 1995, "Pauillac", 2000, 2010, "", 0x4321, 0},
      {31, 6, 1995, "Pauillac", 2000, 2010, "", 0, 0},
      {33, 6, 1995, "Pauillac", 2000, 2010, "", 0, 1},
  };
  for (const Case& c : cases) {
    Bottle bottle;
    bottle.quantity = 99;
    bottle.vintage = 1234;
    bottle.drinkFrom = 11;
    bottle.drinkTo = 22;
    bottle.producer.assign("old");
    bottle.purchaseDate.setBits(0x4321);
    CapturedLog log;
    ASSERT_TRUE(unpackBytes(bottle, full.substr(0, c.length))) << c.length;
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(bottle.quantity, c.quantity) << c.length;
    EXPECT_EQ(bottle.vintage, c.vintage) << c.length;
    EXPECT_EQ(bottle.appellation.str(), c.appellation) << c.length;
    EXPECT_EQ(bottle.drinkFrom, c.drinkFrom) << c.length;
    EXPECT_EQ(bottle.drinkTo, c.drinkTo) << c.length;
    EXPECT_EQ(bottle.producer.str(), c.producer) << c.length;
    EXPECT_EQ(bottle.purchaseDate.bits(), c.purchaseDate) << c.length;
    ASSERT_EQ(bottle.events.count(), c.events) << c.length;
    if (c.events > 0) {
      EXPECT_EQ(bottle.event(0)->date.bits(), 0) << "the date bytes were cut";
      EXPECT_EQ(bottle.event(0)->note.str(), "\xAB") << c.length;
    }
  }
}

// Only a record that ends right after its last text may lack the rest.
TEST(BottleRecord, RanOutTellsACutRecord) {
  Bottle pauillac;
  makePauillac(pauillac);
  const size_t withoutEvents = packedBytes(pauillac).size();
  pauillac.appendEvent("e");
  const std::string full = packedBytes(pauillac);
  RecordBuffer buffer;
  for (size_t length = 1; length <= full.size(); ++length) {
    auto block = std::make_unique<uint8_t[]>(length);
    std::memcpy(block.get(), full.data(), length);
    buffer.attach(std::move(block), static_cast<int32_t>(length));
    Bottle bottle;
    ASSERT_TRUE(unpack(bottle, buffer)) << length;
    const bool whole = length == full.size() || length == withoutEvents - 1;
    EXPECT_EQ(buffer.ranOut(), !whole) << length;
  }
}

TEST(BottleRecord, TextWithoutNulRunsToTheEnd) {
  Bottle bottle;
  ASSERT_TRUE(unpackBytes(bottle, std::string("\x01\x02\x00\x03" "Haut-M\xE9" "doc", 14)));
  EXPECT_EQ(bottle.appellation.str(), "Haut-M\xE9" "doc");
  EXPECT_TRUE(bottle.wineType.empty());
  EXPECT_TRUE(bottle.note.empty());
  EXPECT_EQ(bottle.drinkFrom, 0);
}

TEST(BottleRecord, UnpackAddsToExistingEvents) {
  Bottle source;
  source.appendEvent("new");
  Bottle bottle;
  bottle.appendEvent("old");
  ASSERT_TRUE(unpackBytes(bottle, packedBytes(source)));
  ASSERT_EQ(bottle.events.count(), 2);
  EXPECT_EQ(bottle.event(0)->note.str(), "old");
  EXPECT_EQ(bottle.event(1)->note.str(), "new");
}

}  // namespace
