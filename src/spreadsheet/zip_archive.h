// The ZIP side of both spreadsheet formats: bounded reading of entries and deterministic writing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/byte_output.h"
#include "spreadsheet/read_status.h"

class ZipEntryReader;

// Reads entries of an archive held in memory, in ZIP64 form too; the bytes
// must outlive the reader. open checks the whole directory against the
// bytes, so that read never looks outside them. Every entry is inflated through a fixed buffer;
// counted from what inflates, not from what the directory claims, the
// entries read together stop at kMaxInflatedBytes and each at
// kMaxInflateRatio times what it has consumed.
class ZipReader {
 public:
  ZipReader() = default;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  ReadStatus open(std::span<const uint8_t> bytes);
  bool has(std::string_view name) const;
  // Hands the inflated bytes of entry name to chunk in pieces; chunk returns
  // false to stop early (still a success). Either way the whole entry is
  // inflated and checked against its CRC-32 and the sizes both of its headers
  // give, so that a damaged entry fails ("NAME is damaged") even when what
  // was wanted came before the damage.
  ReadStatus read(std::string_view name, const std::function<bool(const char* data, size_t n)>& chunk);
  // The same a piece at a time, as the caller asks: reader is set to the
  // start of entry name. The reader must not outlive this.
  ReadStatus openEntry(std::string_view name, ZipEntryReader& reader);
  // The whole entry, when it is at most limit bytes.
  ReadStatus readAll(std::string_view name, size_t limit, std::string& out);
  // What every read so far has inflated, the count bounded by kMaxInflatedBytes.
  uint64_t inflatedBytes() const { return inflated_; }

 private:
  struct Entry {
    std::string_view name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    size_t dataOffset = 0;
    // What the local header says; writers that stream leave them zero and
    // say so in flags.
    uint16_t localMethod = 0;
    uint32_t localCrc = 0;
    uint64_t localPackedSize = 0;
    uint64_t localSize = 0;
  };
  struct DirectoryLimits {
    size_t directoryOffset;
    size_t directorySize;
  };
  const Entry* find(std::string_view name) const;
  // The record at `at` in the directory (at moves past it), and its local
  // header's offset.
  ReadStatus readCentralRecord(const DirectoryLimits& limits, size_t& at, Entry& entry,
                               uint64_t& local) const;
  ReadStatus readLocalHeader(uint64_t local, const DirectoryLimits& limits, Entry& entry) const;

  std::span<const uint8_t> bytes_;
  std::vector<Entry> entries_;  // sorted by name
  uint64_t inflated_ = 0;       // by every read so far
};

// One entry of a ZipReader, inflated a piece at a time within the reader's
// bounds and checked as it ends.
class ZipEntryReader {
 public:
  ZipEntryReader();
  ~ZipEntryReader();
  ZipEntryReader(ZipEntryReader&&) = default;
  ZipEntryReader& operator=(ZipEntryReader&&) = default;

  // The next piece, valid until the next call; false at the end, which
  // status() tells when the entry is damaged or too large.
  bool next(std::string_view& piece);
  // The same into the caller's room (as a parser's own buffer, which spares
  // a copy of each piece): n bytes, at most capacity.
  bool nextInto(char* into, size_t capacity, size_t& n);
  // Reads what is left, only to check it.
  ReadStatus finish();
  const ReadStatus& status() const { return status_; }

 private:
  friend class ZipReader;
  struct Inflater;
  bool fail(ReadStatus status);
  bool damaged();
  bool tooBig();
  bool nextStored(size_t& n, size_t capacity = SIZE_MAX);
  bool inflateInto(char* into, size_t capacity, size_t& n);

  std::string name_;
  uint64_t* inflated_ = nullptr;  // the archive's count, across its entries
  const uint8_t* packed_ = nullptr;
  uint64_t packedSize_ = 0;
  uint64_t size_ = 0;
  uint32_t crc_ = 0;
  bool stored_ = false;
  std::unique_ptr<Inflater> inflater_;
  std::unique_ptr<char[]> buffer_;
  uint64_t total_ = 0;
  uint32_t seen_ = 0;  // CRC of the bytes so far
  bool streamEnded_ = false;
  bool done_ = true;  // until opened
  ReadStatus status_;
};

// Writes an archive to out as its entries come. Entries keep the order they
// were added in and carry one fixed time, so the same entries give the same
// bytes. A deflated entry is written as it is made, its CRC and sizes in a
// data descriptor after it; a stored one (what an OpenDocument `mimetype`
// must be) is written whole. Any failure (an entry or the archive past what
// ZIP holds without ZIP64, out failing) makes every later call fail.
class ZipWriter {
 public:
  explicit ZipWriter(ByteOutput& out);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool add(const std::string& name, std::string_view data, bool stored = false);
  // One deflated entry in pieces: begin, any number of writes, end.
  bool begin(const std::string& name);
  bool write(std::string_view data);
  bool end();
  // Writes the directory; the archive is then closed. Finishing out is the caller's.
  bool finish();

 private:
  struct Deflater;
  static std::string commonFields(uint16_t flags, uint16_t method, uint32_t crc, uint32_t packed,
                                  uint32_t size, const std::string& name);
  bool put(std::string_view bytes);
  bool startEntry(const std::string& name);
  void addToDirectory(uint16_t flags, uint16_t method, uint32_t crc, uint64_t packed,
                      uint64_t size);
  bool deflateSome(std::string_view data, int flush);
  bool tooLarge();

  ByteOutput& out_;
  uint64_t offset_ = 0;    // bytes written so far
  std::string directory_;  // the central directory records so far
  uint16_t count_ = 0;
  bool failed_ = false;
  // Of the entry being written.
  std::unique_ptr<Deflater> deflater_;
  std::string name_;
  uint64_t entryOffset_ = 0;
  uint32_t crc_ = 0;
  uint64_t size_ = 0;
  uint64_t packed_ = 0;
};
