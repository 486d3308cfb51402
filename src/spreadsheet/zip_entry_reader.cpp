// One entry of an archive inflated a piece at a time, counted against the archive's bounds and checked as it ends.
#include "spreadsheet/zip_archive.h"

#include <algorithm>
#include <memory>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_format.h"

using namespace zip_format;

ZipEntryReader::ZipEntryReader() = default;
ZipEntryReader::~ZipEntryReader() = default;

bool ZipEntryReader::fail(ReadStatus status) {
  status_ = std::move(status);
  done_ = true;
  return false;
}

bool ZipEntryReader::damaged() { return fail(ReadStatus::corrupt(name_ + " is damaged")); }

bool ZipEntryReader::next(std::string_view& piece) {
  piece = {};
  if (done_) return false;
  if (stored_) {
    size_t n = 0;
    if (!nextStored(n)) return false;
    piece = std::string_view(reinterpret_cast<const char*>(packed_ + total_ - n), n);
    return true;
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(kChunkBytes);
  size_t n = 0;
  if (!inflateInto(buffer_.get(), kChunkBytes, n)) return false;
  piece = std::string_view(buffer_.get(), n);
  return true;
}

bool ZipEntryReader::nextInto(char* into, size_t capacity, size_t& n) {
  n = 0;
  if (done_) return false;
  if (!stored_) return inflateInto(into, capacity, n);
  if (!nextStored(n, capacity)) return false;
  std::copy_n(packed_ + total_ - n, n, into);
  return true;
}

bool ZipEntryReader::tooBig() { return fail(ReadStatus::corrupt("the file unpacks to more than 1 GB")); }

// The next piece of a stored entry, counted and checked; it ends at total_.
bool ZipEntryReader::nextStored(size_t& n, size_t capacity) {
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
      return status == Z_MEM_ERROR ? fail(ReadStatus::corrupt("out of memory")) : damaged();
    }
    streamEnded_ = status == Z_STREAM_END;
    n = room - stream.avail_out;
    total_ += n;
    *inflated_ += n;
    if (*inflated_ > kMaxInflatedBytes) return tooBig();
    if (total_ > kInflateRatioFloor && total_ > kMaxInflateRatio * stream.total_in) {
      return fail(ReadStatus::corrupt(name_ + " unpacks to more than " + std::to_string(kMaxInflateRatio) +
                  " times its size, which no sheet does"));
    }
    // More than the directory claims is damage, found before inflating on.
    if (total_ > size_) return damaged();
    if (n == 0) continue;
    seen_ = crcOf(seen_, into, n);
    return true;
  }
}

ReadStatus ZipEntryReader::finish() {
  std::string_view piece;
  while (next(piece)) {
  }
  return status_;
}

