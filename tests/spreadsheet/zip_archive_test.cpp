// Our ZIP reader against archives bent by hand: each shape a hostile file may take is refused with its reason.
#include <gtest/gtest.h>

#include <functional>

#include <zlib.h>

#include "sheet_fixtures.h"
#include "spreadsheet/zip_archive.h"

namespace {

// Two stored entries, so that every field sits where the test expects it.
std::string twoEntries() {
  // Each entry takes 30 bytes of local header, 5 of name and 5 of data. So a.xml has its name at
  // 30 and its data at 35, while b.xml has its header at 40 and its name at 70. The bends below
  // rely on these offsets; longer names or texts would shift them.
  std::string bytes;
  ByteOutput zipOut(bytes);
  ZipWriter zip(zipOut);
  EXPECT_TRUE(zip.add("a.xml", "hello", true));
  EXPECT_TRUE(zip.add("b.xml", "world", true));
  EXPECT_TRUE(zip.finish());
  return bytes;
}

// ZIP fields keep their lowest byte first: 0xfff0 is written as f0 ff. The bytes are overwritten
// in place, so the archive's length and all other offsets stay as they were.
void set16(std::string& zip, size_t at, uint32_t value) {
  zip[at] = static_cast<char>(value & 0xff);
  zip[at + 1] = static_cast<char>(value >> 8 & 0xff);
}

// The low half goes first, as in the 16-bit case.
void set32(std::string& zip, size_t at, uint32_t value) {
  set16(zip, at, value & 0xffff);
  set16(zip, at + 2, value >> 16);
}

// Field offsets in the tests count from these two signatures. Searching from the front gives the
// first entry's directory record, and from the back the end record. This holds as long as no
// entry's data contains the same four bytes.
size_t firstCentral(const std::string& zip) { return zip.find("PK\1\2"); }
size_t endRecord(const std::string& zip) { return zip.rfind("PK\5\6"); }

// Here open itself has to refuse, before any entry is read. The exact reason is compared too, so a
// bend that trips a different check than the intended one shows up as a failure.
TEST(ZipReader, RefusesHostileShapesWithAReason) {
  const struct {
    const char* label;
    std::function<void(std::string&)> bend;
    const char* reason;
  } cases[] = {
      {"a ZIP64 count with no ZIP64 record", [](std::string& z) { set16(z, endRecord(z) + 10, 0xffff); },
       "the ZIP archive is damaged"},
      {"a ZIP64 size with no ZIP64 field",
       [](std::string& z) { set32(z, firstCentral(z) + 24, 0xffffffff); }, "the ZIP archive is damaged"},
      {"several disks", [](std::string& z) { set16(z, endRecord(z) + 4, 1); },
       "the ZIP archive spans several disks"},
      {"absurd count",
       [](std::string& z) {
         // The end record holds the count twice, for this disk and for the whole archive. Both are
         // set so that they agree, and only the directory's size, far too small for 60000 records,
         // contradicts them.
         set16(z, endRecord(z) + 8, 60000);
         set16(z, endRecord(z) + 10, 60000);
       },
       "the ZIP archive is damaged"},
      {"directory past its end", [](std::string& z) { set32(z, endRecord(z) + 12, 5000); },
       "the ZIP archive is damaged"},
      {"local header past the directory",
       [](std::string& z) { set32(z, firstCentral(z) + 42, 0x7fffffff); },
       "the ZIP archive is damaged"},
      {"data past the directory",
       [](std::string& z) { set32(z, firstCentral(z) + 20, 1000); }, "the ZIP archive is damaged"},
      {"long name",
       [](std::string& z) { set16(z, firstCentral(z) + 28, 0xfff0); }, "the ZIP archive is damaged"},
      {"local name differs", [](std::string& z) { z[30] = 'c'; }, "the ZIP archive is damaged"},
      {"nul in name",
       [](std::string& z) {
         // The name stands in the local header and in the directory record, where it starts at
         // byte 46. Both second letters change together; otherwise the reader would report names
         // that differ instead of a broken one.
         z[31] = '\0';
         z[firstCentral(z) + 47] = '\0';
       },
       "the ZIP archive holds an entry with a broken name"},
      {"same name twice",
       [](std::string& z) {
         // Turns b.xml into a.xml in its local header and, by searching from the back, in the last
         // directory record, so the two copies of the name still agree.
         z[40 + 30] = 'a';
         z[z.rfind("PK\1\2") + 46] = 'a';
       },
       "the ZIP archive holds a.xml twice"},
      {"overlap",
       [](std::string& z) {
         // a.xml's data then runs over b.xml's local header.
         set32(z, firstCentral(z) + 20, 10);
         // The entry is stored, so its packed and plain sizes are kept equal. Its data then runs
         // from 35 to 45, five bytes into the header that starts at 40.
         set32(z, firstCentral(z) + 24, 10);
       },
       "the ZIP archive has entries that overlap"},
  };
  for (const auto& c : cases) {
    // A fresh archive for each case, so that no bend carries over into the next.
    std::string zip = twoEntries();
    c.bend(zip);
    ZipReader reader;
    std::string reason;
    EXPECT_FALSE(passReason(reader.open(asBytes(zip)), reason)) << c.label;
    EXPECT_EQ(reason, c.reason) << c.label;
  }
}

// One stored entry as ZIP64 writers lay it out: its sizes in the extra
// field of the local header (zip64Local), of the directory record, and the
// directory found through the ZIP64 end record (zip64End).
std::string zip64Archive(const std::string& name, const std::string& data, bool zip64Local, bool zip64End) {
  // Writes a number lowest byte first in the given width: le(0x04034b50, 4) gives "PK" followed by
  // bytes 3 and 4, the local header's signature.
  const auto le = [](uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
    return out;
  };
  // The checksum has to be the real one, since these archives are meant to be read successfully.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                   static_cast<uInt>(data.size())));
  // The entry is stored, so the plain and the packed size are the same number, 8 bytes each.
  const std::string sizes = le(data.size(), 8) + le(data.size(), 8);
  std::string local = le(0x04034b50, 4) + le(45, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(crc, 4);
  // All bits set in a 32-bit size means that the true value is in the ZIP64 extra field.
  local += zip64Local ? le(0xffffffff, 4) + le(0xffffffff, 4) : le(data.size(), 4) + le(data.size(), 4);
  // The extra field takes 20 bytes: 2 for its id, 2 for its length and 16 for the two sizes.
  local += le(name.size(), 2) + le(zip64Local ? 20 : 0, 2) + name;
  if (zip64Local) local += le(1, 2) + le(16, 2) + sizes;
  local += data;
  // The directory's extra field adds the local header's offset, hence a length of 24 instead of
  // 16. The offset is 0 because the only entry starts the archive.
  const std::string extra = le(1, 2) + le(24, 2) + sizes + le(0, 8);
  // The directory record uses the ZIP64 marks whatever the flags say, so even the plainest case
  // reads its sizes and offset from the extra field.
  std::string central = le(0x02014b50, 4) + le(45, 2) + le(45, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                        le(crc, 4) + le(0xffffffff, 4) + le(0xffffffff, 4) + le(name.size(), 2) +
                        le(extra.size(), 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                        le(0xffffffff, 4) + name + extra;
  std::string tail;
  if (zip64End) {
    // The ZIP64 end record follows the directory directly, so its offset is the length of all that
    // precedes it. The locator after it carries this offset.
    const uint64_t endAt = local.size() + central.size();
    // The 44 counts the bytes after the size field itself: 2 + 2 + 4 + 4 and four times 8.
    tail = le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) + le(1, 8) +
           le(1, 8) + le(central.size(), 8) + le(local.size(), 8);
    tail += le(0x07064b50, 4) + le(0, 4) + le(endAt, 8) + le(1, 4);
    // The ordinary end record holds only marks here, so the reader cannot find the directory
    // without following the locator.
    tail += le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(0xffff, 2) + le(0xffff, 2) +
            le(0xffffffff, 4) + le(0xffffffff, 4) + le(0, 2);
  } else {
    // Without a ZIP64 end record the true count, size and offset stand in the ordinary one.
    tail = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2) + le(central.size(), 4) +
           le(local.size(), 4) + le(0, 2);
  }
  return local + central + tail;
}

TEST(ZipReader, ReadsZip64HeadersAndDirectories) {
  const struct {
    const char* label;
    bool zip64Local;
    bool zip64End;
  } cases[] = {
      {"ZIP64 directory record", false, false},
      {"ZIP64 local header too", true, false},
      {"ZIP64 end record too", true, true},
  };
  for (const auto& c : cases) {
    const std::string zip = zip64Archive("xl/workbook.xml", "<workbook/>", c.zip64Local, c.zip64End);
    ZipReader reader;
    std::string reason;
    ASSERT_TRUE(passReason(reader.open(asBytes(zip)), reason)) << c.label << ": " << reason;
    std::string text;
    ASSERT_TRUE(passReason(reader.readAll("xl/workbook.xml", 100, text), reason)) << c.label << ": " << reason;
    EXPECT_EQ(text, "<workbook/>") << c.label;
  }
  // A ZIP64 field that claims more than the archive holds is damage.
  std::string claims = zip64Archive("a.xml", "hello", true, true);
  // Finds the local extra field by its id 1 and length 16; the directory's has length 24 and does
  // not match. The explicit length of 4 is needed because the pattern contains zero bytes. Four
  // bytes on is the low byte of the first size, which goes from 5 to 9.
  claims[claims.find(std::string("\x01\x00\x10\x00", 4)) + 4] = 9;
  ZipReader reader;
  std::string reason;
  std::string text;
  // The damage may be noticed on opening or only on reading, and either will do. If open fails,
  // the read is not attempted and the reason from open is the one checked.
  EXPECT_FALSE(passReason(reader.open(asBytes(claims)), reason) && passReason(reader.readAll("a.xml", 100, text), reason));
  EXPECT_NE(reason.find("damaged"), std::string::npos) << reason;
}

// The counterpart of the shapes refused on opening: these archives must open, and only reading the
// entry fails. Some cases alter the directory record and others the local header, because the two
// must agree with each other as well as with the data.
TEST(ZipReader, RefusesEntriesThatDoNotUnpackAsTheyClaim) {
  const std::string big(200000, 'x');
  std::string deflated;
  ByteOutput writerOut(deflated);
  ZipWriter writer(writerOut);
  ASSERT_TRUE(writer.add("packed.xml", big));
  ASSERT_TRUE(writer.finish());
  // Taken once and captured by value: each case works on a copy with the same layout, so the
  // offset holds for them all.
  const size_t central = firstCentral(deflated);

  const struct {
    const char* label;
    std::string zip;
    std::function<void(std::string&)> bend;
    const char* entry;
    const char* reason;
    ReadStatus::Code code;
  } cases[] = {
      {"stored crc", twoEntries(), [](std::string& z) { z[35] ^= 1; }, "a.xml", "a.xml is damaged", ReadStatus::Code::Corrupt},
      {"deflated crc", deflated, [=](std::string& z) { z[central + 16] ^= 1; }, "packed.xml",
       "packed.xml is damaged", ReadStatus::Code::Corrupt},
      {"size claimed", deflated, [=](std::string& z) { set32(z, central + 24, 1000); }, "packed.xml",
       "packed.xml is damaged", ReadStatus::Code::Corrupt},
      {"stream cut short", deflated,
       [=](std::string& z) { set32(z, central + 20, 20); }, "packed.xml", "packed.xml is damaged", ReadStatus::Code::Corrupt},
      {"unknown method", twoEntries(),
       [](std::string& z) { set16(z, firstCentral(z) + 10, 12); }, "a.xml", "a.xml cannot be unpacked", ReadStatus::Code::NotSupported},
      {"encrypted", twoEntries(),
       [](std::string& z) { set16(z, firstCentral(z) + 8, 1); }, "a.xml", "a.xml cannot be unpacked", ReadStatus::Code::NotSupported},
      {"local crc", twoEntries(), [](std::string& z) { z[14] ^= 1; }, "a.xml", "a.xml is damaged", ReadStatus::Code::Corrupt},
      {"local size", twoEntries(), [](std::string& z) { set32(z, 22, 4); }, "a.xml",
       "a.xml is damaged", ReadStatus::Code::Corrupt},
      {"local method", twoEntries(), [](std::string& z) { set16(z, 8, 8); }, "a.xml",
       "a.xml is damaged", ReadStatus::Code::Corrupt},
      {"missing", twoEntries(), [](std::string&) {}, "c.xml", "the archive has no c.xml", ReadStatus::Code::NotFound},
  };
  for (const auto& c : cases) {
    std::string zip = c.zip;
    c.bend(zip);
    ZipReader reader;
    std::string reason;
    ASSERT_TRUE(passReason(reader.open(asBytes(zip)), reason)) << c.label << ": " << reason;
    std::string out;
    // The limit is one byte above the longest entry, so that a refusal cannot come from the length
    // limit.
    const ReadStatus status = reader.readAll(c.entry, big.size() + 1, out);
    EXPECT_EQ(status.code(), c.code) << c.label;
    EXPECT_EQ(status.reason(), c.reason) << c.label;
  }
}

TEST(ZipReader, ChecksTheWholeEntryWhenTheReaderStopsEarly) {
  std::string big;
  // The multiplication scatters the numbers, so the text does not deflate to almost nothing and
  // unpacks in more than one piece. The largest product, 99999 times 7919, still fits in an int.
  for (int i = 0; i < 100000; ++i) big += std::to_string(i * 7919 % 100003) + ',';
  std::string zip;
  ByteOutput writerOut(zip);
  ZipWriter writer(writerOut);
  ASSERT_TRUE(writer.add("packed.xml", big));
  ASSERT_TRUE(writer.finish());
  // One byte near the end of the deflated data: the first pieces still inflate.
  zip[firstCentral(zip) - 20] ^= 0x10;
  ZipReader reader;
  std::string reason;
  ASSERT_TRUE(passReason(reader.open(asBytes(zip)), reason)) << reason;
  std::string first;
  // Stops after the first piece, long before the altered byte is reached. The reader has to go
  // through the rest by itself to find the damage.
  const ReadStatus status = reader.read("packed.xml", [&](const char* data, size_t n) {
    first.assign(data, n);
    return false;
  });
  EXPECT_EQ(status.code(), ReadStatus::Code::Corrupt);
  EXPECT_EQ(status.reason(), "packed.xml is damaged");
  // What was handed over before the damage is still a true beginning of the text, though the final
  // status rejects the entry.
  EXPECT_TRUE(big.starts_with(first));
}

TEST(ZipReader, ReadsWhatTheWriterWrote) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += std::to_string(i * 7919 % 100003) + ',';
  std::string zip;
  ByteOutput writerOut(zip);
  ZipWriter writer(writerOut);
  ASSERT_TRUE(writer.add("mimetype", "text/plain", true));
  ASSERT_TRUE(writer.add("dir/big.txt", big));
  ASSERT_TRUE(writer.add("empty", ""));
  ASSERT_TRUE(writer.finish());
  // Once the directory is written, a further entry has to be refused.
  EXPECT_FALSE(writer.add("late", "x"));
  // A comment after the directory, as some writers leave, still finds it.
  zip[zip.size() - 2] = 3;
  // An end record closes with the comment's length in two bytes, lowest first. The 3 set above
  // matches the three bytes added here, so the record still accounts for the whole tail.
  zip += "hi!";

  ZipReader reader;
  std::string reason;
  ASSERT_TRUE(passReason(reader.open(asBytes(zip)), reason)) << reason;
  EXPECT_TRUE(reader.has("dir/big.txt"));
  // Names match in full: a path does not make its folder an entry.
  EXPECT_FALSE(reader.has("dir"));
  std::string out;
  ASSERT_TRUE(passReason(reader.readAll("dir/big.txt", big.size(), out), reason)) << reason;
  EXPECT_EQ(out, big);
  ASSERT_TRUE(passReason(reader.readAll("mimetype", 100, out), reason)) << reason;
  // The string still held the big text, so this also shows that readAll replaces what was there
  // instead of adding to it.
  EXPECT_EQ(out, "text/plain");
  // A limit of 0 is enough for an empty entry, just as the exact size was for the big one; one
  // byte less, as below, is too little.
  ASSERT_TRUE(passReason(reader.readAll("empty", 0, out), reason)) << reason;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(passReason(reader.readAll("dir/big.txt", big.size() - 1, out), reason));
  EXPECT_EQ(reason, "dir/big.txt is too long");

  // The directory's search stops one longest comment back from the end.
  std::string far = zip;
  // A ZIP comment is at most 65535 bytes long, so 65536 blanks push the end record just out of the
  // searched range.
  far += std::string(65536, ' ');
  EXPECT_FALSE(passReason(reader.open(asBytes(far)), reason));
  EXPECT_EQ(reason, "the ZIP archive is cut short: its directory is missing");
}

}  // namespace
