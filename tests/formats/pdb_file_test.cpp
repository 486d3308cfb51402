// Tests of the PDB file: the written layout byte for byte, every refusal of the reader, damaged and foreign layouts, and failed writes.
#include "formats/pdb_header.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../foundation/scratch_folder.h"
#include "captured_log.h"
#include "formats/bottle_record.h"
#include "foundation/input_file.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "model/bottle.h"

namespace {

using Lines = std::vector<std::string>;


// Every field, raw, so that two bottles compare as one text.
std::string describe(const Bottle& b) {
  std::ostringstream s;
  s << int{b.quantity} << '|' << b.vintage << '|' << b.drinkFrom << '|' << b.drinkTo << '|'
    << b.purchaseDate.bits();
  for (const TextString* t : {&b.appellation, &b.wineType, &b.capacity, &b.blend, &b.region,
                              &b.rating, &b.classification, &b.producer, &b.grapeVariety,
                              &b.purchasePlace, &b.price, &b.rack, &b.note}) {
    s << '|' << t->str();
  }
  for (int32_t i = 0; i < b.events.count(); ++i) {
    s << "|event " << b.event(i)->date.bits() << ' ' << b.event(i)->note.str();
  }
  return s.str();
}

Lines describeAll(const PointerList& bottles) {
  Lines all;
  for (int32_t i = 0; i < bottles.count(); ++i) {
    all.push_back(describe(*static_cast<const Bottle*>(bottles.get(i))));
  }
  return all;
}

Bottle* newBottle(int32_t number, size_t noteLength = 0, int32_t events = 0) {
  auto* bottle = new Bottle;
  bottle->quantity = static_cast<int8_t>(number);
  bottle->vintage = static_cast<int16_t>(1990 + number);
  bottle->appellation.assign(("Appellation " + std::to_string(number)).c_str());
  bottle->region.assign("C\xF4tes du Rh\xF4ne");
  bottle->drinkFrom = 2000;
  bottle->drinkTo = static_cast<int16_t>(2010 + number);
  bottle->purchaseDate.setBits(static_cast<uint16_t>(0xC6E0 + number));
  bottle->rack.assign("B3");
  bottle->note.assign(std::string(noteLength, 'n').c_str());
  for (int32_t i = 0; i < events; ++i) {
    bottle->appendEvent(("event " + std::to_string(i)).c_str());
    bottle->event(i)->date.setBits(static_cast<uint16_t>(0x8000 + i));
  }
  return bottle;
}

int32_t packedLength(const Bottle& bottle) {
  RecordBuffer buffer;
  return pack(bottle, buffer).position();
}

std::string writeToMemory(const PointerList& bottles) {
  std::string file;
  OutputFile out;
  out.openMemory(&file);
  PdbHeader header;
  EXPECT_TRUE(header.writeBottles(bottles, out));
  return file;
}

bool readFromMemory(const std::string& file, PointerList& bottles) {
  InputFile in;
  in.openMemory(file.data(), file.size());
  PdbHeader header;
  return header.readBottles(bottles, in);
}

// Damage helpers: each changes one named thing of a valid file.
uint32_t getLong(const std::string& f, size_t at) {
  uint32_t v = 0;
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
  return static_cast<uint8_t>(f[76]) * 256u + static_cast<uint8_t>(f[77]);
}
size_t entryAt(size_t record) { return 78 + 8 * record; }
uint32_t offsetOf(const std::string& f, size_t record) { return getLong(f, entryAt(record)); }
void setOffset(std::string& f, size_t record, uint32_t offset) {
  setLong(f, entryAt(record), offset);
}
void setRecordAttributes(std::string& f, size_t record, uint8_t attributes) {
  f[entryAt(record) + 4] = static_cast<char>(attributes);
}
void setRecordVersion(std::string& f, size_t record, uint8_t version) {
  f[offsetOf(f, record)] = static_cast<char>(version);
}
// Puts bytes at `at`, moving every record offset at or after it.
void insertBytes(std::string& f, size_t at, const std::string& bytes) {
  f.insert(at, bytes);
  for (size_t i = 0; i < recordCount(f); ++i) {
    if (offsetOf(f, i) >= at) {
      setOffset(f, i, offsetOf(f, i) + static_cast<uint32_t>(bytes.size()));
    }
  }
}
void removeGap(std::string& f) {
  const size_t gap = entryAt(recordCount(f));
  f.erase(gap, 2);
  for (size_t i = 0; i < recordCount(f); ++i) setOffset(f, i, offsetOf(f, i) - 2);
}
// Leaves record `record` with no bytes at all.
void emptyRecord(std::string& f, size_t record) {
  const size_t start = offsetOf(f, record);
  const size_t end = record + 1 < recordCount(f) ? offsetOf(f, record + 1) : f.size();
  f.erase(start, end - start);
  for (size_t i = record + 1; i < recordCount(f); ++i) {
    setOffset(f, i, offsetOf(f, i) - static_cast<uint32_t>(end - start));
  }
}

class PdbHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 0; i < 3; ++i) three_.add(newBottle(i + 1, 5 * static_cast<size_t>(i), i));
    threeFile_ = writeToMemory(three_);
  }
  void TearDown() override { setOutputWriteBudget(-1); }

  PointerList three_{releaseBottle, nullptr};
  std::string threeFile_;
};

TEST_F(PdbHeaderTest, EmptyListIsAnEightyByteFile) {
  PointerList none(releaseBottle, nullptr);
  const std::string file = writeToMemory(none);
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(file.substr(0, 32), std::string("vinorelBottlesDB") + std::string(16, '\0'));
  EXPECT_EQ(hex(file.substr(32)),
            "80 00 00 00 35 22 34 91 35 22 6E 89 00 00 00 00 00 00 00 3C 00 00 00 00 00 00 00 00 "
            "42 4F 54 4C 56 4E 52 4C 00 00 00 00 00 00 00 00 00 00 00 00");

  CapturedLog log;
  PointerList read(releaseBottle, nullptr);
  PdbHeader header;
  InputFile in;
  in.openMemory(file.data(), file.size());
  EXPECT_TRUE(header.readBottles(read, in));
  EXPECT_EQ(read.count(), 0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_STREQ(header.name, "vinorelBottlesDB");
  EXPECT_STREQ(header.type, "BOTL");
  EXPECT_STREQ(header.creator, "VNRL");
  EXPECT_EQ(header.attributes, 0x8000);
  EXPECT_EQ(header.creationDate, 0x35223491u);
  EXPECT_EQ(header.modificationDate, 0x35226E89u);
  EXPECT_EQ(header.modificationNumber, 60u);
}

TEST_F(PdbHeaderTest, RecordListLayout) {
  PointerList two(releaseBottle, nullptr);
  auto* small = new Bottle;  // 24 bytes
  auto* pauillac = new Bottle;  // 32 bytes
  two.add(small);
  two.add(pauillac);
  pauillac->appellation.assign("Pauillac");
  ASSERT_EQ(packedLength(*small), 24);
  ASSERT_EQ(packedLength(*pauillac), 32);

  PointerList one(releaseNothing, nullptr);
  one.add(small);
  const std::string single = writeToMemory(one);
  ASSERT_EQ(single.size(), 112u);
  EXPECT_EQ(hex(single.substr(76, 12)), "00 01 00 00 00 58 40 00 00 00 00 00");
  RecordBuffer buffer;
  pack(*small, buffer);
  EXPECT_EQ(single.substr(88),
            std::string(reinterpret_cast<const char*>(buffer.block()), 24));

  const std::string pair = writeToMemory(two);
  ASSERT_EQ(pair.size(), 152u);
  EXPECT_EQ(hex(pair.substr(76, 20)),
            "00 02 00 00 00 60 40 00 00 00 00 00 00 78 40 00 00 00 00 00");

  for (const std::string* file : {&single, &pair}) {
    PointerList read(releaseBottle, nullptr);
    ASSERT_TRUE(readFromMemory(*file, read));
    ASSERT_EQ(read.count(), file == &single ? 1 : 2);
    EXPECT_EQ(describe(*static_cast<Bottle*>(read.get(0))), describe(*small));
    if (file == &pair) {
      EXPECT_EQ(describe(*static_cast<Bottle*>(read.get(1))), describe(*pauillac));
    }
  }
}

TEST_F(PdbHeaderTest, OffsetsAbove32Kilobytes) {
  // First record at 104; notes chosen so the next ones start at 32768 and 33059.
  PointerList bottles(releaseBottle, nullptr);
  bottles.add(newBottle(1, 0));
  const size_t base = static_cast<size_t>(packedLength(*static_cast<Bottle*>(bottles.get(0))));
  bottles.clear();
  bottles.add(newBottle(1, 32768 - 104 - base));
  bottles.add(newBottle(1, 33059 - 32768 - base));
  bottles.add(newBottle(3, 7, 127));
  const std::string file = writeToMemory(bottles);
  EXPECT_EQ(hex(file.substr(entryAt(0), 4)), "00 00 00 68");
  EXPECT_EQ(hex(file.substr(entryAt(1), 4)), "00 00 80 00");
  EXPECT_EQ(hex(file.substr(entryAt(2), 4)), "00 00 81 23");

  PointerList read(releaseBottle, nullptr);
  ASSERT_TRUE(readFromMemory(file, read));
  EXPECT_EQ(describeAll(read), describeAll(bottles));
}

TEST_F(PdbHeaderTest, RoundTripKeepsEveryFieldAndEvent) {
  PointerList read(releaseBottle, nullptr);
  CapturedLog log;
  ASSERT_TRUE(readFromMemory(threeFile_, read));
  EXPECT_EQ(describeAll(read), describeAll(three_));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PdbHeaderTest, UnexaminedHeaderFieldsDoNotMatter) {
  std::string file = threeFile_;
  for (size_t i = 0; i < 32; ++i) file[i] = 'x';  // no NUL at all
  for (size_t at = 32; at < 60; ++at) file[at] = '\xA5';
  setLong(file, 68, 0xFFFFFFFF);
  setLong(file, 72, 0x12345678);
  PointerList read(releaseBottle, nullptr);
  PdbHeader header;
  InputFile in;
  in.openMemory(file.data(), file.size());
  ASSERT_TRUE(header.readBottles(read, in));
  EXPECT_EQ(describeAll(read), describeAll(three_));
  EXPECT_EQ(std::string(header.name, 32), std::string(32, 'x'));
  EXPECT_EQ(header.appInfoId, 0xA5A5A5A5u);
  EXPECT_EQ(header.nextRecordListId, 0x12345678u);
}

TEST_F(PdbHeaderTest, RefusedFilesAddNoBottle) {
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines messages;
  };
  const uint32_t length = static_cast<uint32_t>(threeFile_.size());
  const uint32_t second = offsetOf(threeFile_, 1);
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
      {"20-byte file", [](std::string& f) { f.resize(20); }, {}},
      {"name cut", [](std::string& f) { f.resize(31); }, {}},
      {"type cut", [](std::string& f) { f.resize(63); }, {}},
      {"creator cut", [](std::string& f) { f.resize(67); }, {}},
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
      {"count beyond the file", [](std::string& f) { setWord(f, 76, 200); },
       {"The offset of the record #1 (104) is not right."}},
      {"file cut in the record list", [](std::string& f) { f.resize(entryAt(1) + 2); },
       {"The offset of the record #1 (104) is not right."}},
      {"file cut before the last record", [](std::string& f) { f.resize(offsetOf(f, 2) - 1); },
       {"The offset of the record #3 (" + std::to_string(offsetOf(threeFile_, 2)) +
        ") is not right."}},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog log;
    PointerList bottles(releaseBottle, nullptr);
    bottles.add(newBottle(9));
    EXPECT_FALSE(readFromMemory(file, bottles)) << c.label;
    EXPECT_EQ(log.lines(), c.messages) << c.label;
    EXPECT_EQ(bottles.count(), 1) << c.label;
  }
}

TEST_F(PdbHeaderTest, RecordsAreTakenAtTheirOffsets) {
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
         setLong(f, 52, listEnd + 2);
       }},
      {"app-info and sort-info blocks",
       [listEnd](std::string& f) {
         insertBytes(f, listEnd + 2, std::string(16, 'A') + std::string(6, 'S'));
         setLong(f, 52, listEnd + 2);
         setLong(f, 56, listEnd + 18);
       }},
      // The padding becomes the tail of record 2, which the unpacker never looks at.
      {"padding between records",
       [](std::string& f) { insertBytes(f, offsetOf(f, 2), std::string(3, '\0')); }},
      {"first record right after the list, no gap, with padding",
       [](std::string& f) {
         removeGap(f);
         insertBytes(f, offsetOf(f, 1), "pad");
       }},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.layout(file);
    CapturedLog log;
    PointerList read(releaseBottle, nullptr);
    ASSERT_TRUE(readFromMemory(file, read)) << c.label;
    EXPECT_EQ(describeAll(read), describeAll(three_)) << c.label;
    EXPECT_TRUE(log.lines().empty()) << c.label;
  }
}

TEST_F(PdbHeaderTest, DeletedRecordsAreSkipped) {
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    std::vector<int32_t> kept;
    Lines messages;
  };
  const Case cases[] = {
      {"middle deleted", [](std::string& f) { setRecordAttributes(f, 1, 0xC0); }, {0, 2},
       {"The record #2 is marked deleted. Ignoring."}},
      {"deleted with no bytes",
       [](std::string& f) {
         emptyRecord(f, 1);
         setRecordAttributes(f, 1, 0x80);
       },
       {0, 2}, {"The record #2 is marked deleted. Ignoring."}},
      {"last deleted with no bytes",
       [](std::string& f) {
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
    CapturedLog log;
    PointerList read(releaseBottle, nullptr);
    ASSERT_TRUE(readFromMemory(file, read)) << c.label;
    Lines expected;
    for (int32_t i : c.kept) expected.push_back(describe(*static_cast<Bottle*>(three_.get(i))));
    EXPECT_EQ(describeAll(read), expected) << c.label;
    EXPECT_EQ(log.lines(), c.messages) << c.label;
  }
}

// A record that would give a bottle of nothing is left out, never made up.
TEST_F(PdbHeaderTest, UnreadableRecordsAreLeftOut) {
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines messages;
  };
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
    CapturedLog log;
    PointerList read(releaseBottle, nullptr);
    InputFile in;
    in.openMemory(file.data(), file.size());
    PdbHeader header;
    ASSERT_TRUE(header.readBottles(read, in)) << c.label;
    const Lines expected = {describe(*static_cast<Bottle*>(three_.get(0))),
                            describe(*static_cast<Bottle*>(three_.get(2)))};
    EXPECT_EQ(describeAll(read), expected) << c.label;
    EXPECT_EQ(log.lines(), c.messages) << c.label;
    EXPECT_EQ(header.skippedRecords, 1) << c.label;
    EXPECT_EQ(header.cutRecords, 0) << c.label;
  }
}

// Cuts the last `bytes` bytes of record `record`, moving the later offsets.
void cutRecord(std::string& f, size_t record, size_t bytes) {
  const size_t end = record + 1 < recordCount(f) ? offsetOf(f, record + 1) : f.size();
  f.erase(end - bytes, bytes);
  for (size_t i = record + 1; i < recordCount(f); ++i) {
    setOffset(f, i, offsetOf(f, i) - static_cast<uint32_t>(bytes));
  }
}

TEST_F(PdbHeaderTest, CutRecordsGiveWhatTheyHold) {
  // Bottles like those of the fixture (newBottle(i + 1, 5 * i, i)) with less of their tail.
  auto like = [](int32_t number, size_t noteLength, int32_t events) {
    const std::unique_ptr<Bottle> bottle(newBottle(number, noteLength, events));
    return describe(*bottle);
  };
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    Lines bottles;
    Lines messages;
  };
  const std::string first = like(1, 0, 0);
  const std::string second = like(2, 5, 1);
  const std::string third = like(3, 10, 2);
  ASSERT_EQ(describeAll(three_), (Lines{first, second, third}));
  // Record 2 ends with its note's NUL, the count byte 01 and 10 bytes of
  // event; record 3 with the count byte 02 and two events of 10 bytes.
  const Case cases[] = {
      {"file cut by 10 bytes", [](std::string& f) { f.resize(f.size() - 10); },
       {first, second, like(3, 10, 1)}, {"The record #3 is cut short"}},
      {"file cut inside the note",
       [](std::string& f) { f.resize(f.find("nnnnnnnnnn") + 4); },
       {first, second, like(3, 4, 0)}, {"The record #3 is cut short"}},
      {"record cut by the next offset", [](std::string& f) { cutRecord(f, 1, 12); },
       {first, like(2, 5, 0), third}, {"The record #2 is cut short"}},
      {"record ends after its last text", [](std::string& f) { cutRecord(f, 1, 11); },
       {first, like(2, 5, 0), third}, {}},
  };
  for (const Case& c : cases) {
    std::string file = threeFile_;
    c.damage(file);
    CapturedLog log;
    PointerList read(releaseBottle, nullptr);
    InputFile in;
    in.openMemory(file.data(), file.size());
    PdbHeader header;
    ASSERT_TRUE(header.readBottles(read, in)) << c.label;
    EXPECT_EQ(describeAll(read), c.bottles) << c.label;
    EXPECT_EQ(log.lines(), c.messages) << c.label;
    EXPECT_EQ(header.cutRecords, static_cast<int32_t>(c.messages.size())) << c.label;
    EXPECT_EQ(header.skippedRecords, 0) << c.label;
  }
}

// A record longer than the handheld's largest is read only that far.
TEST_F(PdbHeaderTest, OversizedRecordsAreReadToTheHandheldsLimit) {
  std::string padded = threeFile_;
  padded.append(100000, '\0');
  const size_t noteAt = threeFile_.find("nnnnnnnnnn");
  std::string longNote = threeFile_;
  longNote.insert(noteAt, std::string(70000, 'n'));
  for (const std::string* file : {&padded, &longNote}) {
    CapturedLog log;
    PointerList read(releaseBottle, nullptr);
    ASSERT_TRUE(readFromMemory(*file, read));
    ASSERT_EQ(read.count(), 3);
    const auto* last = static_cast<const Bottle*>(read.get(2));
    if (file == &padded) {
      EXPECT_EQ(describeAll(read), describeAll(three_));
      EXPECT_TRUE(log.lines().empty());
    } else {
      const auto noteStart = static_cast<int32_t>(noteAt - offsetOf(longNote, 2));
      EXPECT_EQ(last->note.length(), kMaxRecordBytes - noteStart);
      EXPECT_EQ(last->events.count(), 0);
      EXPECT_EQ(log.lines(), Lines{"The record #3 is cut short"});
    }
  }
}

TEST_F(PdbHeaderTest, LargestCountIsWrittenAndReadBack) {
  Bottle shared;
  PointerList bottles(releaseNothing, nullptr);
  for (int32_t i = 0; i < kMaxRecords; ++i) bottles.add(&shared);
  const std::string file = writeToMemory(bottles);
  EXPECT_EQ(hex(file.substr(76, 2)), "7F FF");
  EXPECT_EQ(file.size(), 80u + 8u * 32767u + 24u * 32767u);
  PointerList read(releaseBottle, nullptr);
  ASSERT_TRUE(readFromMemory(file, read));
  EXPECT_EQ(read.count(), kMaxRecords);
}

TEST_F(PdbHeaderTest, WritesAndReadsFilesOnDisk) {
  ScratchFolder folder;
  const TextString path(folder.file("bottles.pdb").c_str());
  PdbHeader writer;
  ASSERT_TRUE(writer.writeBottles(three_, path));
  EXPECT_EQ(readWholeFile(path.chars()), threeFile_);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"bottles.pdb"});

  PointerList read(releaseBottle, nullptr);
  PdbHeader reader;
  ASSERT_TRUE(reader.readBottles(read, path));
  EXPECT_EQ(describeAll(read), describeAll(three_));

  CapturedLog log;
  EXPECT_FALSE(reader.readBottles(read, TextString(folder.file("missing.pdb").c_str())));
  EXPECT_FALSE(reader.readBottles(read, TextString(folder.path().c_str())));
  EXPECT_FALSE(writer.writeBottles(three_, TextString(folder.path().c_str())));
  EXPECT_FALSE(writer.writeBottles(three_, TextString(folder.file("no/such/folder.pdb").c_str())));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(read.count(), 3);
}

TEST_F(PdbHeaderTest, TooManyBottlesRefusedBeforeCreatingAnything) {
  Bottle shared;
  PointerList bottles(releaseNothing, nullptr);
  for (int32_t i = 0; i <= kMaxRecords; ++i) bottles.add(&shared);
  ScratchFolder folder;
  CapturedLog log;
  PdbHeader header;
  EXPECT_FALSE(header.writeBottles(bottles, TextString(folder.file("big.pdb").c_str())));
  EXPECT_TRUE(folder.names().empty());

  std::string memory = "untouched";
  OutputFile out;
  out.openMemory(&memory);
  EXPECT_FALSE(header.writeBottles(bottles, out));
  EXPECT_TRUE(memory.empty());
  EXPECT_EQ(log.lines(), Lines(2, "Too many bottles (32768) for a PDB file: at most 32767"));
}

TEST_F(PdbHeaderTest, AbsentBottleRefused) {
  ScratchFolder folder;
  const std::string path = folder.file("bottles.pdb");
  writeWholeFile(path, "old bytes");
  PointerList bottles(releaseNothing, nullptr);
  bottles.add(three_.get(0));
  bottles.add(nullptr);
  CapturedLog log;
  PdbHeader header;
  EXPECT_FALSE(header.writeBottles(bottles, TextString(path.c_str())));
  EXPECT_EQ(log.lines(), Lines{"ERROR: The bottle is NULL"});
  EXPECT_EQ(readWholeFile(path), "old bytes");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"bottles.pdb"});
}

// Every write, and the final commit, fails in turn; the old file must survive each.
TEST_F(PdbHeaderTest, FailedWriteKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string path = folder.file("bottles.pdb");
  const std::string old = "the former bottle list";
  writeWholeFile(path, old);
  int32_t budget = 0;
  for (;; ++budget) {
    ASSERT_LT(budget, 1000);
    CapturedLog log;
    setOutputWriteBudget(budget);
    PdbHeader header;
    const bool written = header.writeBottles(three_, TextString(path.c_str()));
    setOutputWriteBudget(-1);
    if (written) break;
    EXPECT_EQ(log.lines(), Lines{"Error while writing the PDB file"}) << budget;
    EXPECT_EQ(readWholeFile(path), old) << budget;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bottles.pdb"}) << budget;
  }
  EXPECT_GT(budget, 20);
  EXPECT_EQ(readWholeFile(path), threeFile_);
}

TEST_F(PdbHeaderTest, FileSizeLimitKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string path = folder.file("bottles.pdb");
  const std::string old(10000, 'o');
  writeWholeFile(path, old);
  PointerList big(releaseBottle, nullptr);
  for (int32_t i = 0; i < 4; ++i) big.add(newBottle(i, 30000));

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  for (const rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{70000}, rlim_t{100000}}) {
    struct rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CapturedLog log;
    PdbHeader header;
    const bool written = header.writeBottles(big, TextString(path.c_str()));
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written) << limit;
    EXPECT_EQ(log.lines(), Lines{"Error while writing the PDB file"}) << limit;
    EXPECT_EQ(readWholeFile(path), old) << limit;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bottles.pdb"}) << limit;
  }
  signal(SIGXFSZ, previousHandler);
}

TEST_F(PdbHeaderTest, UnwritableFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  ScratchFolder folder;
  const std::string path = folder.file("bottles.pdb");
  writeWholeFile(path, "old");
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  CapturedLog log;
  PdbHeader header;
  EXPECT_FALSE(header.writeBottles(three_, TextString(path.c_str())));
  chmod(folder.path().c_str(), 0700);
  EXPECT_TRUE(log.lines().empty()) << "nothing was written, so the caller reports it";
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"bottles.pdb"});
}

}  // namespace
