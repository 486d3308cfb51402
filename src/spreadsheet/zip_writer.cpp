// Writing an archive as its entries come: deflated in pieces, one fixed time, the directory at the end.
#include "spreadsheet/zip_archive.h"

#include <zlib.h>

#include <memory>

#include "foundation/byte_order.h"
#include "spreadsheet/zip_format.h"

using namespace zip_format;
using namespace byte_order;

namespace {

// 1 January 2000, 00:00, written as DOS fields so that no time zone enters.
constexpr uint16_t kEntryDosTime = 0;
// The fields pack as year since 1980, month and day: 20 << 9 is 10240, 1 << 5 is 32, and the day
// adds 1, which makes 10273. The shifts bind tighter than the ors.
constexpr uint16_t kEntryDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;

}  // namespace

// Owns one entry's zlib state. The state inside zlib points back at its z_stream, so the object
// must neither be copied nor move, which is why it lives on the heap behind a pointer.
struct ZipWriter::Deflater {
  z_stream stream{};
  bool ready = false;
  Deflater() {
    // Negative window bits ask for raw deflate data without zlib's own header and checksum, as ZIP
    // entries need. The CRC is kept separately in crc_.
    ready = deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }
};

ZipWriter::ZipWriter(ByteOutput& out) : out_(out) {}

ZipWriter::~ZipWriter() = default;

// Archive bytes leave through here, so offset_ stays the position of the next byte and can serve
// as an entry's offset. A failure sticks: later calls return false and append nothing.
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
  // These fields come to 26 bytes, so a local header is 30 bytes with its signature, followed by
  // the name.
  std::string common;
  appendLittleEndian16(common, kVersionNeeded);
  appendLittleEndian16(common, flags);
  appendLittleEndian16(common, method);
  appendLittleEndian16(common, kEntryDosTime);
  appendLittleEndian16(common, kEntryDosDate);
  appendLittleEndian32(common, crc);
  appendLittleEndian32(common, packed);
  appendLittleEndian32(common, size);
  appendLittleEndian16(common, static_cast<uint16_t>(name.size()));
  appendLittleEndian16(common, 0);
  return common;
}

// Must run before the entry's header is put, because entryOffset_ has to point at that header. A
// set deflater_ means that an entry is still open; refusing a start, even for an empty name, fails
// the whole archive.
bool ZipWriter::startEntry(const std::string& name) {
  // Without ZIP64, an archive holds at most 65,535 entries within 4 GB.
  if (failed_ || deflater_ || name.empty() || name.size() > 0xffff || count_ == 0xffff) {
    failed_ = true;
    return false;
  }
  name_ = name;
  entryOffset_ = offset_;
  return true;
}

// Records gather in memory because the directory has to follow the data. The name and offset are
// those startEntry() kept. The narrowing casts hold for an archive that finishes, since sizes are
// checked by the callers and finish() refuses an offset beyond 32 bits.
void ZipWriter::addToDirectory(uint16_t flags, uint16_t method, uint32_t crc, uint64_t packed,
                               uint64_t size) {
  appendLittleEndian32(directory_, kCentralSignature);
  appendLittleEndian16(directory_, kVersionNeeded);  // made by: MS-DOS attributes, version 2.0
  directory_ += commonFields(flags, method, crc, static_cast<uint32_t>(packed),
                             static_cast<uint32_t>(size), name_);
  appendLittleEndian16(directory_, 0);  // comment length
  appendLittleEndian16(directory_, 0);  // disk
  appendLittleEndian16(directory_, 0);  // internal attributes
  appendLittleEndian32(directory_, 0);  // external attributes
  appendLittleEndian32(directory_, static_cast<uint32_t>(entryOffset_));
  directory_ += name_;
  ++count_;
}

bool ZipWriter::add(const std::string& name, std::string_view data, bool stored) {
  if (!stored) return begin(name) && write(data) && end();
  // The form !(failed_ = true) marks the archive failed and gives false in one expression.
  if (data.size() > 0xffffffffu || !startEntry(name)) return !(failed_ = true);
  // Stored data is at hand whole, so its CRC and sizes go straight into the local header and no
  // descriptor follows.
  const uint32_t crc = crcOf(crcOf(0, nullptr, 0), data.data(), data.size());
  const auto size = static_cast<uint32_t>(data.size());
  std::string header;
  appendLittleEndian32(header, kLocalSignature);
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
  // Set only once zlib is ready. From here until end(), a non-null deflater_ is the sign of an
  // open entry.
  deflater_ = std::move(deflater);
  crc_ = crcOf(0, nullptr, 0);
  size_ = 0;
  packed_ = 0;
  std::string header;
  appendLittleEndian32(header, kLocalSignature);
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
    // Z_BUF_ERROR is let through: it comes when the previous round used up the input just as the
    // buffer filled. That round makes no bytes, leaves room in the buffer and ends the loop.
    if (status == Z_STREAM_ERROR) return !(failed_ = true);
    const size_t n = sizeof buffer - stream.avail_out;
    packed_ += n;
    if (n > 0 && !put(std::string_view(buffer, n))) return false;
    // Without a flush, room left in the buffer shows that the input is used up, while a full
    // buffer may mean more output waiting. Finishing goes on until zlib reports the stream's end.
    if (flush == Z_FINISH ? status == Z_STREAM_END : stream.avail_out != 0) return true;
  }
}

bool ZipWriter::write(std::string_view data) {
  if (failed_ || !deflater_) return !(failed_ = true);
  // Data of 2.5 GiB goes through as pieces of 1, 1 and 0.5 GiB; empty data skips the loop.
  while (!data.empty()) {
    // zlib counts in 32 bits.
    const std::string_view piece = data.substr(0, 1u << 30);
    crc_ = crcOf(crc_, piece.data(), piece.size());
    size_ += piece.size();
    if (!deflateSome(piece, Z_NO_FLUSH)) return false;
    data.remove_prefix(piece.size());
  }
  return !tooLarge();
}

bool ZipWriter::end() {
  if (failed_ || !deflater_) return !(failed_ = true);
  // zlib may still hold output back, so packed_ is final only after this call.
  if (!deflateSome({}, Z_FINISH)) return false;
  deflater_.reset();
  // Checked before the casts below, which would otherwise cut the sizes to 32 bits.
  if (tooLarge()) return false;
  std::string descriptor;
  appendLittleEndian32(descriptor, kDescriptorSignature);
  appendLittleEndian32(descriptor, crc_);
  appendLittleEndian32(descriptor, static_cast<uint32_t>(packed_));
  appendLittleEndian32(descriptor, static_cast<uint32_t>(size_));
  if (!put(descriptor)) return false;
  // The flags and method repeat those of the local header, but here the real CRC and sizes take
  // the place of its zeros.
  addToDirectory(kFlagUtf8 | kFlagDataDescriptor, kMethodDeflated, crc_, packed_, size_);
  return true;
}

bool ZipWriter::tooLarge() {
  if (size_ > 0xffffffffu || packed_ > 0xffffffffu || offset_ > 0xffffffffu) failed_ = true;
  return failed_;
}

bool ZipWriter::finish() {
  if (failed_ || deflater_ || offset_ + directory_.size() > 0xffffffffu) return !(failed_ = true);
  const auto directoryOffset = static_cast<uint32_t>(offset_);
  const auto directorySize = static_cast<uint32_t>(directory_.size());
  // The end record joins the directory so that both go out in one put(). The offset and size are
  // taken before this move, which gives up directory_'s contents.
  std::string end = std::move(directory_);
  appendLittleEndian32(end, kEndSignature);
  appendLittleEndian16(end, 0);  // this disk
  appendLittleEndian16(end, 0);  // the directory's disk
  appendLittleEndian16(end, count_);
  appendLittleEndian16(end, count_);
  appendLittleEndian32(end, directorySize);
  appendLittleEndian32(end, directoryOffset);
  appendLittleEndian16(end, 0);  // comment length
  const bool written = put(end);
  // Set after the result is saved, so that a successful finish() still returns true while later
  // calls are refused.
  failed_ = true;  // the archive is closed
  return written;
}
