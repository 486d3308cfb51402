// Reading an archive held in memory: its directory checked against the bytes (ZIP64 too), each entry inflated within bounds and checked.
#include "spreadsheet/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/read_status.h"
#include "foundation/byte_order.h"
#include "spreadsheet/zip_format.h"

using namespace zip_format;
using namespace byte_order;

namespace {

// Opening an archive runs from its end backwards: the end record, or the ZIP64 one before it,
// gives the place of the central directory, and each directory record leads to a local header and
// its data. Offsets are checked against the bytes before they are followed, so the entries that
// open keeps can later be read without further bounds checks. The entry names are views into the
// caller's bytes, sorted for binary search. Reading then sets up a ZipEntryReader on one entry's
// packed bytes, and that reader adds what it inflates to the archive's shared count.
const char* const kDamaged = "the ZIP archive is damaged";

// The offset of the end of central directory record, searched from the end
// back over the longest comment it may carry; npos when there is none.
size_t findEnd(std::span<const uint8_t> bytes) {
  // Needs at least kEndBytes bytes, which open checks first; with fewer this subtraction would
  // wrap round.
  const size_t last = bytes.size() - kEndBytes;
  // In a file of 100000 bytes last is 99978 and first is 34443, so the search covers 65536 offsets
  // and not the whole file.
  const size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
  // The decrement sits in the condition so that offset 0 is still tried and the unsigned counter
  // never has to go below zero to stop the loop.
  for (size_t at = last + 1; at-- > first;) {
    const uint8_t* p = bytes.data() + at;
    // The signature can also turn up by chance in a comment, so the comment length at offset 20
    // must fit in what follows. Bytes left over after the comment are accepted.
    if (loadLittleEndian32(p) == kEndSignature &&
        at + kEndBytes + loadLittleEndian16(p + 20) <= bytes.size()) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Where the central directory lies, and where the bytes before its end
// records stop.
struct DirectoryPlace {
  uint64_t count = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
  size_t limit = 0;
};

// The ZIP64 end record that the locator before the end record points to.
ReadStatus readZip64End(std::span<const uint8_t> bytes, size_t end, DirectoryPlace& place) {
  // The caller has made sure that the locator's 20 bytes lie before end and carry its signature.
  const uint8_t* locator = bytes.data() + end - kZip64LocatorBytes;
  const uint64_t at = loadLittleEndian64(locator + 8);
  if (loadLittleEndian32(locator + 4) != 0 || loadLittleEndian32(locator + 16) > 1) {
    return ReadStatus::notSupported("the ZIP archive spans several disks");
  }
  // The record must end at or before the locator. With end at 1000 the locator starts at 980, so
  // at may be 924 at most. The first test keeps the subtraction in the second from wrapping, and
  // both come before the signature is loaded.
  if (at > end - kZip64LocatorBytes || end - kZip64LocatorBytes - at < kZip64EndBytes ||
      loadLittleEndian32(bytes.data() + at) != kZip64EndSignature) {
    return ReadStatus::corrupt(kDamaged);
  }
  const uint8_t* e = bytes.data() + at;
  // Both disk numbers must be zero, and the entry count of this disk must equal the total.
  if (loadLittleEndian32(e + 16) != 0 || loadLittleEndian32(e + 20) != 0 ||
      loadLittleEndian64(e + 24) != loadLittleEndian64(e + 32)) {
    return ReadStatus::notSupported("the ZIP archive spans several disks");
  }
  place.count = loadLittleEndian64(e + 32);
  place.size = loadLittleEndian64(e + 40);
  place.offset = loadLittleEndian64(e + 48);
  // The directory has to end before the ZIP64 record, not just before the older end record.
  place.limit = static_cast<size_t>(at);
  return {};
}

// Fills place from the ZIP64 record when a locator stands directly before the end record,
// otherwise from the end record itself. Both ways pass the same range check at the end, so on
// success offset + size is at most limit and both fit a size_t.
ReadStatus readDirectoryPlace(std::span<const uint8_t> bytes, DirectoryPlace& place) {
  const size_t end = findEnd(bytes);
  if (end == std::string_view::npos) {
    // A file that starts as an archive and has no directory at its end was
    // cut short (a download or a copy stopped early).
    const bool startsAsArchive = bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
    return ReadStatus::corrupt(startsAsArchive ? "the ZIP archive is cut short: its directory is missing"
                             : "the file is not a ZIP archive");
  }
  const uint8_t* e = bytes.data() + end;
  if (end >= kZip64LocatorBytes && loadLittleEndian32(e - kZip64LocatorBytes) == kZip64LocatorSignature) {
    if (ReadStatus status = readZip64End(bytes, end, place); !status.ok()) return status;
  } else {
    // The fields that say a ZIP64 record holds them, where none is.
    if (loadLittleEndian16(e + 10) == 0xffff || loadLittleEndian32(e + 12) == kInZip64 ||
        loadLittleEndian32(e + 16) == kInZip64) {
      return ReadStatus::corrupt(kDamaged);
    }
    if (loadLittleEndian16(e + 4) != 0 || loadLittleEndian16(e + 6) != 0 ||
        loadLittleEndian16(e + 8) != loadLittleEndian16(e + 10)) {
      return ReadStatus::notSupported("the ZIP archive spans several disks");
    }
    // The order is that of the fields: count, size, offset, limit.
    place = {loadLittleEndian16(e + 10), loadLittleEndian32(e + 12), loadLittleEndian32(e + 16), end};
  }
  // Each record takes at least kCentralBytes, which also bounds an absurd count.
  if (place.offset > place.limit || place.size > place.limit - place.offset ||
      place.count > place.size / kCentralBytes) {
    return ReadStatus::corrupt(kDamaged);
  }
  return {};
}

// The 64-bit values of a ZIP64 extra field, in its order, for the fields
// whose 32-bit value says they are there. False when one is missing.
bool readZip64Extra(const uint8_t* extra, size_t length, std::initializer_list<uint64_t*> fields) {
  // Each extra field is a 2-byte id and a 2-byte size followed by its data; fewer than 4 bytes
  // left at the end are ignored.
  for (size_t at = 0; at + 4 <= length;) {
    const size_t size = loadLittleEndian16(extra + at + 2);
    if (at + 4 + size > length) return false;
    if (loadLittleEndian16(extra + at) == kZip64ExtraId) {
      size_t used = 0;
      for (uint64_t* field : fields) {
        // Only fields holding the marker take up room in the extra field. If size is marked and
        // packedSize is 100, the first 8 bytes go to size and packedSize stays as it is.
        if (*field != kInZip64) continue;
        if (used + 8 > size) return false;
        *field = loadLittleEndian64(extra + at + 4 + used);
        used += 8;
      }
      return true;
    }
    at += 4 + size;
  }
  // Without a ZIP64 field the 32-bit values stand as they are, unless one of them is the marker
  // and so has no real value.
  return std::none_of(fields.begin(), fields.end(), [](const uint64_t* f) { return *f == kInZip64; });
}

}  // namespace

// Finds where the entry's data starts and keeps the local copy of its fields for openEntry to
// compare. It needs entry.name and entry.packedSize, so readCentralRecord has to run first.
ReadStatus ZipReader::readLocalHeader(uint64_t local, const DirectoryLimits& limits,
                                      Entry& entry) const {
  // The data lies behind the local header, which carries its own name and extra lengths.
  if (local > limits.directoryOffset || limits.directoryOffset - local < kLocalBytes) {
    return ReadStatus::corrupt(kDamaged);
  }
  const uint8_t* l = bytes_.data() + local;
  const size_t localName = loadLittleEndian16(l + 26);
  const size_t extraBytes = loadLittleEndian16(l + 28);
  // The local extra field may differ in length from the directory's, so the offset must come from
  // here. A header at 0 with a 5-byte name and no extra field puts the data at 35.
  const uint64_t dataOffset = local + kLocalBytes + localName + extraBytes;
  // Header, name, extra field and data must all end before the directory starts. The dataOffset
  // test precedes the subtraction that relies on it, and the name is compared only once its length
  // is known to match.
  if (loadLittleEndian32(l) != kLocalSignature || dataOffset > limits.directoryOffset ||
      entry.packedSize > limits.directoryOffset - dataOffset || localName != entry.name.size() ||
      std::string_view(reinterpret_cast<const char*>(l + kLocalBytes), localName) != entry.name) {
    return ReadStatus::corrupt(kDamaged);
  }
  entry.dataOffset = static_cast<size_t>(dataOffset);
  entry.localMethod = loadLittleEndian16(l + 8);
  entry.localCrc = loadLittleEndian32(l + 14);
  entry.localPackedSize = loadLittleEndian32(l + 18);
  entry.localSize = loadLittleEndian32(l + 22);
  if (!readZip64Extra(l + kLocalBytes + localName, extraBytes, {&entry.localSize, &entry.localPackedSize})) {
    return ReadStatus::corrupt(kDamaged);
  }
  return {};
}

ReadStatus ZipReader::readCentralRecord(const DirectoryLimits& limits, size_t& at, Entry& entry,
                                        uint64_t& local) const {
  const uint8_t* c = bytes_.data() + limits.directoryOffset + at;
  // at never passes directorySize, since it moves only by record lengths checked below, so this
  // subtraction cannot wrap.
  if (limits.directorySize - at < kCentralBytes) {
    return ReadStatus::corrupt(kDamaged);
  }
  const size_t nameBytes = loadLittleEndian16(c + 28);
  const size_t extraBytes = loadLittleEndian16(c + 30);
  // The three variable parts after the fixed 46 bytes are name, extra field and comment; the
  // comment counts only towards finding the next record.
  const size_t recordBytes = kCentralBytes + nameBytes + extraBytes + loadLittleEndian16(c + 32);
  if (loadLittleEndian32(c) != kCentralSignature || recordBytes > limits.directorySize - at) {
    return ReadStatus::corrupt(kDamaged);
  }
  entry.flags = loadLittleEndian16(c + 8);
  entry.method = loadLittleEndian16(c + 10);
  entry.crc = loadLittleEndian32(c + 16);
  entry.packedSize = loadLittleEndian32(c + 20);
  entry.size = loadLittleEndian32(c + 24);
  local = loadLittleEndian32(c + 42);
  // The list follows the order in which ZIP64 stores the values: size, packed size, then local
  // header offset. Swapping them would assign the wrong numbers.
  if (!readZip64Extra(c + kCentralBytes + nameBytes, extraBytes, {&entry.size, &entry.packedSize, &local})) {
    return ReadStatus::corrupt(kDamaged);
  }
  // A view into the archive's bytes, not a copy, which is one reason the bytes must outlive the
  // reader.
  entry.name = std::string_view(reinterpret_cast<const char*>(c + kCentralBytes), nameBytes);
  if (entry.name.empty() || entry.name.find('\0') != std::string_view::npos) {
    return ReadStatus::corrupt("the ZIP archive holds an entry with a broken name");
  }
  at += recordBytes;
  return {};
}

namespace {

// Entries sharing bytes are how some bombs multiply their size; no writer
// needs them, nor one name twice.
template <class Entry>
ReadStatus entriesAreDistinct(std::vector<std::pair<uint64_t, uint64_t>>& spans,
                              std::vector<Entry>& entries) {
  // Sorted by start, it is enough to compare neighbours: if no span starts before the previous one
  // ends, no two overlap. Spans 0 to 50 and 50 to 90 merely touch and pass.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second) {
      return ReadStatus::corrupt("the ZIP archive has entries that overlap");
    }
  }
  // find depends on this order for its binary search, and it also brings equal names next to each
  // other for the check below.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].name == entries[i - 1].name) {
      return ReadStatus::corrupt("the ZIP archive holds " + std::string(entries[i].name) + " twice");
    }
  }
  return {};
}

}  // namespace

ReadStatus ZipReader::open(std::span<const uint8_t> bytes) {
  // The old archive is dropped first, so after a failed open the reader has no entries and every
  // lookup finds nothing.
  bytes_ = {};
  entries_.clear();
  if (bytes.size() < kEndBytes) {
    return ReadStatus::corrupt("the file is too short for a ZIP archive");
  }
  DirectoryPlace place;
  if (ReadStatus status = readDirectoryPlace(bytes, place); !status.ok()) return status;
  // Set before the loop because the two record readers take their bytes from the member; each
  // failure below clears it again.
  bytes_ = bytes;
  const DirectoryLimits limits{static_cast<size_t>(place.offset), static_cast<size_t>(place.size)};
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(place.count));
  std::vector<std::pair<uint64_t, uint64_t>> spans;  // local header to end of data, per entry
  spans.reserve(static_cast<size_t>(place.count));
  size_t at = 0;
  for (uint64_t i = 0; i < place.count; ++i) {
    Entry entry;
    uint64_t local = 0;
    ReadStatus status = readCentralRecord(limits, at, entry, local);
    if (status.ok()) status = readLocalHeader(local, limits, entry);
    if (!status.ok()) {
      bytes_ = {};
      return status;
    }
    entries.push_back(entry);
    // Built from the offsets the local header confirmed, so the span covers header, name, extra
    // field and data.
    spans.emplace_back(local, entry.dataOffset + entry.packedSize);
  }
  if (ReadStatus status = entriesAreDistinct(spans, entries); !status.ok()) {
    bytes_ = {};
    return status;
  }
  // Entries become visible to find only after every check has passed.
  entries_ = std::move(entries);
  return {};
}

const ZipReader::Entry* ZipReader::find(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::string_view n) { return e.name < n; });
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

bool ZipReader::has(std::string_view name) const { return find(name) != nullptr; }

ReadStatus ZipReader::openEntry(std::string_view name, ZipEntryReader& reader) {
  // Drops whatever the reader held from an earlier entry, including its inflating state, totals
  // and status.
  reader = ZipEntryReader();
  const Entry* entry = find(name);
  if (entry == nullptr) {
    return ReadStatus::notFound("the archive has no " + std::string(name));
  }
  if ((entry->flags & kFlagEncrypted) != 0 ||
      (entry->method != kMethodStored && entry->method != kMethodDeflated)) {
    return ReadStatus::notSupported(std::string(name) + " cannot be unpacked");
  }
  reader.name_ = std::string(name);
  reader.done_ = false;
  // Points at this archive's own count, so entries opened one after another or side by side share
  // one limit.
  reader.inflated_ = &inflated_;
  reader.packed_ = bytes_.data() + entry->dataOffset;
  reader.packedSize_ = entry->packedSize;
  reader.size_ = entry->size;
  reader.crc_ = entry->crc;
  reader.stored_ = entry->method == kMethodStored;
  // The CRC of no bytes, from which the running CRC goes on.
  reader.seen_ = crcOf(0, nullptr, 0);
  // With a data descriptor the local header may leave the three fields zero.
  const bool localClaims = (entry->flags & kFlagDataDescriptor) == 0 ||
                           entry->localCrc != 0 || entry->localSize != 0;
  // The directory and the local header must agree on the method, and on CRC and sizes where the
  // local header gives them. A stored entry is not packed, so its two sizes must also be equal.
  if (entry->localMethod != entry->method ||
      (localClaims && (entry->localCrc != entry->crc || entry->localSize != entry->size ||
                       entry->localPackedSize != entry->packedSize)) ||
      (reader.stored_ && entry->packedSize != entry->size)) {
    reader.damaged();
    return reader.status_;
  }
  if (!reader.stored_) {
    // Held by pointer so that moving the ZipEntryReader leaves the z_stream where it is; zlib's
    // state refers back to that address.
    reader.inflater_ = std::make_unique<ZipEntryReader::Inflater>();
    if (!reader.inflater_->ready) {
      return ReadStatus::corrupt("out of memory");
    }
    z_stream& stream = reader.inflater_->stream;
    // zlib's next_in may lack const, hence the cast; inflate only reads its input.
    stream.next_in = const_cast<Bytef*>(reader.packed_);
    // zlib takes its input in 32-bit counts; no sheet's part comes near.
    if (reader.packedSize_ > UINT32_MAX) {
      return ReadStatus::corrupt(std::string(name) + " is too large");
    }
    // The whole packed entry is given as input at once, so the reader never refills it, and input
    // left when the stream ends shows as damage.
    stream.avail_in = static_cast<uInt>(reader.packedSize_);
  }
  return {};
}

ReadStatus ZipReader::read(std::string_view name,
                           const std::function<bool(const char* data, size_t n)>& chunk) {
  ZipEntryReader entry;
  if (ReadStatus status = openEntry(name, entry); !status.ok()) return status;
  // Once chunk has what it wants, the rest is only checked.
  std::string_view piece;
  while (entry.next(piece)) {
    if (!chunk(piece.data(), piece.size())) break;
  }
  // Runs after an early stop as well as at the end, where it returns at once because the entry is
  // already done.
  entry.finish();
  return entry.status();
}

ReadStatus ZipReader::readAll(std::string_view name, size_t limit, std::string& out) {
  out.clear();
  bool tooLong = false;
  ReadStatus status = read(name, [&](const char* data, size_t n) {
    // Tested before appending, so out never grows past limit; an entry of exactly limit bytes is
    // accepted.
    if (out.size() + n > limit) {
      tooLong = true;
      return false;
    }
    out.append(data, n);
    return true;
  });
  // Damage found while checking the rest takes precedence over the length. On either failure out
  // may keep the pieces read so far.
  if (status.ok() && tooLong) return ReadStatus::corrupt(std::string(name) + " is too long");
  return status;
}
