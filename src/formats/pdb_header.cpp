// Writing and checked reading of the PDB file.
#include "pdb_header.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/input_file.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "formats/bottle_record.h"
#include "model/bottle.h"

namespace {

// Turns a list of bottles into a PDB file and back, the header fields passing through the
// PdbHeader object both ways. The path overloads open the file and hand over to the stream
// overloads, which do the work. Writing runs strictly forward: header, record list, gap, records,
// with the offsets worked out from packedSize before a record is packed. Reading checks the header
// and the whole record list first, then unpacks the records through one RecordBuffer into a
// private list, which reaches the caller's list only once the reading has succeeded.
constexpr char kDatabaseName[] = "vinorelBottlesDB";
constexpr uint16_t kWrittenAttributes = 0x8000;
constexpr uint32_t kWrittenCreationDate = 0x35223491;
constexpr uint32_t kWrittenModificationDate = 0x35226E89;
constexpr uint32_t kWrittenModificationNumber = 60;
constexpr uint8_t kWrittenRecordAttributes = 0x40;
constexpr char kType[] = "BOTL";
constexpr char kCreator[] = "VNRL";

// A number that the end of the file cuts in two reads as 0.
uint32_t readNumber(InputFile& in, size_t bytes) {
  uint8_t b[4] = {};
  if (in.read(b, bytes) != bytes) return 0;
  uint32_t value = 0;
  // The first byte read ends up most significant: the bytes 12 34 (hex) give 0x12, then 0x12 << 8
  // | 0x34 = 0x1234.
  for (size_t i = 0; i < bytes; ++i) value = value << 8 | b[i];
  return value;
}
uint8_t readFileByte(InputFile& in) { return static_cast<uint8_t>(readNumber(in, 1)); }
uint16_t readFileWord(InputFile& in) { return static_cast<uint16_t>(readNumber(in, 2)); }
uint32_t readFileLong(InputFile& in) { return readNumber(in, 4); }
bool readFileExact(InputFile& in, void* destination, size_t n) {
  return in.read(destination, n) == n;
}

bool writeFileBytes(OutputFile& out, const void* bytes, size_t n) { return out.write(bytes, n); }
bool writeFileByte(OutputFile& out, uint8_t value) { return out.writeByte(value); }
bool writeFileWord(OutputFile& out, uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return out.write(b, 2);
}
bool writeFileLong(OutputFile& out, uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return out.write(b, 4);
}
bool writeEntry(OutputFile& out, uint32_t offset, uint8_t attributes, const uint8_t uniqueId[3]) {
  return writeFileLong(out, offset) && writeFileByte(out, attributes) &&
         writeFileBytes(out, uniqueId, 3);
}
// Sends the bytes from the block's start up to the cursor, not the whole block, which may have
// spare room behind the record.
bool writeRecord(OutputFile& out, const RecordBuffer& buffer) {
  return writeFileBytes(out, buffer.block(), static_cast<size_t>(buffer.position()));
}

// The limit is the largest int16_t, the type in which both directions hold the count: 32768 would
// turn into -32768, which readBottles refuses.
bool tooManyBottles(const PointerList& bottles) {
  if (bottles.count() <= kMaxRecords) return false;
  logFormat("Too many bottles (%d) for a PDB file: at most %d", bottles.count(), kMaxRecords);
  return true;
}

// What the reader keeps of a list entry; the three bytes of uniqueId are read past and dropped.
struct Entry {
  uint32_t offset;
  uint8_t attributes;
};

}  // namespace

bool PdbHeader::writeBottles(const PointerList& bottles, const TextString& path) {
  // Checked before the output is opened, so that a list that is too long never touches path; the
  // overload below checks again for callers that bring their own output.
  if (tooManyBottles(bottles)) return false;
  OutputFile out;
  if (!out.open(path.chars())) return false;
  return writeBottles(bottles, out);
}

bool PdbHeader::writeBottles(const PointerList& bottles, OutputFile& out) {
  if (tooManyBottles(bottles)) {
    out.abandon();
    return false;
  }
  std::memset(name, 0, sizeof name);
  // Copies the 16 characters without their NUL; the memset before it leaves the other 16 bytes of
  // the field zero, so nothing of a name read earlier gets into the file.
  std::memcpy(name, kDatabaseName, sizeof kDatabaseName - 1);
  attributes = kWrittenAttributes;
  version = 0;
  creationDate = kWrittenCreationDate;
  modificationDate = kWrittenModificationDate;
  lastBackupDate = 0;
  modificationNumber = kWrittenModificationNumber;
  appInfoId = 0;
  sortInfoId = 0;
  // Five bytes, the NUL included, as type has room for it in memory; the file gets the first four.
  std::memcpy(type, kType, sizeof type);
  std::memcpy(creator, kCreator, sizeof creator);
  uniqueIdSeed = 0;
  nextRecordListId = 0;

  const auto n = static_cast<int16_t>(bottles.count());
  // The && chain stops at the first failed write, and written then keeps both loops below from
  // running, so a failure falls through to the one error message at the end.
  bool written = writeFileBytes(out, name, sizeof name) && writeFileWord(out, attributes) &&
                 writeFileWord(out, version) && writeFileLong(out, creationDate) &&
                 writeFileLong(out, modificationDate) && writeFileLong(out, lastBackupDate) &&
                 writeFileLong(out, modificationNumber) && writeFileLong(out, appInfoId) &&
                 writeFileLong(out, sortInfoId) && writeFileBytes(out, type, 4) &&
                 writeFileBytes(out, creator, 4) && writeFileLong(out, uniqueIdSeed) &&
                 writeFileLong(out, nextRecordListId) &&
                 writeFileWord(out, static_cast<uint16_t>(n));

  RecordBuffer buffer;
  // 1000 bytes is just the starting room: append grows the block for a longer record, and the
  // larger block serves the records after it.
  buffer.attach(std::make_unique<uint8_t[]>(1000), 1000);
  const uint8_t uniqueId[3] = {0, 0, 0};
  // The first record follows the list and the two gap bytes: for two bottles 78 + 2 + 8 * 2 = 96.
  // If the first packs to 40 bytes, the second gets offset 136.
  auto offset = static_cast<uint32_t>(kHeaderSize + 2 + kEntrySize * n);
  for (int32_t i = 0; written && i < n; ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle == nullptr) {
      logMessage("ERROR: The bottle is NULL");
      out.abandon();
      return false;
    }
    written = writeEntry(out, offset, kWrittenRecordAttributes, uniqueId);
    // packedSize must give exactly the number of bytes that pack produces below, as the offsets
    // are already written by then; a difference would shift the records after it away from their
    // entries.
    offset += static_cast<uint32_t>(packedSize(*bottle));
  }
  written = written && writeFileWord(out, 0);
  for (int32_t i = 0; written && i < n; ++i) {
    const auto* bottle = static_cast<const Bottle*>(bottles.get(i));
    if (bottle == nullptr) {
      logMessage("The bottle is NULL");
      out.abandon();
      return false;
    }
    pack(*bottle, buffer);
    written = writeRecord(out, buffer);
  }
  // commit is tried only when the writes before it succeeded; a failed write and a failed commit
  // both end in abandon.
  if (!written || !out.commit()) {
    out.abandon();
    logMessage("Error while writing the PDB file");
    return false;
  }
  return true;
}

bool PdbHeader::readBottles(PointerList& bottles, const TextString& path) {
  InputFile in;
  if (!in.open(path.chars())) return false;
  return readBottles(bottles, in);
}

bool PdbHeader::readBottles(PointerList& bottles, InputFile& in) {
  cutRecords = 0;
  skippedRecords = 0;
  if (!readFileExact(in, name, sizeof name)) return false;
  attributes = readFileWord(in);
  version = readFileWord(in);
  creationDate = readFileLong(in);
  modificationDate = readFileLong(in);
  lastBackupDate = readFileLong(in);
  modificationNumber = readFileLong(in);
  appInfoId = readFileLong(in);
  sortInfoId = readFileLong(in);
  if (!readFileExact(in, type, 4)) return false;
  type[4] = '\0';
  if (!equals(type, kType)) {
    logMessage("The Type is not 'BOTL'");
    return false;
  }
  if (!readFileExact(in, creator, 4)) return false;
  creator[4] = '\0';
  if (!equals(creator, kCreator)) {
    logMessage("The creator ID is not 'VNRL'");
    return false;
  }
  uniqueIdSeed = readFileLong(in);
  nextRecordListId = readFileLong(in);
  // Read as signed, so a count from 0x8000 up turns negative and is refused.
  const auto n = static_cast<int16_t>(readFileWord(in));
  if (n < 0) {
    logFormat("The number of records (%d) is not right.", n);
    return false;
  }

  // Offsets must lie after the record list, within the file, in order;
  // checking them all first keeps every allocation within the file's size.
  const uint64_t length = in.length();
  // The gap is not counted, so a file whose records follow the list directly is accepted too: for
  // two records the lowest offset is 94, though written files start at 96.
  const uint64_t listEnd = kHeaderSize + uint64_t{kEntrySize} * static_cast<uint64_t>(n);
  std::vector<Entry> entries;
  // The count is only a claim until the entries are read: a 100-byte file claiming 32767 records
  // reserves room for 100 / 8 = 12.
  entries.reserve(
      static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n), length / kEntrySize)));
  for (int32_t i = 0; i < n; ++i) {
    Entry entry;
    entry.offset = readFileLong(in);
    entry.attributes = readFileByte(in);
    readFileWord(in);
    readFileByte(in);
    const uint32_t previous = entries.empty() ? 0 : entries.back().offset;
    // Equal offsets pass and make an empty record. A file that ends inside the list is refused
    // here as well, since listEnd is then greater than length and no offset can satisfy both
    // limits.
    if (entry.offset < listEnd || entry.offset > length || entry.offset < previous) {
      logFormat("The offset of the record #%d (%u) is not right.", i + 1, entry.offset);
      return false;
    }
    entries.push_back(entry);
  }

  // Holds the new bottles until the end, so a read that fails halfway leaves bottles as it was.
  PointerList read(releaseBottle, nullptr);
  RecordBuffer buffer;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto number = static_cast<int32_t>(i + 1);
    // A record reaches to the next offset, the last one to the end of the file: offsets 96 and 136
    // in a file of 200 bytes give 40 and 64. The order checked above keeps the difference from
    // going below zero.
    const uint64_t end = i + 1 < entries.size() ? entries[i + 1].offset : length;
    // Tested before the size, so a deleted record of no bytes is not counted in skippedRecords.
    if (entries[i].attributes & kDeletedRecord) {
      logFormat("The record #%d is marked deleted. Ignoring.", number);
      continue;
    }
    if (end == entries[i].offset) {
      logFormat("The record #%d is empty. Ignoring.", number);
      ++skippedRecords;
      continue;
    }
    // Whatever a record claims, no more than the handheld's largest record
    // is read; bytes past the fields are never looked at anyway.
    const auto size =
        static_cast<size_t>(std::min<uint64_t>(end - entries[i].offset, kMaxRecordBytes));
    // Left uninitialised, as it is read over at once; emscripten's libc++
    // lacks std::make_unique_for_overwrite.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
    // Offsets ascend and a read stops at or before the next one, so the file is only ever moved
    // through forwards.
    if (!in.skipTo(entries[i].offset) || in.read(block.get(), size) != size) return false;
    if (block[0] != kRecordVersion) {
      logFormat("The record #%d has version %d; it is left out", number,
                static_cast<int8_t>(block[0]));
      ++skippedRecords;
      continue;
    }
    // attach keeps the cursor and the ran-out flag of the record before, so this loop relies on
    // unpack starting from a rewound buffer.
    buffer.attach(std::move(block), static_cast<int32_t>(size));
    auto* bottle = new Bottle;
    unpack(*bottle, buffer);
    if (buffer.ranOut()) {
      logFormat("The record #%d is cut short", number);
      ++cutRecords;
    }
    read.add(bottle);
  }
  // The bottles change owner here: reset must let go of the pointers without releasing the
  // bottles, which the caller's list now holds.
  for (int32_t i = 0; i < read.count(); ++i) bottles.add(read.get(i));
  read.reset();
  return true;
}
