// Tests of the PDB file: the written layout byte for byte, every refusal of the reader, damaged and foreign layouts.
#include "formats/pdb_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../test_bytes.h"
#include "captured_log.h"
#include "formats/bottle_record.h"
#include "model/cellar.h"

namespace {

using Lines = std::vector<std::string>;

// The bytes go into the cellar and the bottle keeps only what storeText returns, so a bottle's
// texts can be looked up only through the cellar that was passed here.
void setText(Cellar& cellar, Bottle& bottle, TextField field, std::string_view bytes) {
  bottle.texts[static_cast<size_t>(field)] = cellar.storeText(bytes);
}

// Every field, raw, so that two bottles compare as one text.
std::string describe(const Cellar& cellar, const Bottle& b) {
  std::ostringstream s;
  // The quantity is an int8_t, which a stream would print as a character; widening it to int
  // prints the number. The purchase date is shown as its raw bits, so even a value that is no
  // calendar date compares exactly.
  s << int{b.quantity} << '|' << b.vintage << '|' << b.drinkFrom << '|' << b.drinkTo << '|'
    << b.purchaseDate.bits();
  for (TextField field : kTextFields) s << '|' << cellar.text(b, field);
  for (const Event& event : cellar.eventsOf(b)) {
    s << "|event " << event.date.bits() << ' ' << cellar.text(event.note);
  }
  return s.str();
}

Lines describeAll(const Cellar& cellar) {
  Lines all;
  for (const Bottle& bottle : cellar.bottles()) all.push_back(describe(cellar, bottle));
  return all;
}

// The number makes each bottle tell itself apart: it goes into the quantity, both years, the
// appellation and the purchase date. The note length and the event count set the size of the
// record's tail, which the damage tests cut and patch.
void addBottle(Cellar& cellar, int32_t number, size_t noteLength = 0, int32_t events = 0) {
  Bottle& bottle = cellar.addBottle();
  bottle.quantity = static_cast<int8_t>(number);
  bottle.vintage = static_cast<int16_t>(1990 + number);
  setText(cellar, bottle, TextField::Appellation, "Appellation " + std::to_string(number));
  setText(cellar, bottle, TextField::Region, "C\xF4tes du Rh\xF4ne");
  bottle.drinkFrom = 2000;
  bottle.drinkTo = static_cast<int16_t>(2010 + number);
  // The day sits in the low five bits, the month in the next four and the years since 1900 above
  // them, so 0xC6E0 + 1 is 1 July 1999. The top bit is set, which shows up any signed handling of
  // the word.
  bottle.purchaseDate.setBits(static_cast<uint16_t>(0xC6E0 + number));
  setText(cellar, bottle, TextField::Rack, "B3");
  setText(cellar, bottle, TextField::Note, std::string(noteLength, 'n'));
  for (int32_t i = 0; i < events; ++i) {
    // addEvent is given no bottle, so the events must be added before another bottle is. The bits
    // 0x8000 + i have month 0 and so are no real date: they have to pass through the file
    // unchanged. With its two-byte date, the text "event 0" and a NUL, such an event packs to 10
    // bytes.
    cellar.addEvent(PackedDate(static_cast<uint16_t>(0x8000 + i)),
                    cellar.storeText("event " + std::to_string(i)));
  }
}

// Serves only cellars that must be written without a message. It uses EXPECT and not ASSERT
// because a fatal assertion can't be used in a function that returns a value.
std::string written(const Cellar& cellar) {
  CapturedLog captured;
  std::string file;
  EXPECT_TRUE(writePdb(cellar, captured.log, file));
  EXPECT_TRUE(captured.lines().empty());
  return file;
}

// For tests that need just the result and the bottles: the messages and the report are dropped, so
// a cut or skipped record shows only through the cellar's content.
bool readBack(const std::string& file, Cellar& cellar) {
  CapturedLog captured;
  PdbReadReport report;
  return readPdb(file, cellar, captured.log, report);
}

// Damage helpers: each changes one named thing of a valid file.
uint32_t getLong(const std::string& f, size_t at) {
  uint32_t v = 0;
  // The bytes are read with the highest first. The cast to uint8_t matters where char is signed: a
  // byte of 0x80 would otherwise be extended to FFFFFF80 and overwrite the bytes already shifted
  // in.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(f[at + i]);
  return v;
}
void setLong(std::string& f, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
void setWord(std::string& f, size_t at, uint16_t v) {
  f[at] = static_cast<char>(v >> 8);
  f[at + 1] = static_cast<char>(v);
}
size_t recordCount(const std::string& f) {
  // The count is the big-endian word at 76. It is read unsigned here, and the helpers below rely
  // on it, so a test that patches the count must do so after using them.
  return static_cast<uint8_t>(f[76]) * 256u + static_cast<uint8_t>(f[77]);
}
// The record list starts at 78 and has 8 bytes for each record: a four-byte offset, the attribute
// byte, then three more. Records count from 0 here but from 1 in the messages, so entryAt(1) is 86
// and belongs to record #2.
size_t entryAt(size_t record) { return 78 + 8 * record; }
uint32_t offsetOf(const std::string& f, size_t record) { return getLong(f, entryAt(record)); }
void setOffset(std::string& f, size_t record, uint32_t offset) {
  setLong(f, entryAt(record), offset);
}
void setRecordAttributes(std::string& f, size_t record, uint8_t attributes) {
  f[entryAt(record) + 4] = static_cast<char>(attributes);
}
void setRecordVersion(std::string& f, size_t record, uint8_t version) {
  // The version is the first byte of the record itself, not of its list entry, so the offset has
  // to be valid and the record must not be empty.
  f[offsetOf(f, record)] = static_cast<char>(version);
}
// Puts bytes at `at`, moving every record offset at or after it.
void insertBytes(std::string& f, size_t at, const std::string& bytes) {
  f.insert(at, bytes);
  for (size_t i = 0; i < recordCount(f); ++i) {
    // Bytes put exactly at a record's offset push that record back and so become the tail of the
    // record before it. The block offsets at 52 and 56 are not moved; the tests set them
    // afterwards.
    if (offsetOf(f, i) >= at) {
      setOffset(f, i, offsetOf(f, i) + static_cast<uint32_t>(bytes.size()));
    }
  }
}
void removeGap(std::string& f) {
  // The gap is the two bytes between the end of the list and the first record. Once they are gone,
  // each record lies two bytes earlier, so all the offsets drop by 2.
  const size_t gap = entryAt(recordCount(f));
  f.erase(gap, 2);
  for (size_t i = 0; i < recordCount(f); ++i) setOffset(f, i, offsetOf(f, i) - 2);
}
// Leaves record `record` with no bytes at all.
void emptyRecord(std::string& f, size_t record) {
  const size_t start = offsetOf(f, record);
  // The list holds no lengths: a record ends where the next one starts, and the last one at the
  // end of the file. The emptied record keeps its own offset, which then equals the next record's
  // offset or the file size.
  const size_t end = record + 1 < recordCount(f) ? offsetOf(f, record + 1) : f.size();
  f.erase(start, end - start);
  for (size_t i = record + 1; i < recordCount(f); ++i) {
    setOffset(f, i, offsetOf(f, i) - static_cast<uint32_t>(end - start));
  }
}
// Cuts the last `bytes` bytes of record `record`, moving the later offsets.
void cutRecord(std::string& f, size_t record, size_t bytes) {
  const size_t end = record + 1 < recordCount(f) ? offsetOf(f, record + 1) : f.size();
  // The bytes are taken from the record's end, so its own offset stays right and only the later
  // ones move. The caller must not ask for more bytes than the record has, or the cut reaches into
  // the one before.
  f.erase(end - bytes, bytes);
  for (size_t i = record + 1; i < recordCount(f); ++i) {
    setOffset(f, i, offsetOf(f, i) - static_cast<uint32_t>(bytes));
  }
}

// Holds a cellar of three bottles and the valid file written from it. The tests damage copies of
// the file and compare what is read with the descriptions of the cellar's bottles.
class PdbFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bottles are numbered 1 to 3, with notes of 0, 5 and 10 letters and 0, 1 and 2 events, so
    // that each record has a different tail.
    for (int32_t i = 0; i < 3; ++i) addBottle(three_, i + 1, 5 * static_cast<size_t>(i), i);
    threeFile_ = written(three_);
  }

  std::string describeThree(size_t i) const { return describe(three_, three_.bottles()[i]); }

  Cellar three_;
  std::string threeFile_;
};

TEST_F(PdbFileTest, EmptyCellarIsAnEightyByteFile) {
  const std::string file = written(Cellar());
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(file.substr(0, 32), std::string("vinorelBottlesDB") + std::string(16, '\0'));
  // After the 32 bytes of the name come the attributes and version, three dates, the modification
  // number and the two block offsets, then the type at 60 and the creator at 64. The last twelve
  // zeros are two long words, the record count at 76 and the two-byte gap, which makes 80 bytes.
  EXPECT_EQ(hex(file.substr(32)),
            "80 00 00 00 35 22 34 91 35 22 6E 89 00 00 00 00 00 00 00 3C 00 00 00 00 00 00 00 00 "
            "42 4F 54 4C 56 4E 52 4C 00 00 00 00 00 00 00 00 00 00 00 00");

  CapturedLog captured;
  Cellar read;
  PdbReadReport report;
  PdbHeader header;
  EXPECT_TRUE(readPdb(file, read, captured.log, report, &header));
  EXPECT_TRUE(read.bottles().empty());
  EXPECT_TRUE(captured.lines().empty());
  EXPECT_STREQ(header.name, "vinorelBottlesDB");
  // The length is given because the four characters of the type fill their field with no NUL
  // required after them.
  EXPECT_EQ(std::string(header.type, 4), "BOTL");
  EXPECT_EQ(std::string(header.creator, 4), "VNRL");
  EXPECT_EQ(header.attributes, 0x8000);
  EXPECT_EQ(header.creationDate, 0x35223491u);
  EXPECT_EQ(header.modificationDate, 0x35226E89u);
  EXPECT_EQ(header.modificationNumber, 60u);
}

TEST_F(PdbFileTest, WritingAppendsToWhatTheOutputHolds) {
  CapturedLog captured;
  std::string out = "before";
  ASSERT_TRUE(writePdb(three_, captured.log, out));
  // The appended bytes equal a file written alone, so the record offsets count from where the PDB
  // starts and not from the start of the output string.
  EXPECT_EQ(out, "before" + threeFile_);
}

TEST_F(PdbFileTest, RecordListLayout) {
  Cellar one;
  one.addBottle();  // 24 bytes
  Cellar two;
  two.addBottle();
  Bottle& pauillac = two.addBottle();  // 32 bytes
  setText(two, pauillac, TextField::Appellation, "Pauillac");
  ASSERT_EQ(static_cast<size_t>(packedSize(one, one.bottles()[0])), 24u);
  ASSERT_EQ(static_cast<size_t>(packedSize(two, two.bottles()[1])), 32u);

  const std::string single = written(one);
  ASSERT_EQ(single.size(), 112u);
  // One record puts the list's end at 78 + 8 = 86; with the gap the record starts at 88, which is
  // 0x58. The 40 after the offset is the attribute byte, and 88 + 24 gives the 112 bytes in all.
  EXPECT_EQ(hex(single.substr(76, 12)), "00 01 00 00 00 58 40 00 00 00 00 00");
  std::string record;
  packBottle(one, one.bottles()[0], record);
  ASSERT_EQ(record.size(), 24u);
  EXPECT_EQ(single.substr(88), record);

  const std::string pair = written(two);
  ASSERT_EQ(pair.size(), 152u);
  // Two entries move the first record to 78 + 16 + 2 = 96, or 0x60. The second follows its 24
  // bytes at 120, or 0x78, and ends with its 32 bytes at 152.
  EXPECT_EQ(hex(pair.substr(76, 20)),
            "00 02 00 00 00 60 40 00 00 00 00 00 00 78 40 00 00 00 00 00");

  for (const auto& [file, cellar] : {std::pair{&single, &one}, std::pair{&pair, &two}}) {
    Cellar read;
    ASSERT_TRUE(readBack(*file, read));
    EXPECT_EQ(describeAll(read), describeAll(*cellar));
  }
}

TEST_F(PdbFileTest, OffsetsAbove32Kilobytes) {
  // First record at 104; notes chosen so the next ones start at 32768 and 33059.
  Cellar probe;
  addBottle(probe, 1, 0);
  // The size with an empty note. Each letter of a note adds one byte, so the length that makes a
  // record end at a chosen offset can be worked out from it.
  const auto base = static_cast<size_t>(packedSize(probe, probe.bottles()[0]));
  Cellar cellar;
  // The record starts at 104 and has base bytes without its note, so this note makes it end at
  // 32768. That offset, 0x8000, is the first that would turn negative in a signed 16-bit word.
  addBottle(cellar, 1, 32768 - 104 - base);
  addBottle(cellar, 1, 33059 - 32768 - base);
  // With 127 events the record has the highest event count that the reader takes as sound; a count
  // of 128 is told as damage in a later test.
  addBottle(cellar, 3, 7, 127);
  const std::string file = written(cellar);
  EXPECT_EQ(hex(file.substr(entryAt(0), 4)), "00 00 00 68");
  EXPECT_EQ(hex(file.substr(entryAt(1), 4)), "00 00 80 00");
  EXPECT_EQ(hex(file.substr(entryAt(2), 4)), "00 00 81 23");

  Cellar read;
  ASSERT_TRUE(readBack(file, read));
  EXPECT_EQ(describeAll(read), describeAll(cellar));
}

TEST_F(PdbFileTest, RoundTripKeepsEveryFieldAndEvent) {
  Cellar read;
  CapturedLog captured;
  PdbReadReport report;
  ASSERT_TRUE(readPdb(threeFile_, read, captured.log, report));
  EXPECT_EQ(describeAll(read), describeAll(three_));
  EXPECT_TRUE(captured.lines().empty());
  EXPECT_EQ(report.cutRecords, 0);
  EXPECT_EQ(report.skippedRecords, 0);
}

// The read bottles take the place of those the cellar held, whose texts
// lay in another file; a refused file leaves them as they were.
TEST_F(PdbFileTest, ReadingReplacesTheBottlesThere) {
  Cellar other;
  addBottle(other, 7, 12, 2);
  const std::string otherFile = written(other);
  Cellar cellar;
  ASSERT_TRUE(readBack(otherFile, cellar));
  ASSERT_TRUE(readBack(threeFile_, cellar));
  EXPECT_EQ(describeAll(cellar), describeAll(three_));

  // The refused file is made from the other cellar and not from the three bottles, so a reader
  // that replaced anything before refusing would be seen in the comparison.
  std::string refused = otherFile;
  refused[60] = 'X';  // the type
  EXPECT_FALSE(readBack(refused, cellar));
  EXPECT_EQ(describeAll(cellar), describeAll(three_));
}

TEST_F(PdbFileTest, UnexaminedHeaderFieldsDoNotMatter) {
  std::string file = threeFile_;
  for (size_t i = 0; i < 32; ++i) file[i] = 'x';  // no NUL at all
  // These bytes span everything between the name and the type: attributes, version, dates,
  // modification number and both block offsets. The block offsets then point far past the file,
  // which must not matter as long as the list has records.
  for (size_t at = 32; at < 60; ++at) file[at] = '\xA5';
  setLong(file, 68, 0xFFFFFFFF);
  setLong(file, 72, 0x12345678);
  Cellar read;
  CapturedLog captured;
  PdbReadReport report;
  PdbHeader header;
  ASSERT_TRUE(readPdb(file, read, captured.log, report, &header));
  EXPECT_EQ(describeAll(read), describeAll(three_));
  // The name fills all 32 bytes with no NUL, so it is compared by length; a C string comparison
  // would run past the field.
  EXPECT_EQ(std::string(header.name, 32), std::string(32, 'x'));
  EXPECT_EQ(header.appInfoId, 0xA5A5A5A5u);
  EXPECT_EQ(header.nextRecordListId, 0x12345678u);
}

TEST_F(PdbFileTest, RefusedFilesAddNoBottle) {
  const std::string kCutShort = "The PDB file is cut short: nothing is written";
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines messages;
  };
  const uint32_t length = static_cast<uint32_t>(threeFile_.size());
  // Record #2's offset serves the case of a decreasing offset: record #3 is placed one byte before
  // it.
  const uint32_t second = offsetOf(threeFile_, 1);
  // The cases fix the order of the checks as well: a wrong type is told even if the creator is cut
  // off. The count is taken as a signed word, so 0x8000 is told as -32768. A valid offset lies at
  // or after the list's end, here 78 + 24 = 102, which is why 101 is refused, and neither before
  // the previous offset nor past the end of the file.
  const Case cases[] = {
      {"wrong type", [](std::string& f) { f[63] = 'X'; }, {"The Type is not 'BOTL'"}},
      {"type in lower case", [](std::string& f) { f.replace(60, 4, "botl"); },
       {"The Type is not 'BOTL'"}},
      {"type with a NUL", [](std::string& f) { f[62] = '\0'; }, {"The Type is not 'BOTL'"}},
      {"wrong creator", [](std::string& f) { f.replace(64, 4, "VNRX"); },
       {"The creator ID is not 'VNRL'"}},
      {"type checked first", [](std::string& f) { f.replace(60, 8, "DATAappl"); },
       {"The Type is not 'BOTL'"}},
      {"count 0x8000", [](std::string& f) { setWord(f, 76, 0x8000); },
       {"The number of records (-32768) is not right."}},
      {"count 0xFFFF", [](std::string& f) { setWord(f, 76, 0xFFFF); },
       {"The number of records (-1) is not right."}},
      {"empty file", [](std::string& f) { f.clear(); }, {kCutShort}},
      {"20-byte file", [](std::string& f) { f.resize(20); }, {kCutShort}},
      {"name cut", [](std::string& f) { f.resize(31); }, {kCutShort}},
      {"type cut", [](std::string& f) { f.resize(63); }, {kCutShort}},
      {"creator cut", [](std::string& f) { f.resize(67); }, {kCutShort}},
      {"creator cut, type wrong", [](std::string& f) { f.resize(66), f[60] = 'X'; },
       {"The Type is not 'BOTL'"}},
      {"offset inside the header", [](std::string& f) { setOffset(f, 0, 10); },
       {"The offset of the record #1 (10) is not right."}},
      {"offset inside the record list", [](std::string& f) { setOffset(f, 0, 101); },
       {"The offset of the record #1 (101) is not right."}},
      {"offset zero", [](std::string& f) { setOffset(f, 1, 0); },
       {"The offset of the record #2 (0) is not right."}},
      {"offset past the end", [length](std::string& f) { setOffset(f, 2, length + 1); },
       {"The offset of the record #3 (" + std::to_string(length + 1) + ") is not right."}},
      {"offset far past the end", [](std::string& f) { setOffset(f, 2, 0xFFFFFFFF); },
       {"The offset of the record #3 (4294967295) is not right."}},
      {"decreasing offset", [second](std::string& f) { setOffset(f, 2, second - 1); },
       {"The offset of the record #3 (" + std::to_string(second - 1) + ") is not right."}},
      {"count beyond the file", [](std::string& f) { setWord(f, 76, 200); }, {kCutShort}},
      {"file cut in the record list", [](std::string& f) { f.resize(entryAt(1) + 2); }, {kCutShort}},
      {"file cut after the creator", [](std::string& f) { f.resize(68); }, {kCutShort}},
      {"file cut in the record count", [](std::string& f) { f.resize(77); }, {kCutShort}},
      {"file cut before the last record", [](std::string& f) { f.resize(offsetOf(f, 2) - 1); },
       {"The offset of the record #3 (" + std::to_string(offsetOf(threeFile_, 2)) +
        ") is not right."}},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog captured;
    Cellar cellar;
    // The cellar starts with a bottle of its own, so the comparison below shows that a refusal
    // neither adds bottles nor clears those already there.
    addBottle(cellar, 9);
    const Lines before = describeAll(cellar);
    PdbReadReport report;
    EXPECT_FALSE(readPdb(file, cellar, captured.log, report)) << c.label;
    EXPECT_EQ(captured.lines(), c.messages) << c.label;
    EXPECT_EQ(describeAll(cellar), before) << c.label;
  }
}

// A count of 0 before bytes that may be records: told, never taken for an
// empty cellar in silence.
TEST_F(PdbFileTest, BytesAfterAnEmptyRecordListAreTold) {
  const std::string empty = written(Cellar());
  ASSERT_EQ(empty.size(), 80u);
  const struct {
    const char* label;
    std::function<void(std::string&)> change;
    // The bytes counted run from the gap's end up to the first info block or the file's end. With
    // the sort-info block at 84, only the four bytes "abcd" from 80 count. Bytes that are all
    // zeros give 0, and so does a gap with something in it.
    int64_t unread;
  } cases[] = {
      {"nothing after the gap", [](std::string&) {}, 0},
      {"a record's bytes", [this](std::string& f) { f += threeFile_.substr(offsetOf(threeFile_, 0)); },
       static_cast<int64_t>(threeFile_.size() - offsetOf(threeFile_, 0))},
      {"three bytes", [](std::string& f) { f += "abc"; }, 3},
      {"padding", [](std::string& f) { f += std::string(6, '\0'); }, 0},
      {"a gap that is not zeros alone", [](std::string& f) { f[79] = 'x'; }, 0},
      {"an app-info block", [](std::string& f) { setLong(f, 52, 80), f += "info"; }, 0},
      {"bytes before the sort-info block", [](std::string& f) { setLong(f, 56, 84), f += "abcdinfo"; }, 4},
  };
  for (const auto& c : cases) {
    std::string file = empty;
    c.change(file);
    CapturedLog captured;
    Cellar cellar;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(file, cellar, captured.log, report)) << c.label;
    EXPECT_TRUE(cellar.bottles().empty()) << c.label;
    EXPECT_EQ(report.unreadBytes, c.unread) << c.label;
    const Lines told = {"The PDB file holds " + std::to_string(c.unread) +
                        " bytes after its record list; they are not read"};
    // A count of 0 must give no message at all, so the line built above is expected only when some
    // bytes were left unread.
    EXPECT_EQ(captured.lines(), c.unread > 0 ? told : Lines{}) << c.label;
  }
}

TEST_F(PdbFileTest, RecordsAreTakenAtTheirOffsets) {
  // The list of three entries ends at 102, and the gap puts the first record at 104, which is
  // listEnd + 2. Blocks inserted there push all the records back, and their offsets follow.
  const uint32_t listEnd = static_cast<uint32_t>(entryAt(3));
  struct Case {
    const char* label;
    std::function<void(std::string&)> layout;
  };
  const Case cases[] = {
      {"no gap", removeGap},
      {"app-info block",
       [listEnd](std::string& f) {
         insertBytes(f, listEnd + 2, std::string(37, '\x01'));
         // The block offset is set after the insertion because insertBytes moves only record
         // offsets. The block takes the place where the first record was, and that record now
         // starts 37 bytes later.
         setLong(f, 52, listEnd + 2);
       }},
      {"app-info and sort-info blocks",
       [listEnd](std::string& f) {
         insertBytes(f, listEnd + 2, std::string(16, 'A') + std::string(6, 'S'));
         setLong(f, 52, listEnd + 2);
         // The 16 bytes of the first block start at listEnd + 2, so the second one starts at
         // listEnd + 18.
         setLong(f, 56, listEnd + 18);
       }},
      // Zeros after a record's bottle are padding, not bytes lost.
      {"padding between records",
       [](std::string& f) { insertBytes(f, offsetOf(f, 2), std::string(3, '\0')); }},
      {"first record right after the list, no gap, with padding",
       [](std::string& f) {
         removeGap(f);
         insertBytes(f, offsetOf(f, 1), std::string(4, '\0'));
       }},
      {"padding at the end", [](std::string& f) { f.append(5, '\0'); }},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.layout(file);
    CapturedLog captured;
    Cellar read;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(file, read, captured.log, report)) << c.label;
    EXPECT_EQ(describeAll(read), describeAll(three_)) << c.label;
    EXPECT_TRUE(captured.lines().empty()) << c.label;
  }
}

TEST_F(PdbFileTest, DeletedRecordsAreSkipped) {
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    std::vector<size_t> kept;
    Lines messages;
  };
  // Only the bit 0x80 marks a record as deleted: 0xC0 has it, while 0x7F has all the other bits
  // and the record is still read. The numbers in the messages are places in the file, so they
  // don't shift when earlier records are skipped.
  const Case cases[] = {
      {"middle deleted", [](std::string& f) { setRecordAttributes(f, 1, 0xC0); }, {0, 2},
       {"The record #2 is marked deleted. Ignoring."}},
      {"deleted with no bytes",
       [](std::string& f) {
         // The deletion mark is looked at before the length: an empty record without the mark is
         // told as empty instead.
         emptyRecord(f, 1);
         setRecordAttributes(f, 1, 0x80);
       },
       {0, 2}, {"The record #2 is marked deleted. Ignoring."}},
      {"last deleted with no bytes",
       [](std::string& f) {
         // Being the last, this record now has an offset equal to the file size. That is still
         // accepted; only an offset beyond it gets the file refused.
         emptyRecord(f, 2);
         setRecordAttributes(f, 2, 0x88);
       },
       {0, 1}, {"The record #3 is marked deleted. Ignoring."}},
      {"all deleted",
       [](std::string& f) {
         for (size_t i = 0; i < 3; ++i) setRecordAttributes(f, i, 0x80);
       },
       {},
       {"The record #1 is marked deleted. Ignoring.", "The record #2 is marked deleted. Ignoring.",
        "The record #3 is marked deleted. Ignoring."}},
      {"other attribute bits",
       [](std::string& f) {
         setRecordAttributes(f, 0, 0x7F);
         setRecordAttributes(f, 1, 0x00);
         setRecordAttributes(f, 2, 0x20);
       },
       {0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog captured;
    Cellar read;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(file, read, captured.log, report)) << c.label;
    Lines expected;
    for (size_t i : c.kept) expected.push_back(describeThree(i));
    EXPECT_EQ(describeAll(read), expected) << c.label;
    EXPECT_EQ(captured.lines(), c.messages) << c.label;
  }
}

// A record that would give a bottle of nothing is left out, never made up.
TEST_F(PdbFileTest, UnreadableRecordsAreLeftOut) {
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines messages;
  };
  // The version byte is signed in the message, so FF is told as -1. Such a record costs only its
  // own bottle: the ones before and after it are still read, and the call succeeds.
  const Case cases[] = {
      {"version 2", [](std::string& f) { setRecordVersion(f, 1, 2); },
       {"The record #2 has version 2; it is left out"}},
      {"version 0", [](std::string& f) { setRecordVersion(f, 1, 0); },
       {"The record #2 has version 0; it is left out"}},
      {"version FF", [](std::string& f) { setRecordVersion(f, 1, 0xFF); },
       {"The record #2 has version -1; it is left out"}},
      {"no bytes", [](std::string& f) { emptyRecord(f, 1); }, {"The record #2 is empty. Ignoring."}},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog captured;
    Cellar read;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(file, read, captured.log, report)) << c.label;
    EXPECT_EQ(describeAll(read), (Lines{describeThree(0), describeThree(2)})) << c.label;
    EXPECT_EQ(captured.lines(), c.messages) << c.label;
    EXPECT_EQ(report.skippedRecords, 1) << c.label;
    EXPECT_EQ(report.cutRecords, 0) << c.label;
  }
}

// A cut or damaged record gives what it holds whole, and is told: never
// read as a shorter record in silence.
TEST_F(PdbFileTest, CutAndDamagedRecordsGiveWhatTheyHold) {
  // Bottles like those of the fixture (addBottle(i + 1, 5 * i, i)) with less of their tail.
  auto like = [](int32_t number, size_t noteLength, int32_t events) {
    // The expected bottle is built from scratch with a shorter note or fewer events, so the
    // expectation does not depend on the reader. The number has to stay the same, as the other
    // fields follow from it.
    Cellar cellar;
    addBottle(cellar, number, noteLength, events);
    return describe(cellar, cellar.bottles()[0]);
  };
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines bottles;
    Lines messages;
    int32_t cut;
    int32_t damaged;
  };
  const std::string first = like(1, 0, 0);
  const std::string second = like(2, 5, 1);
  const std::string third = like(3, 10, 2);
  // Checks that the lambda and the fixture build the same bottles; if SetUp changes, this fails
  // before the cases give misleading results.
  ASSERT_EQ(describeAll(three_), (Lines{first, second, third}));
  // Record 2 ends with its note's NUL, the count byte 01 and 10 bytes of
  // event; record 3 with the count byte 02 and two events of 10 bytes.
  const auto countByteOfThird = [](std::string& f) -> char& { return f[f.size() - 21]; };
  // With the count lowered to 2, the list no longer has an offset that ends record #2. It then
  // runs to the end of the file, and the whole third record counts as bytes after its bottle.
  const size_t thirdSize = threeFile_.size() - offsetOf(threeFile_, 2);
  // What tells a cut from a sound end is the last text's NUL. Cutting 12 bytes off record #2 takes
  // its event, the count byte and that NUL, so it is told as cut. Cutting 11 leaves the NUL, and a
  // record that ends there is accepted as one without events.
  const Case cases[] = {
      {"file cut by 10 bytes", [](std::string& f) { f.resize(f.size() - 10); },
       {first, second, like(3, 10, 1)}, {"The record #3 is cut short"}, 1, 0},
      {"file cut inside the note",
       [](std::string& f) { f.resize(f.find("nnnnnnnnnn") + 4); },
       {first, second, like(3, 4, 0)}, {"The record #3 is cut short"}, 1, 0},
      {"record cut by the next offset", [](std::string& f) { cutRecord(f, 1, 12); },
       {first, like(2, 5, 0), third}, {"The record #2 is cut short"}, 1, 0},
      {"record ends after its last text", [](std::string& f) { cutRecord(f, 1, 11); },
       {first, like(2, 5, 0), third}, {}, 0, 0},
      // The last record read then holds the bytes of those that follow.
      {"record count lowered", [](std::string& f) { setWord(f, 76, 2); }, {first, second},
       {"The record #2 holds " + std::to_string(thirdSize) + " bytes after its bottle; they are not read"},
       0, 1},
      {"event count lowered", [=](std::string& f) { countByteOfThird(f) = 1; },
       {first, second, like(3, 10, 1)},
       {"The record #3 holds 10 bytes after its bottle; they are not read"}, 0, 1},
      {"bytes between records", [](std::string& f) { insertBytes(f, offsetOf(f, 1), "pad"); },
       {first, second, third}, {"The record #1 holds 3 bytes after its bottle; they are not read"}, 0, 1},
      {"event count 128", [=](std::string& f) { countByteOfThird(f) = '\x80'; }, {first, second, third},
       {"The record #3 is damaged: it claims 128 dated notes"}, 0, 1},
      {"event count 255 and a note cut",
       [=](std::string& f) {
         // Both changes meet in one record: the count is impossible, so whole events are read as
         // far as they go. The first one is kept, and the second, left with 9 of its 10 bytes, is
         // told as unread and not as a cut.
         countByteOfThird(f) = '\xFF';
         f.pop_back();
       },
       {first, second, like(3, 10, 1)},
       {"The record #3 is damaged: it claims 255 dated notes",
        "The record #3 holds 9 bytes after its bottle; they are not read"},
       0, 1},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog captured;
    Cellar read;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(file, read, captured.log, report)) << c.label;
    EXPECT_EQ(describeAll(read), c.bottles) << c.label;
    EXPECT_EQ(captured.lines(), c.messages) << c.label;
    EXPECT_EQ(report.cutRecords, c.cut) << c.label;
    // The report counts records and not messages: the last case gives two messages but one damaged
    // record.
    EXPECT_EQ(report.damagedRecords, c.damaged) << c.label;
    EXPECT_EQ(report.skippedRecords, 0) << c.label;
  }
}

// A record longer than the handheld's largest is read only that far.
TEST_F(PdbFileTest, OversizedRecordsAreReadToTheHandheldsLimit) {
  std::string padded = threeFile_;
  padded.append(100000, '\0');
  // Only the third bottle's note has ten letters in a row, as the second one has five, so the
  // search finds that note.
  const size_t noteAt = threeFile_.find("nnnnnnnnnn");
  std::string longNote = threeFile_;
  // The letters go inside the last record, so no offset has to be moved. The note then runs past
  // the limit, with its NUL and the events beyond it.
  longNote.insert(noteAt, std::string(70000, 'n'));
  for (const std::string* file : {&padded, &longNote}) {
    CapturedLog captured;
    Cellar read;
    PdbReadReport report;
    ASSERT_TRUE(readPdb(*file, read, captured.log, report));
    ASSERT_EQ(read.bottles().size(), 3u);
    const Bottle& last = read.bottles()[2];
    if (file == &padded) {
      EXPECT_EQ(describeAll(read), describeAll(three_));
      EXPECT_TRUE(captured.lines().empty());
    } else {
      const size_t noteStart = noteAt - offsetOf(longNote, 2);
      // Reading stops at the limit before any NUL, so the note gets each byte from its start in
      // the record up to that limit, and nothing is left for the events.
      EXPECT_EQ(read.text(last, TextField::Note).size(), static_cast<size_t>(kMaxRecordSize) - noteStart);
      EXPECT_TRUE(read.eventsOf(last).empty());
      EXPECT_EQ(captured.lines(), Lines{"The record #3 is cut short"});
    }
  }
}

TEST_F(PdbFileTest, LargestCountIsWrittenAndReadBack) {
  Cellar cellar;
  for (int32_t i = 0; i < kMaxRecords; ++i) cellar.addBottle();
  const std::string file = written(cellar);
  EXPECT_EQ(hex(file.substr(76, 2)), "7F FF");
  // The sum is 80 bytes of header and gap, 8 for each list entry and 24 for each empty bottle. The
  // count 7F FF is the highest that stays positive in the signed word the reader uses.
  EXPECT_EQ(file.size(), 80u + 8u * 32767u + 24u * 32767u);
  Cellar read;
  ASSERT_TRUE(readBack(file, read));
  EXPECT_EQ(read.bottles().size(), static_cast<size_t>(kMaxRecords));
}

TEST_F(PdbFileTest, TooManyBottlesRefused) {
  Cellar cellar;
  // The comparison with <= adds one bottle more than the limit, 32768 in all, the smallest number
  // that has to be refused.
  for (int32_t i = 0; i <= kMaxRecords; ++i) cellar.addBottle();
  CapturedLog captured;
  std::string out = "untouched";
  EXPECT_FALSE(writePdb(cellar, captured.log, out));
  // The refusal must come before anything is appended, so a caller's output is left as it was.
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(captured.lines(), Lines{"Too many bottles (32768) for a PDB file: at most 32767"});
}

}  // namespace
