// Tests of the version-1 bottle record: its bytes, the event-count rule and cut records.
#include "formats/bottle_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/cellar.h"

namespace {

// Two uppercase digits a byte with a space between bytes and none at the end, so n bytes give 3n -
// 1 characters.
std::string hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    // Without the cast a byte from 0x80 up could be a negative char, and the shift below would
    // index before the digits.
    const auto byte = static_cast<uint8_t>(bytes[i]);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Packs into an empty string, so offsets in the result are offsets in the record.
std::string packedBytes(const Cellar& cellar, const Bottle& bottle) {
  std::string out;
  packBottle(cellar, bottle, out);
  return out;
}

std::string packedHex(const Cellar& cellar, const Bottle& bottle) {
  return hex(packedBytes(cellar, bottle));
}

// The cellar holds the characters and the bottle only what storeText returns, so both must belong
// together. A second call for the same field replaces the first value.
void setText(Cellar& cellar, Bottle& bottle, TextField field, std::string_view text) {
  bottle.texts[static_cast<size_t>(field)] = cellar.storeText(text);
}

std::string textOf(const Cellar& cellar, const Bottle& bottle, TextField field) {
  return std::string(cellar.text(bottle, field));
}

std::vector<std::string> notesOf(const Cellar& cellar, const Bottle& bottle) {
  std::vector<std::string> notes;
  // Copies each note into a string of its own, so the list can be compared with plain strings.
  for (const Event& event : cellar.eventsOf(bottle)) notes.emplace_back(cellar.text(event.note));
  return notes;
}

// The bottle of the worked example, added to the cellar: 32 bytes.
Bottle& addPauillac(Cellar& cellar) {
  // Later calls of addEvent without another addBottle give their events to this bottle.
  Bottle& bottle = cellar.addBottle();
  bottle.quantity = 6;
  bottle.vintage = 1995;
  setText(cellar, bottle, TextField::Appellation, "Pauillac");
  bottle.drinkFrom = 2000;
  bottle.drinkTo = 2010;
  return bottle;
}

// This one avoids "text" + std::string, in which GCC 12 at -O3 reports a false -Wrestrict.
std::string numberedNote(int32_t i) {
  std::string note = "n";
  note += std::to_string(i);
  return note;
}

// 31 bytes, up to the NUL of the last text; the tests append the event count. The head is 01,
// quantity 06 and vintage 07 CB, which is 7 * 256 + 203 = 1995. Numbers of two bytes have the high
// byte first.
const char kPauillacHex[] =
    "01 06 07 CB 50 61 75 69 6C 6C 61 63 00 00 00 00 00 00 00 07 D0 07 DA 00 00 00 00 00 00 00 00";

TEST(BottleRecord, WorkedExamples) {
  Cellar cellar;
  Bottle& empty = cellar.addBottle();
  // A new bottle's vintage is 1900, not 0, so it is cleared here to get zeros after the version
  // byte.
  empty.vintage = 0;
  EXPECT_EQ(packedHex(cellar, empty),
            "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

  const Bottle& pauillac = addPauillac(cellar);
  EXPECT_EQ(packedHex(cellar, pauillac), std::string(kPauillacHex) + " 00");

  // The event goes to the bottle added last, which is why the empty one is packed before this
  // bottle is added.
  cellar.addEvent(PackedDate(0xC6EE), cellar.storeText("\x4F\x75\x76\x65\x72\x74\x65"));
  EXPECT_EQ(packedHex(cellar, pauillac),
            std::string(kPauillacHex) + " 01 C6 EE 4F 75 76 65 72 74 65 00");
  // 32 bytes without events, then 2 for the date, 7 for the note and 1 for its NUL.
  EXPECT_EQ(packedBytes(cellar, pauillac).size(), 42u);
}

// The size is computed apart from the packing, so the two can drift; texts of several lengths and
// an event are in the sum.
TEST(BottleRecord, PackedSizeIsTheLengthPackWrites) {
  Cellar cellar;
  Bottle& bottle = addPauillac(cellar);
  setText(cellar, bottle, TextField::Note, "Cassis, c\xE8" "dre");
  setText(cellar, bottle, TextField::Rack, "A1");
  cellar.addEvent(PackedDate(), cellar.storeText("Ouverte"));
  EXPECT_EQ(packedSize(cellar, bottle), packedBytes(cellar, bottle).size());
}

TEST(BottleRecord, NumbersAndTextsRoundTrip) {
  struct Case {
    int8_t quantity;
    int16_t year;
    uint16_t date;
    const char* text;
    const char* head;  // version, quantity and vintage bytes
  };
  // The edges of the signed types and bytes above 0x7F: quantity -56 is stored as C8 and 2027 as
  // 07 EB. A text can't hold a NUL, which ends it.
  const Case cases[] = {
      {-1, -1, 0xFFFF, "", "01 FF FF FF"},
      {-56, 2027, 0xC6EE, "C\xF4te R\xF4tie \x80\xFF", "01 C8 07 EB"},
      {127, 32767, 1, "\x01", "01 7F 7F FF"},
      {-128, -32768, 0x8000, "x", "01 80 80 00"},
  };
  for (const Case& c : cases) {
    Cellar cellar;
    Bottle& bottle = cellar.addBottle();
    bottle.quantity = c.quantity;
    bottle.vintage = c.year;
    bottle.drinkFrom = c.year;
    // The opposite sign tells the two years apart. For -32768 the cast gives -32768 again, as
    // 32768 does not fit.
    bottle.drinkTo = static_cast<int16_t>(-c.year);
    bottle.purchaseDate.setBits(c.date);
    for (TextField field : kTextFields) setText(cellar, bottle, field, c.text);
    // Set after the loop, so that the last text differs from the others and a reading that stops
    // early or slips shows.
    setText(cellar, bottle, TextField::Note, std::string(c.text) + "!");
    const std::string record = packedBytes(cellar, bottle);
    // Four bytes in hex take 4 * 2 digits and 3 spaces, 11 characters.
    EXPECT_EQ(hex(record).substr(0, 11), c.head) << c.text;

    Cellar read;
    ASSERT_FALSE(unpackBottle(record, read).cut);
    ASSERT_EQ(read.bottles().size(), 1u);
    const Bottle& back = read.bottles()[0];
    EXPECT_EQ(back.quantity, c.quantity);
    EXPECT_EQ(back.vintage, c.year);
    EXPECT_EQ(back.drinkFrom, c.year);
    EXPECT_EQ(back.drinkTo, static_cast<int16_t>(-c.year));
    EXPECT_EQ(back.purchaseDate.bits(), c.date);
    EXPECT_EQ(textOf(read, back, TextField::Appellation), c.text);
    EXPECT_EQ(textOf(read, back, TextField::Classification), c.text);
    EXPECT_EQ(textOf(read, back, TextField::GrapeVariety), c.text);
    EXPECT_EQ(textOf(read, back, TextField::Rack), c.text);
    EXPECT_EQ(textOf(read, back, TextField::Note), std::string(c.text) + "!");
    EXPECT_TRUE(read.eventsOf(back).empty());
  }
}

// Each text gets its own value so that a field out of place shows.
TEST(BottleRecord, FieldOrderOnDisk) {
  Cellar cellar;
  Bottle& bottle = cellar.addBottle();
  bottle.vintage = 0;
  // In the order of kTextFields, which the loop below pairs with these names by index; a field
  // added there needs a name here.
  const char* names[] = {"ap", "wt", "ca", "bl", "re", "ra", "cl", "pr", "gv", "pp", "pc", "rk", "no"};
  for (size_t i = 0; i < std::size(kTextFields); ++i) setText(cellar, bottle, kTextFields[i], names[i]);
  bottle.drinkFrom = 0x0102;
  bottle.drinkTo = 0x0304;
  bottle.purchaseDate.setBits(0x0506);
  // The length 4 keeps the zero bytes, at which a plain literal would end. The years stand between
  // the seventh and eighth texts, the purchase date after the ninth. Of the two NULs at the end,
  // the first closes the last text and the second is the count of no events.
  const std::string expected = std::string("\x01\x00\x00\x00", 4) + "ap" + '\0' + "wt" + '\0' +
                               "ca" + '\0' + "bl" + '\0' + "re" + '\0' + "ra" + '\0' + "cl" +
                               '\0' + "\x01\x02\x03\x04" + "pr" + '\0' + "gv" + '\0' +
                               "\x05\x06" + "pp" + '\0' + "pc" + '\0' + "rk" + '\0' + "no" +
                               '\0' + '\0';
  EXPECT_EQ(packedBytes(cellar, bottle), expected);

  Cellar read;
  ASSERT_FALSE(unpackBottle(expected, read).cut);
  for (size_t i = 0; i < std::size(kTextFields); ++i) {
    EXPECT_EQ(textOf(read, read.bottles()[0], kTextFields[i]), names[i]);
  }
}

TEST(BottleRecord, EventCountRule) {
  struct Case {
    int32_t events;
    uint8_t countByte;
    int32_t stored;
  };
  // The byte is the low 8 bits of the number of events, and it also decides how many are written:
  // up to 127 that many, above it none. So 300 is 0x12C, the byte is 2C and 44 events are stored,
  // while 128 gives 80 and stores none.
  const Case cases[] = {{0, 0x00, 0},   {1, 0x01, 1},   {127, 0x7F, 127}, {128, 0x80, 0},
                        {255, 0xFF, 0}, {256, 0x00, 0}, {300, 0x2C, 44}};
  for (const Case& c : cases) {
    Cellar cellar;
    const Bottle& bottle = cellar.addBottle();
    for (int32_t i = 0; i < c.events; ++i) {
      // Each event has a date and a note of its own, so the stored ones are seen to be the first
      // ones, in order.
      cellar.addEvent(PackedDate(static_cast<uint16_t>(0x8000 + i)),
                      cellar.storeText(numberedNote(i)));
    }
    const std::string record = packedBytes(cellar, bottle);
    size_t eventBytes = 0;
    // An event takes 2 bytes of date, the "n", its digits and a NUL: 5 bytes for event 9, 6 for
    // event 10.
    for (int32_t i = 0; i < c.stored; ++i) eventBytes += 3 + std::to_string(i).size() + 1;
    // 24 is the size of a bottle with empty texts: 4 bytes of head, 13 NULs, two years and a date
    // of 2 bytes each, and the count. The count is therefore at offset 23.
    ASSERT_EQ(record.size(), 24 + eventBytes) << c.events << " events";
    EXPECT_EQ(packedSize(cellar, bottle), record.size()) << c.events << " events";
    EXPECT_EQ(static_cast<uint8_t>(record[23]), c.countByte) << c.events << " events";

    Cellar read;
    ASSERT_FALSE(unpackBottle(record, read).cut);
    const auto events = read.eventsOf(read.bottles()[0]);
    ASSERT_EQ(events.size(), static_cast<size_t>(c.stored)) << c.events << " events";
    for (int32_t i = 0; i < c.stored; ++i) {
      EXPECT_EQ(read.text(events[static_cast<size_t>(i)].note), numberedNote(i));
      EXPECT_EQ(events[static_cast<size_t>(i)].date.bits(), 0x8000 + i);
    }
  }
}

// No record holds a count byte above 127: the notes that follow whole are
// kept, at most 127, and what is left is told as bytes after the bottle.
TEST(BottleRecord, CountByteAbove127KeepsTheWholeNotes) {
  struct Case {
    int32_t notes;    // in the record
    size_t cut;       // bytes taken off its end
    int countByte;
    int32_t kept;
    size_t after;
  };
  // An event here takes 5 bytes: date, "n", one digit, NUL. With 1 byte cut, the second event
  // leaves 4 bytes that are no whole note; with 3 cut, its 2 date bytes remain. Of 130 events 127
  // are kept, and the other 3 leave 15 bytes.
  const Case cases[] = {
      {2, 0, 0x80, 2, 0}, {2, 0, 0xC1, 2, 0},  {2, 0, 0xFF, 2, 0},
      {0, 0, 0x80, 0, 0}, {2, 1, 0x80, 1, 4},  // the second note's NUL cut off
      {2, 3, 0x80, 1, 2},  // its date alone
      {130, 0, 0x82, 127, 3 * 5},
  };
  for (const Case& c : cases) {
    Cellar cellar;
    const Bottle& bottle = cellar.addBottle();
    for (int32_t i = 0; i < c.notes; ++i) {
      cellar.addEvent(PackedDate(static_cast<uint16_t>(i + 1)), cellar.storeText("n" + std::to_string(i % 10)));
    }
    // More than 127 events are not written: they are appended by hand.
    std::string record = packedBytes(cellar, bottle);
    if (c.notes > 127) {
      for (int32_t i = 0; i < c.notes; ++i) {
        // Same 5 bytes as packBottle writes: the high date byte 0, the low byte i + 1, which fits
        // up to 255, then the note. The remainder by 10 keeps the note at one digit.
        record += std::string{'\0', static_cast<char>(i + 1), 'n'} + std::to_string(i % 10) + '\0';
      }
    }
    // Must follow the appending above: the count is replaced in a finished record, whose empty
    // texts put it at offset 23.
    record[23] = static_cast<char>(c.countByte);
    record.resize(record.size() - c.cut);
    Cellar read;
    const RecordReading reading = unpackBottle(record, read);
    const std::string label = std::to_string(c.notes) + " notes, " + std::to_string(c.cut) + " cut, byte " +
                              std::to_string(c.countByte);
    // Notes that end early are not told as a cut when the count is above 127; the leftover bytes
    // are told instead.
    EXPECT_FALSE(reading.cut) << label;
    EXPECT_EQ(reading.claimedEvents, c.countByte) << label;
    EXPECT_EQ(reading.bytesAfter, c.after) << label;
    const auto events = read.eventsOf(read.bottles()[0]);
    ASSERT_EQ(events.size(), static_cast<size_t>(c.kept)) << label;
    for (int32_t i = 0; i < c.kept; ++i) {
      EXPECT_EQ(events[static_cast<size_t>(i)].date.bits(), i + 1) << label;
      EXPECT_EQ(read.text(events[static_cast<size_t>(i)].note), "n" + std::to_string(i % 10)) << label;
    }
  }
}

// A record that goes on after its bottle's fields and events: the bytes
// left are counted, whatever they hold; a whole record tells none.
TEST(BottleRecord, BytesAfterTheBottleAreCounted) {
  Cellar cellar;
  const Bottle& pauillac = addPauillac(cellar);
  cellar.addEvent(PackedDate(0xABCD), cellar.storeText("e"));
  const std::string whole = packedBytes(cellar, pauillac);
  // The last one is a second whole record: even that is counted as bytes and gives no second
  // bottle.
  for (const std::string& extra : {std::string(), std::string(1, '\0'), std::string("xyz"), whole}) {
    Cellar read;
    const RecordReading reading = unpackBottle(whole + extra, read);
    EXPECT_FALSE(reading.cut) << extra.size();
    EXPECT_EQ(reading.bytesAfter, extra.size());
    // Stays 0 although the record holds one event: a count byte of up to 127 is not told here.
    EXPECT_EQ(reading.claimedEvents, 0);
    EXPECT_EQ(notesOf(read, read.bottles()[0]), std::vector<std::string>{"e"}) << extra.size();
  }
  // A cut record has nothing after its bottle.
  Cellar read;
  // 12 bytes are the head and the 8 letters of "Pauillac" without their NUL.
  const RecordReading cut = unpackBottle(whole.substr(0, 12), read);
  EXPECT_TRUE(cut.cut);
  EXPECT_EQ(cut.bytesAfter, 0u);
}

// The records of a file are packed one after the other into one buffer.
TEST(BottleRecord, PackingAppendsToWhatIsThere) {
  Cellar cellar;
  Bottle& bottle = addPauillac(cellar);
  bottle.purchaseDate.setBits(0xC6EE);
  cellar.addEvent(PackedDate(0x1234), cellar.storeText("a"));
  const std::string first = packedBytes(cellar, bottle);
  std::string out = "before";
  packBottle(cellar, bottle, out);
  packBottle(cellar, bottle, out);
  // What the buffer held stays, and nothing is put between two records.
  EXPECT_EQ(out, "before" + first + first);
  EXPECT_NE(first.find("\xC6\xEE"), std::string::npos);
  EXPECT_NE(first.find("\x12\x34"), std::string::npos);
}

// A cut record: fixed-width fields that no longer fit keep a new bottle's
// value and leave the cursor, so a following text takes the bytes left over.
TEST(BottleRecord, TruncatedRecordsKeepFields) {
  Cellar cellar;
  const Bottle& pauillac = addPauillac(cellar);
  cellar.addEvent(PackedDate(0xABCD), cellar.storeText("e"));
  // 36 bytes: 31 up to the last text, the count, and an event of 4.
  const std::string full = packedBytes(cellar, pauillac);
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
  // With 3 bytes, one is left for the vintage: it stays 1900 and the next text takes the 07. With
  // 22, the 07 of 2010 goes to the producer in the same way. With 33, the count 1 is there but
  // just one byte of the event: the date stays 0 and the note is the AB.
  const Case cases[] = {
      {1, 0, 1900, "", 0, 0, "", 0, 0},
      {3, 6, 1900, "\x07", 0, 0, "", 0, 0},
      {12, 6, 1995, "Pauillac", 0, 0, "", 0, 0},
      {22, 6, 1995, "Pauillac", 2000, 0, "\x07", 0, 0},
      {26, 6, 1995, "Pauillac", 2000, 2010, "", 0, 0},
      {31, 6, 1995, "Pauillac", 2000, 2010, "", 0, 0},
      {33, 6, 1995, "Pauillac", 2000, 2010, "", 0, 1},
  };
  for (const Case& c : cases) {
    Cellar read;
    // 31 bytes end right after the note: whole, without events.
    EXPECT_EQ(unpackBottle(full.substr(0, c.length), read).cut, c.length != 31) << c.length;
    // However short the record, a bottle is added, even when it is told as cut.
    ASSERT_EQ(read.bottles().size(), 1u) << c.length;
    const Bottle& bottle = read.bottles()[0];
    EXPECT_EQ(bottle.quantity, c.quantity) << c.length;
    EXPECT_EQ(bottle.vintage, c.vintage) << c.length;
    EXPECT_EQ(textOf(read, bottle, TextField::Appellation), c.appellation) << c.length;
    EXPECT_EQ(bottle.drinkFrom, c.drinkFrom) << c.length;
    EXPECT_EQ(bottle.drinkTo, c.drinkTo) << c.length;
    EXPECT_EQ(textOf(read, bottle, TextField::Producer), c.producer) << c.length;
    EXPECT_EQ(bottle.purchaseDate.bits(), c.purchaseDate) << c.length;
    const auto events = read.eventsOf(bottle);
    ASSERT_EQ(events.size(), static_cast<size_t>(c.events)) << c.length;
    // Unlike under a count above 127, an event that the count announces is kept even when its
    // bytes run out.
    if (c.events > 0) {
      EXPECT_EQ(events[0].date.bits(), 0) << "the date bytes were cut";
      EXPECT_EQ(read.text(events[0].note), "\xAB") << c.length;
    }
  }
}

// Only a record that ends right after its last text may lack the rest.
TEST(BottleRecord, UnpackTellsACutRecord) {
  Cellar cellar;
  const Bottle& pauillac = addPauillac(cellar);
  // Measured before the event is added, 32 bytes with the count of 0.
  const size_t withoutEvents = packedBytes(cellar, pauillac).size();
  cellar.addEvent(PackedDate(), cellar.storeText("e"));
  const std::string full = packedBytes(cellar, pauillac);
  for (size_t length = 1; length <= full.size(); ++length) {
    Cellar read;
    // Whole are 36 bytes and 31, where the count itself is absent. A length of 32 is cut: there
    // the count byte says 1 and no event follows.
    const bool whole = length == full.size() || length == withoutEvents - 1;
    EXPECT_EQ(unpackBottle(full.substr(0, length), read).cut, !whole) << length;
    EXPECT_EQ(read.bottles().size(), 1u) << length;
  }
}

TEST(BottleRecord, TextWithoutNulRunsToTheEnd) {
  Cellar read;
  // The length 14 keeps the zero byte of the vintage 00 03. The literal is split because the "d"
  // of "doc" would count as a hex digit of \xE9.
  EXPECT_TRUE(unpackBottle(std::string("\x01\x02\x00\x03" "Haut-M\xE9" "doc", 14), read).cut);
  const Bottle& bottle = read.bottles()[0];
  EXPECT_EQ(textOf(read, bottle, TextField::Appellation), "Haut-M\xE9" "doc");
  // The first text used up the record, so the fields after it keep a new bottle's values.
  EXPECT_EQ(textOf(read, bottle, TextField::WineType), "");
  EXPECT_EQ(textOf(read, bottle, TextField::Note), "");
  EXPECT_EQ(bottle.drinkFrom, 0);
}

// A record gives a bottle of its own: the bottles already there keep their events.
TEST(BottleRecord, UnpackAddsABottleAfterTheOthers) {
  Cellar source;
  // The only bottle of its cellar, so the event below is its own.
  const Bottle& record = source.addBottle();
  source.addEvent(PackedDate(), source.storeText("new"));

  Cellar cellar;
  // This bottle has an event before the record is read, so an event range that starts at the wrong
  // place would show in one of the two lists.
  cellar.addBottle();
  cellar.addEvent(PackedDate(), cellar.storeText("old"));
  ASSERT_FALSE(unpackBottle(packedBytes(source, record), cellar).cut);
  ASSERT_EQ(cellar.bottles().size(), 2u);
  EXPECT_EQ(notesOf(cellar, cellar.bottles()[0]), std::vector<std::string>{"old"});
  EXPECT_EQ(notesOf(cellar, cellar.bottles()[1]), std::vector<std::string>{"new"});
}

}  // namespace

// The event index -1 asks for the purchase date, 0 and up for the date of that event. The offsets
// depend on the lengths of the texts before them, hence the texts set here.
TEST(BottleRecord, DateOffsetsPointAtTheDates) {
  Cellar cellar;
  Bottle& bottle = cellar.addBottle();
  bottle.texts[static_cast<size_t>(TextField::Producer)] = cellar.storeText("Domaine");
  bottle.texts[static_cast<size_t>(TextField::Note)] = cellar.storeText("bon");
  bottle.purchaseDate = PackedDate(0x1234);
  cellar.addEvent(PackedDate(0x2345), cellar.storeText("first"));
  // An empty note still takes its NUL, so this event is 3 bytes long.
  cellar.addEvent(PackedDate(0x3456), cellar.storeText(""));
  const std::string record = packedBytes(cellar, bottle);
  const auto dateAt = [&record](size_t offset) {
    // The casts to uint8_t keep a byte above 0x7F from being extended with its sign and spoiling
    // the other half.
    return static_cast<uint16_t>(static_cast<uint8_t>(record[offset]) << 8 | static_cast<uint8_t>(record[offset + 1]));
  };
  const std::pair<int32_t, uint16_t> dates[] = {{-1, 0x1234}, {0, 0x2345}, {1, 0x3456}};
  for (const auto& [event, bits] : dates) {
    // The purchase date is at 24: 4 bytes of head, 7 NULs, 4 of years, 8 of "Domaine" and a NUL.
    // Three NULs, "bon" with its NUL and the count follow it, so event 0 is at 34, and event 1 at
    // 42 after 2 + 6 bytes.
    const size_t offset = dateOffsetIn(record, event);
    ASSERT_NE(offset, std::string_view::npos) << event;
    EXPECT_EQ(dateAt(offset), bits) << event;
  }
  // Events are counted from 0, so 2 is one past the last.
  EXPECT_EQ(dateOffsetIn(record, 2), std::string_view::npos);
  // Ten bytes end among the first texts, before the purchase date.
  EXPECT_EQ(dateOffsetIn(record.substr(0, 10), -1), std::string_view::npos);
}
