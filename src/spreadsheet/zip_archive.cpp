/*
 * Reads ZIP archives held in memory and writes new ones to a byte output. For reading, open()
 * checks the whole directory before any entry can be used, and openEntry() then sets up an entry
 * reader that hands out pieces, stored or inflated, and compares size and CRC once the last is
 * out. The entry readers of one archive add to a shared count of unpacked bytes, which limits them
 * together. For writing, entries follow one another through add() or begin(), write() and end(),
 * while their directory records gather in memory until finish() puts them last. A write failure
 * sets failed_, after which the writer refuses further work.
 */
#include "spreadsheet/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "spreadsheet/spreadsheet.h"

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
// 1 January 2000, 00:00, written as DOS fields so that no time zone enters.
constexpr uint16_t kEntryDosTime = 0;
// The year since 1980 sits from bit 9, the month from bit 5 and the day below: 20 << 9 | 1 << 5 |
// 1 is 0x2821.
constexpr uint16_t kEntryDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;

// Written low byte first, so this one appears in a file as P, K, 3, 4, the bytes open() looks for
// in an archive cut short.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
// The fixed part of each record, before the name, extra field and comment of variable length.
constexpr size_t kLocalBytes = 30;
constexpr size_t kCentralBytes = 46;
constexpr size_t kEndBytes = 22;
constexpr size_t kMaxCommentBytes = 0xffff;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagDataDescriptor = 1 << 3;
constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kVersionNeeded = 20;

const char* const kDamaged = "the ZIP archive is damaged";

// Puts the number together from single bytes, so neither alignment nor the host's byte order
// matters. The caller must have checked that the bytes are there.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t get32(const uint8_t* p) {
  // Widened before shifting: a top byte of 0x80 or more would not fit a signed int after << 24.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8 & 0xff);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// Continues a running CRC. crcOf(0, nullptr, 0) gives the value to start from, and crc32_z takes a
// length of full size_t width.
uint32_t crcOf(uint32_t crc, const void* data, size_t n) {
  return static_cast<uint32_t>(
      crc32_z(crc, static_cast<const Bytef*>(data), static_cast<z_size_t>(n)));
}

}  // namespace

// Owns zlib's inflate state. Negative window bits select raw deflate data without zlib's header
// and checksum, which is how ZIP stores it, so the CRC is checked separately. The state points
// back at its z_stream, so the object must stay where it was built, and ready keeps inflateEnd
// from a state that was never set up.
struct ZipEntryReader::Inflater {
  z_stream stream{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

namespace {

}  // namespace

// The writing counterpart, raw deflate as well. The writer holds one only between begin() and
// end(), so a non-null deflater_ also means that an entry is open.
struct ZipWriter::Deflater {
  z_stream stream{};
  bool ready = false;
  Deflater() {
    ready = deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }
};

namespace {

// The offset of the end of central directory record, searched from the end
// back over the longest comment it may carry; npos when there is none.
size_t findEnd(std::span<const uint8_t> bytes) {
  // open() has refused anything shorter than kEndBytes, so this cannot wrap. For 70,000 bytes,
  // last is 69,978 and first is 4,443.
  const size_t last = bytes.size() - kEndBytes;
  const size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
  // The test compares before it decrements, so the body sees last at the start, first at the end,
  // and never goes below zero.
  for (size_t at = last + 1; at-- > first;) {
    const uint8_t* p = bytes.data() + at;
    // The record's comment must fit in the file, which passes over chance signature bytes whose
    // supposed comment length would run past the end.
    if (get32(p) == kEndSignature && at + kEndBytes + get16(p + 20) <= bytes.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

bool ZipReader::open(std::span<const uint8_t> bytes, std::string& reason) {
  // Emptied first and filled only after the last check, so a failed open() leaves an archive
  // without entries.
  bytes_ = {};
  entries_.clear();
  if (bytes.size() < kEndBytes) {
    reason = "the file is too short for a ZIP archive";
    return false;
  }
  const size_t end = findEnd(bytes);
  if (end == std::string_view::npos) {
    // A file that starts as an archive and has no directory at its end was
    // cut short (a download or a copy stopped early).
    const bool startsAsArchive = bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
    reason = startsAsArchive ? "the ZIP archive is cut short: its directory is missing"
                             : "the file is not a ZIP archive";
    return false;
  }
  const uint8_t* e = bytes.data() + end;
  const uint16_t disk = get16(e + 4);
  const uint16_t directoryDisk = get16(e + 6);
  const uint16_t diskCount = get16(e + 8);
  const uint16_t count = get16(e + 10);
  const uint32_t directorySize = get32(e + 12);
  const uint32_t directoryOffset = get32(e + 16);
  // All ones in a field mean that the real value is in a ZIP64 record. Tested before the bounds
  // below, which would call such an archive damaged.
  if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
    reason = "the ZIP archive is in ZIP64 form, which is not supported";
    return false;
  }
  if (disk != 0 || directoryDisk != 0 || diskCount != count) {
    reason = "the ZIP archive spans several disks";
    return false;
  }
  // Each record takes at least kCentralBytes, which also bounds an absurd count.
  if (directoryOffset > end || directorySize > end - directoryOffset ||
      static_cast<size_t>(count) * kCentralBytes > directorySize) {
    reason = kDamaged;
    return false;
  }

  std::vector<Entry> entries;
  entries.reserve(count);
  std::vector<std::pair<size_t, size_t>> spans;  // local header to end of data, per entry
  spans.reserve(count);
  const uint8_t* const directory = bytes.data() + directoryOffset;
  size_t at = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // at never passes directorySize, because each record is checked against what is left before it
    // is added, so the subtraction cannot wrap.
    if (directorySize - at < kCentralBytes) {
      reason = kDamaged;
      return false;
    }
    const uint8_t* c = directory + at;
    const size_t nameBytes = get16(c + 28);
    // The lengths of the name, extra field and comment. A 10-byte name with neither of the others
    // makes a record of 56 bytes.
    const size_t recordBytes = kCentralBytes + nameBytes + get16(c + 30) + get16(c + 32);
    if (get32(c) != kCentralSignature || recordBytes > directorySize - at) {
      reason = kDamaged;
      return false;
    }
    Entry entry;
    entry.flags = get16(c + 8);
    entry.method = get16(c + 10);
    entry.crc = get32(c + 16);
    entry.packedSize = get32(c + 20);
    entry.size = get32(c + 24);
    const uint32_t local = get32(c + 42);
    if (entry.packedSize == 0xffffffff || entry.size == 0xffffffff || local == 0xffffffff) {
      reason = "the ZIP archive is in ZIP64 form, which is not supported";
      return false;
    }
    entry.name = std::string_view(reinterpret_cast<const char*>(c + kCentralBytes), nameBytes);
    if (entry.name.empty() || entry.name.find('\0') != std::string_view::npos) {
      reason = "the ZIP archive holds an entry with a broken name";
      return false;
    }
    // The data lies behind the local header, which carries its own name and extra lengths.
    if (local > directoryOffset || directoryOffset - local < kLocalBytes) {
      reason = kDamaged;
      return false;
    }
    const uint8_t* l = bytes.data() + local;
    const size_t localName = get16(l + 26);
    const size_t dataOffset = local + kLocalBytes + localName + get16(l + 28);
    // The order of the tests matters: dataOffset within directoryOffset keeps the next subtraction
    // from wrapping and proves that the local name may be read.
    if (get32(l) != kLocalSignature || dataOffset > directoryOffset ||
        entry.packedSize > directoryOffset - dataOffset || localName != nameBytes ||
        std::string_view(reinterpret_cast<const char*>(l + kLocalBytes), localName) != entry.name) {
      reason = kDamaged;
      return false;
    }
    entry.dataOffset = dataOffset;
    // The local header's claims are kept here and compared in openEntry(), so a disagreement
    // spoils that entry and not the whole archive.
    entry.localMethod = get16(l + 8);
    entry.localCrc = get32(l + 14);
    entry.localPackedSize = get32(l + 18);
    entry.localSize = get32(l + 22);
    entries.push_back(entry);
    // A header at 0 with a 5-byte name and 100 packed bytes spans 0 to 135, the end not included.
    spans.emplace_back(local, dataOffset + entry.packedSize);
    at += recordBytes;
  }

  // Entries sharing bytes are how some bombs multiply their size; no writer needs them.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    // Sorted by start, so comparing neighbours is enough. An entry may begin exactly where the one
    // before it ends.
    if (spans[i].first < spans[i - 1].second) {
      reason = "the ZIP archive has entries that overlap";
      return false;
    }
  }
  // The order by name brings duplicates together here and is what find() needs for its binary
  // search.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].name == entries[i - 1].name) {
      reason = "the ZIP archive holds " + std::string(entries[i].name) + " twice";
      return false;
    }
  }
  bytes_ = bytes;
  entries_ = std::move(entries);
  return true;
}

const ZipReader::Entry* ZipReader::find(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::string_view n) { return e.name < n; });
  // For a missing name lower_bound gives the next larger one, hence the comparison. The pointer
  // holds until the next open().
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

bool ZipReader::has(std::string_view name) const { return find(name) != nullptr; }

ZipEntryReader::ZipEntryReader() = default;
ZipEntryReader::~ZipEntryReader() = default;

// Returns false so that callers can return the call itself. The reason must not be empty, since
// finish() takes an empty reason_ for success.
bool ZipEntryReader::fail(std::string reason) {
  reason_ = std::move(reason);
  done_ = true;
  return false;
}

bool ZipEntryReader::damaged() { return fail(name_ + " is damaged"); }

// The reader gets pointers into the archive's bytes and to this object's inflated_, so both must
// outlive it and stay in place.
bool ZipReader::openEntry(std::string_view name, ZipEntryReader& reader, std::string& reason) {
  reader = ZipEntryReader();
  const Entry* entry = find(name);
  if (entry == nullptr) {
    reason = "the archive has no " + std::string(name);
    return false;
  }
  if ((entry->flags & kFlagEncrypted) != 0 ||
      (entry->method != kMethodStored && entry->method != kMethodDeflated)) {
    reason = std::string(name) + " cannot be unpacked";
    return false;
  }
  reader.name_ = std::string(name);
  reader.done_ = false;
  reader.inflated_ = &inflated_;
  reader.packed_ = bytes_.data() + entry->dataOffset;
  reader.packedSize_ = entry->packedSize;
  reader.size_ = entry->size;
  reader.crc_ = entry->crc;
  reader.stored_ = entry->method == kMethodStored;
  reader.seen_ = crcOf(0, nullptr, 0);
  // With a data descriptor the local header may leave the three fields zero.
  const bool localClaims = (entry->flags & kFlagDataDescriptor) == 0 ||
                           entry->localCrc != 0 || entry->localSize != 0;
  // With a descriptor, a local CRC and size of zero skip the comparison, while either one being
  // set makes all three fields count. A stored entry needs equal sizes because nextStored() walks
  // up to size_ over bytes that were only bounded by the packed size.
  if (entry->localMethod != entry->method ||
      (localClaims && (entry->localCrc != entry->crc || entry->localSize != entry->size ||
                       entry->localPackedSize != entry->packedSize)) ||
      (reader.stored_ && entry->packedSize != entry->size)) {
    reader.damaged();
    reason = reader.reason_;
    return false;
  }
  if (!reader.stored_) {
    reader.inflater_ = std::make_unique<ZipEntryReader::Inflater>();
    if (!reader.inflater_->ready) {
      reason = "out of memory";
      return false;
    }
    z_stream& stream = reader.inflater_->stream;
    // The whole packed entry is given to zlib at once, so inflateInto() only has to supply room
    // for output. The cast drops const for zlib's interface, which does not write to its input.
    stream.next_in = const_cast<Bytef*>(reader.packed_);
    stream.avail_in = reader.packedSize_;
  }
  return true;
}

// A stored piece is a view into the archive itself. An inflated one lies in buffer_ and is
// overwritten by the next call.
bool ZipEntryReader::next(std::string_view& piece) {
  piece = {};
  if (done_) return false;
  if (stored_) {
    size_t n = 0;
    if (!nextStored(n)) return false;
    // nextStored() has already moved total_ on, so the piece starts n bytes back: the last 34,464
    // bytes of a 100,000-byte entry start at 65,536.
    piece = std::string_view(reinterpret_cast<const char*>(packed_ + total_ - n), n);
    return true;
  }
  // Made on first use, so stored entries and callers of nextInto() do without it.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kChunkBytes);
  size_t n = 0;
  if (!inflateInto(buffer_.get(), kChunkBytes, n)) return false;
  piece = std::string_view(buffer_.get(), n);
  return true;
}

// Inflates straight into the caller's memory. capacity must be above zero, or a stored entry would
// return true without getting any further.
bool ZipEntryReader::nextInto(char* into, size_t capacity, size_t& n) {
  n = 0;
  if (done_) return false;
  if (!stored_) return inflateInto(into, capacity, n);
  if (!nextStored(n, capacity)) return false;
  std::copy_n(packed_ + total_ - n, n, into);
  return true;
}

bool ZipEntryReader::tooBig() { return fail("the file unpacks to more than 1 GB"); }

// The next piece of a stored entry, counted and checked; it ends at total_.
bool ZipEntryReader::nextStored(size_t& n, size_t capacity) {
  // The CRC is compared on the call after the last piece, so a caller that leaves early has to use
  // finish(). False with an empty reason_ is the normal end, which an entry of no bytes reaches on
  // its first call.
  if (total_ == size_) {
    done_ = true;
    return seen_ == crc_ ? false : damaged();
  }
  // The rest fits a size_t on 32 bits too: the stored bytes are in memory.
  n = static_cast<size_t>(std::min<uint64_t>(std::min(capacity, kChunkBytes), size_ - total_));
  if (n > kMaxInflatedBytes - *inflated_) return tooBig();
  seen_ = crcOf(seen_, packed_ + total_, n);
  total_ += n;
  *inflated_ += n;
  return true;
}

bool ZipEntryReader::inflateInto(char* into, size_t capacity, size_t& n) {
  z_stream& stream = inflater_->stream;
  for (;;) {
    // The call that inflates the last bytes still returns them, and the following one comes here
    // to check the totals.
    if (streamEnded_) {
      done_ = true;
      // Bytes left after the stream's end are damage too.
      return total_ == size_ && seen_ == crc_ && stream.avail_in == 0 ? false : damaged();
    }
    stream.next_out = reinterpret_cast<Bytef*>(into);
    stream.avail_out = static_cast<uInt>(std::min(capacity, kChunkBytes));
    const uInt room = stream.avail_out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      // Z_BUF_ERROR here: the data ends before the stream does.
      return status == Z_MEM_ERROR ? fail("out of memory") : damaged();
    }
    streamEnded_ = status == Z_STREAM_END;
    n = room - stream.avail_out;
    total_ += n;
    *inflated_ += n;
    if (*inflated_ > kMaxInflatedBytes) return tooBig();
    // Measured against the packed bytes used so far, and only above kInflateRatioFloor, so that a
    // short but very repetitive entry passes.
    if (total_ > kInflateRatioFloor && total_ > kMaxInflateRatio * stream.total_in) {
      return fail(name_ + " unpacks to more than " + std::to_string(kMaxInflateRatio) +
                  " times its size, which no sheet does");
    }
    // More than the directory claims is damage, found before inflating on.
    if (total_ > size_) return damaged();
    // zlib can advance or reach its end without output. Going round again means that true always
    // comes with at least one byte, and an empty entry arrives at the check above.
    if (n == 0) continue;
    seen_ = crcOf(seen_, into, n);
    return true;
  }
}

// Reads what is left through next(), so the closing checks run however early the caller stopped.
// On a reader that has failed the loop ends at once and the first reason stands.
bool ZipEntryReader::finish() {
  std::string_view piece;
  while (next(piece)) {
  }
  return reason_.empty();
}

// chunk gets its pieces before the CRC has been compared, so what it collected counts only if this
// returns true.
bool ZipReader::read(std::string_view name,
                     const std::function<bool(const char* data, size_t n)>& chunk,
                     std::string& reason) {
  ZipEntryReader entry;
  if (!openEntry(name, entry, reason)) return false;
  // Once chunk has what it wants, the rest is only checked.
  std::string_view piece;
  while (entry.next(piece)) {
    if (!chunk(piece.data(), piece.size())) break;
  }
  if (!entry.finish()) {
    reason = entry.reason();
    return false;
  }
  return true;
}

// An entry of exactly limit bytes is accepted. With a limit of 100,000, a deflated entry of
// 120,000 adds its first 65,536 bytes and has the next piece refused, so out may hold a part when
// this returns false. Damage in the entry is reported ahead of its length.
bool ZipReader::readAll(std::string_view name, size_t limit, std::string& out,
                        std::string& reason) {
  out.clear();
  bool tooLong = false;
  const bool ok = read(
      name,
      [&](const char* data, size_t n) {
        if (out.size() + n > limit) {
          tooLong = true;
          return false;
        }
        out.append(data, n);
        return true;
      },
      reason);
  if (ok && tooLong) {
    reason = std::string(name) + " is too long";
    return false;
  }
  return ok;
}

ZipWriter::ZipWriter(ByteOutput& out) : out_(out) {}

ZipWriter::~ZipWriter() = default;

// All output goes through here, which keeps offset_ equal to the position in the archive. The
// offsets in the directory depend on that.
bool ZipWriter::put(std::string_view bytes) {
  if (failed_) return false;
  out_.bytes().append(bytes);
  offset_ += bytes.size();
  if (!out_.piece()) failed_ = true;
  return !failed_;
}

// Both headers share the fields from the version needed to the extra length.
std::string ZipWriter::commonFields(uint16_t flags, uint16_t method, uint32_t crc, uint32_t packed,
                                    uint32_t size, const std::string& name) {
  // These fields take 26 bytes. With the signature they make the 30 of a local header. The
  // directory record adds 2 before them and 14 after, which makes 46.
  std::string common;
  put16(common, kVersionNeeded);
  put16(common, flags);
  put16(common, method);
  put16(common, kEntryDosTime);
  put16(common, kEntryDosDate);
  put32(common, crc);
  put32(common, packed);
  put32(common, size);
  put16(common, static_cast<uint32_t>(name.size()));
  put16(common, 0);
  return common;
}

bool ZipWriter::startEntry(const std::string& name) {
  // Without ZIP64, an archive holds at most 65,535 entries within 4 GB.
  if (failed_ || deflater_ || name.empty() || name.size() > 0xffff || count_ == 0xffff) {
    failed_ = true;
    return false;
  }
  name_ = name;
  // Taken before the header is written, since the directory must point at the header's first byte.
  entryOffset_ = offset_;
  return true;
}

void ZipWriter::addToDirectory(uint16_t flags, uint16_t method, uint32_t crc, uint64_t packed,
                               uint64_t size) {
  // Called once the entry's data is out. The sizes were tested by the callers, so the casts lose
  // nothing, and an entry offset beyond 32 bits is caught by finish(), because offset_ only grows.
  put32(directory_, kCentralSignature);
  put16(directory_, kVersionNeeded);  // made by: MS-DOS attributes, version 2.0
  directory_ += commonFields(flags, method, crc, static_cast<uint32_t>(packed),
                             static_cast<uint32_t>(size), name_);
  put16(directory_, 0);  // comment length
  put16(directory_, 0);  // disk
  put16(directory_, 0);  // internal attributes
  put32(directory_, 0);  // external attributes
  put32(directory_, static_cast<uint32_t>(entryOffset_));
  directory_ += name_;
  ++count_;
}

bool ZipWriter::add(const std::string& name, std::string_view data, bool stored) {
  if (!stored) return begin(name) && write(data) && end();
  // The assignment yields true, so its negation returns false and marks the failure in one step.
  // The functions below use the same form.
  if (data.size() > 0xffffffffu || !startEntry(name)) return !(failed_ = true);
  // Stored data is at hand as a whole, so its CRC and size go into the local header and no
  // descriptor follows.
  const uint32_t crc = crcOf(crcOf(0, nullptr, 0), data.data(), data.size());
  const auto size = static_cast<uint32_t>(data.size());
  std::string header;
  put32(header, kLocalSignature);
  header += commonFields(kFlagUtf8, kMethodStored, crc, size, size, name);
  header += name;
  if (!put(header) || !put(data)) return false;
  addToDirectory(kFlagUtf8, kMethodStored, crc, size, size);
  return !tooLarge();
}

bool ZipWriter::begin(const std::string& name) {
  if (!startEntry(name)) return false;
  auto deflater = std::make_unique<Deflater>();
  if (!deflater->ready) return !(failed_ = true);
  // Handed over only once zlib is ready. From here until end() the entry counts as open.
  deflater_ = std::move(deflater);
  crc_ = crcOf(0, nullptr, 0);
  size_ = 0;
  packed_ = 0;
  std::string header;
  put32(header, kLocalSignature);
  // The CRC and sizes come in the descriptor after the data.
  header += commonFields(kFlagUtf8 | kFlagDataDescriptor, kMethodDeflated, 0, 0, 0, name);
  header += name;
  return put(header);
}

bool ZipWriter::deflateSome(std::string_view data, int flush) {
  z_stream& stream = deflater_->stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  char buffer[kChunkBytes / 4];
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const int status = deflate(&stream, flush);
    // Z_BUF_ERROR is no failure here: when the last round filled the buffer exactly and nothing is
    // left, zlib reports it without output, and the test at the end of the loop returns true.
    if (status == Z_STREAM_ERROR) return !(failed_ = true);
    const size_t n = sizeof buffer - stream.avail_out;
    packed_ += n;
    if (n > 0 && !put(std::string_view(buffer, n))) return false;
    // While writing, room left in the buffer means that zlib has taken all the input. When
    // finishing, only Z_STREAM_END says that the last bytes are out.
    if (flush == Z_FINISH ? status == Z_STREAM_END : stream.avail_out != 0) return true;
  }
}

bool ZipWriter::write(std::string_view data) {
  if (failed_ || !deflater_) return !(failed_ = true);
  while (!data.empty()) {
    // zlib counts in 32 bits.
    const std::string_view piece = data.substr(0, 1u << 30);
    // The CRC and size_ cover the unpacked bytes, while packed_ counts what deflate gives back. 3
    // GB of data pass in three pieces of 1 GB.
    crc_ = crcOf(crc_, piece.data(), piece.size());
    size_ += piece.size();
    if (!deflateSome(piece, Z_NO_FLUSH)) return false;
    data.remove_prefix(piece.size());
  }
  return !tooLarge();
}

bool ZipWriter::end() {
  if (failed_ || !deflater_) return !(failed_ = true);
  // Deflate still holds back data until it is finished, so packed_ is final only after this call.
  if (!deflateSome({}, Z_FINISH)) return false;
  deflater_.reset();
  // Tested before the descriptor, whose size fields hold just 32 bits.
  if (tooLarge()) return false;
  std::string descriptor;
  put32(descriptor, kDescriptorSignature);
  put32(descriptor, crc_);
  put32(descriptor, static_cast<uint32_t>(packed_));
  put32(descriptor, static_cast<uint32_t>(size_));
  if (!put(descriptor)) return false;
  addToDirectory(kFlagUtf8 | kFlagDataDescriptor, kMethodDeflated, crc_, packed_, size_);
  return true;
}

bool ZipWriter::tooLarge() {
  // Returns failed_ rather than the outcome of this test alone, so an earlier failure is reported
  // too.
  if (size_ > 0xffffffffu || packed_ > 0xffffffffu || offset_ > 0xffffffffu) failed_ = true;
  return failed_;
}

bool ZipWriter::finish() {
  if (failed_ || deflater_ || offset_ + directory_.size() > 0xffffffffu) return !(failed_ = true);
  // Both numbers are taken before directory_ is moved from and before put() raises offset_.
  const auto directoryOffset = static_cast<uint32_t>(offset_);
  const auto directorySize = static_cast<uint32_t>(directory_.size());
  std::string end = std::move(directory_);
  put32(end, kEndSignature);
  put16(end, 0);  // this disk
  put16(end, 0);  // the directory's disk
  // The entries on this disk, then in all. open() requires the two to be equal.
  put16(end, count_);
  put16(end, count_);
  put32(end, directorySize);
  put32(end, directoryOffset);
  put16(end, 0);  // comment length
  const bool written = put(end);
  // Set even after success, so that a later add(), begin() or finish() returns false and cannot
  // write behind the end record.
  failed_ = true;  // the archive is closed
  return written;
}
