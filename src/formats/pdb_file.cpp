// Writing and checked reading of the PDB file.
#include "pdb_file.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/byte_output.h"
#include "foundation/byte_order.h"
#include "foundation/log.h"
#include "foundation/progress.h"
#include "formats/bottle_record.h"
#include "formats/record_spool.h"

namespace {

// Writes a cellar as a PDB file, and reads one back after checking it. Both directions follow the
// same layout: a header, a list with one entry per record, then the packed records, with numbers
// stored high byte first. Writing computes each record's offset from packedSize before packBottle
// appends any bytes. Reading checks the header and the entire list before it touches the cellar,
// then unpacks the records one by one and counts those it skips or finds cut.
constexpr char kDatabaseName[] = "vinorelBottlesDB";
constexpr uint16_t kWrittenAttributes = 0x8000;
constexpr uint32_t kWrittenCreationDate = 0x35223491;
constexpr uint32_t kWrittenModificationDate = 0x35226E89;
constexpr uint32_t kWrittenModificationNumber = 60;
constexpr uint8_t kWrittenRecordAttributes = 0x40;
constexpr char kType[4] = {'B', 'O', 'T', 'L'};
constexpr char kCreator[4] = {'V', 'N', 'R', 'L'};

using byte_order::storeBigEndian16;
using byte_order::storeBigEndian32;

// Reads big-endian numbers front to back; a number that the end of the file
// cuts in two reads as 0.
class FileReader {
 public:
  explicit FileReader(std::string_view file) : file_(file) {}

  uint8_t byte() {
    const char* at = take(1);
    return at != nullptr ? static_cast<uint8_t>(*at) : 0;
  }
  uint16_t word() {
    const char* at = take(2);
    return at != nullptr ? byte_order::loadBigEndian16(at) : 0;
  }
  uint32_t longWord() {
    const char* at = take(4);
    return at != nullptr ? byte_order::loadBigEndian32(at) : 0;
  }
  void skip(size_t bytes) { take(bytes); }
  bool exact(char* destination, size_t n) {
    if (position_ + n > file_.size()) return false;
    std::memcpy(destination, file_.data() + position_, n);
    position_ += n;
    return true;
  }

 private:
  // The next n bytes; nullptr, and nothing left to read, when the file ends first.
  const char* take(size_t n) {
    if (position_ + n > file_.size()) {
      position_ = file_.size();
      return nullptr;
    }
    const char* at = file_.data() + position_;
    position_ += n;
    return at;
  }

  std::string_view file_;
  size_t position_ = 0;
};

struct Entry {
  uint32_t offset;
  uint8_t attributes;
};

}  // namespace

PdbHeader writtenHeader(uint16_t numRecords) {
  PdbHeader header;
  // The terminating NUL is left out of the copy.
  std::memcpy(header.name, kDatabaseName, sizeof kDatabaseName - 1);
  header.attributes = kWrittenAttributes;
  header.creationDate = kWrittenCreationDate;
  header.modificationDate = kWrittenModificationDate;
  header.modificationNumber = kWrittenModificationNumber;
  std::memcpy(header.type, kType, sizeof kType);
  std::memcpy(header.creator, kCreator, sizeof kCreator);
  header.numRecords = numRecords;
  return header;
}

bool writePdb(const Cellar& cellar, Log& log, std::string& out) {
  ByteOutput output(out);
  return writePdb(cellar, log, output);
}

namespace {

bool writeDatabase(RecordSpool* setAside, const Cellar& cellar, Log& log, ByteOutput& output,
                   ProgressMeter* progress) {
  const size_t asideCount = setAside != nullptr ? setAside->bottles() : 0;
  const size_t count = asideCount + cellar.bottles().size();
  if (count > static_cast<size_t>(kMaxRecords)) {
    log.add(Message::TooManyBottles, count, kMaxRecords);
    return false;
  }
  const PdbHeader header = writtenHeader(static_cast<uint16_t>(count));
  std::string& out = output.bytes();
  const size_t start = out.size();
  const size_t recordsStart = kHeaderSize + kEntrySize * count + 2;
  out.resize(start + recordsStart);
  char* p = out.data() + start;
  std::memcpy(p, header.name, sizeof header.name);
  storeBigEndian16(p + 32, header.attributes);
  storeBigEndian16(p + 34, header.version);
  storeBigEndian32(p + 36, header.creationDate);
  storeBigEndian32(p + 40, header.modificationDate);
  storeBigEndian32(p + 44, header.lastBackupDate);
  storeBigEndian32(p + 48, header.modificationNumber);
  storeBigEndian32(p + 52, header.appInfoId);
  storeBigEndian32(p + 56, header.sortInfoId);
  std::memcpy(p + 60, header.type, 4);
  std::memcpy(p + 64, header.creator, 4);
  storeBigEndian32(p + 68, header.uniqueIdSeed);
  storeBigEndian32(p + 72, header.nextRecordListId);
  storeBigEndian16(p + 76, header.numRecords);
  // The record list comes first, so the records' sizes are summed from the
  // texts' spans before any is packed.
  auto offset = static_cast<uint32_t>(recordsStart);
  for (size_t i = 0; i < count; ++i) {
    char* entry = p + kHeaderSize + kEntrySize * i;
    storeBigEndian32(entry, offset);
    entry[4] = static_cast<char>(kWrittenRecordAttributes);
    offset += static_cast<uint32_t>(
        i < asideCount ? setAside->recordSize(static_cast<uint32_t>(i))
                       : packedSize(cellar, cellar.bottles()[i - asideCount]));
  }
  // In memory the whole file then takes one more allocation at most.
  if (!output.draining()) out.reserve(start + offset);

  if (asideCount > 0 && !setAside->writeRecords(output)) {
    log.add(Message::PdbWriteFailed);
    return false;
  }
  const size_t rest = cellar.bottles().size();
  for (size_t i = 0; i < rest && !output.failed(); ++i) {
    packBottle(cellar, cellar.bottles()[i], output.bytes());
    if (!output.piece()) break;
    if (progress != nullptr) progress->advance(static_cast<int64_t>(asideCount + i + 1), static_cast<int64_t>(count));
  }
  return true;
}

}  // namespace

bool writePdb(const Cellar& cellar, Log& log, ByteOutput& output, ProgressMeter* progress) {
  return writeDatabase(nullptr, cellar, log, output, progress);
}

bool writePdb(RecordSpool& setAside, const Cellar& rest, Log& log, ByteOutput& output,
              ProgressMeter* progress) {
  return writeDatabase(&setAside, rest, log, output, progress);
}

bool readPdb(std::string_view file, Cellar& cellar, Log& log, PdbReadReport& report,
             PdbHeader* header) {
  return readPdb(SharedBytes::copyOf(file), cellar, log, report, header);
}

namespace {

// The header's fields, type and creator checked. False when the file is
// refused, its reason logged.
bool readHeader(std::string_view file, PdbHeader& header, Log& log) {
  FileReader in(file);
  in.exact(header.name, sizeof header.name);
  header.attributes = in.word();
  header.version = in.word();
  header.creationDate = in.longWord();
  header.modificationDate = in.longWord();
  header.lastBackupDate = in.longWord();
  header.modificationNumber = in.longWord();
  header.appInfoId = in.longWord();
  header.sortInfoId = in.longWord();
  // A file cut before its type or creator says nothing of them.
  if (in.exact(header.type, 4) && std::memcmp(header.type, kType, 4) != 0) {
    log.add(Message::WrongType);
    return false;
  }
  if (in.exact(header.creator, 4) && std::memcmp(header.creator, kCreator, 4) != 0) {
    log.add(Message::WrongCreator);
    return false;
  }
  header.uniqueIdSeed = in.longWord();
  header.nextRecordListId = in.longWord();
  header.numRecords = in.word();
  const auto n = static_cast<int16_t>(header.numRecords);
  if (file.size() >= kHeaderSize && n < 0) {
    log.add(Message::WrongRecordCount, n);
    return false;
  }
  if (file.size() < kHeaderSize + uint64_t{kEntrySize} * static_cast<uint64_t>(std::max<int16_t>(n, 0))) {
    log.add(Message::PdbCutShort);
    return false;
  }
  return true;
}

// The record list: offsets after it, within the file, in order. False,
// logged, on the first that is not.
bool readEntries(std::string_view file, uint16_t count, std::vector<Entry>& entries, Log& log) {
  const uint64_t listEnd = kHeaderSize + uint64_t{kEntrySize} * count;
  FileReader in(file.substr(kHeaderSize));
  entries.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.offset = in.longWord();
    entry.attributes = in.byte();
    in.skip(3);  // the record's unique ID
    const uint32_t previous = entries.empty() ? 0 : entries.back().offset;
    if (entry.offset < listEnd || entry.offset > file.size() || entry.offset < previous) {
      log.add(Message::WrongRecordOffset, Record{i + 1}, entry.offset);
      return false;
    }
    entries.push_back(entry);
  }
  return true;
}

// An empty record list with bytes after its gap, other than padding and the
// app-info and sort-info blocks: records that the count leaves out.
void tellBytesAfterEmptyList(std::string_view file, const PdbHeader& header, Log& log,
                             PdbReadReport& report) {
  const size_t start = kHeaderSize + 2;
  if (header.numRecords != 0 || file.size() <= start) return;
  size_t end = file.size();
  for (const uint32_t block : {header.appInfoId, header.sortInfoId}) {
    if (block >= start && block < end) end = block;
  }
  const std::string_view after = file.substr(start, end - start);
  if (after.find_first_not_of('\0') == std::string_view::npos) return;
  log.add(Message::PdbBytesAfterRecordList, after.size());
  report.unreadBytes = static_cast<int64_t>(after.size());
}

// Record number (from 1) of the file into read, unless it gives no bottle.
void readRecord(std::string_view file, const Entry& entry, uint64_t end, int32_t number,
                Cellar& read, Log& log, PdbReadReport& report) {
  if (entry.attributes & kDeletedRecord) {
    log.add(Message::RecordDeleted, Record{number});
    return;
  }
  if (end == entry.offset) {
    log.add(Message::PdbRecordEmpty, Record{number});
    ++report.skippedRecords;
    return;
  }
  // Whatever a record claims, no more than the handheld's largest record
  // is looked at; bytes past the fields are never read anyway.
  const auto size = static_cast<size_t>(std::min<uint64_t>(end - entry.offset, kMaxRecordSize));
  const std::string_view record = file.substr(entry.offset, size);
  if (static_cast<uint8_t>(record[0]) != kRecordVersion) {
    log.add(Message::WrongRecordVersion, Record{number}, static_cast<int8_t>(record[0]));
    ++report.skippedRecords;
    return;
  }
  const RecordReading reading = unpackBottle(record, read);
  if (reading.cut) {
    log.add(Message::RecordCutShort, Record{number});
    ++report.cutRecords;
    return;
  }
  if (reading.claimedEvents > 0) {
    log.add(Message::RecordClaimsTooManyNotes, Record{number}, reading.claimedEvents);
  }
  // The bytes past the ones looked at are after the bottle too. Zeros
  // alone are padding, which some writers put between records.
  const size_t bottleEnd = entry.offset + size - reading.bytesAfter;
  const std::string_view after = file.substr(bottleEnd, static_cast<size_t>(end - bottleEnd));
  const bool lost = after.find_first_not_of('\0') != std::string_view::npos;
  if (lost) log.add(Message::RecordBytesAfterBottle, Record{number}, after.size());
  if (reading.claimedEvents > 0 || lost) ++report.damagedRecords;
}

}  // namespace

bool readPdb(const SharedBytes& source, Cellar& cellar, Log& log, PdbReadReport& report,
             PdbHeader* headerOut, ProgressMeter* progress) {
  report = PdbReadReport();
  const std::string_view file = source.view();
  PdbHeader header;
  if (!readHeader(file, header, log)) return false;
  if (headerOut != nullptr) *headerOut = header;
  std::vector<Entry> entries;
  if (!readEntries(file, header.numRecords, entries, log)) return false;
  tellBytesAfterEmptyList(file, header, log, report);

  Cellar read(source);
  read.reserve(entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (progress != nullptr) progress->advance(static_cast<int64_t>(i), static_cast<int64_t>(entries.size()));
    const uint64_t end = i + 1 < entries.size() ? entries[i + 1].offset : file.size();
    readRecord(file, entries[i], end, static_cast<int32_t>(i + 1), read, log, report);
  }
  cellar = std::move(read);
  return true;
}
