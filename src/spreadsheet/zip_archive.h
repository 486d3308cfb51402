// The ZIP side of both spreadsheet formats: bounded reading of entries and deterministic writing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

// Reads entries of an archive held in memory; the bytes must outlive the
// reader. Every entry is inflated through a fixed buffer and stops at
// kMaxZipEntryBytes counted from what inflates, not from what the
// directory claims.
class ZipReader {
 public:
  ZipReader() = default;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  bool open(std::span<const uint8_t> bytes, std::string& reason);
  bool has(std::string_view name) const;
  // Hands the inflated bytes of entry name to chunk in pieces; chunk returns
  // false to stop early (still a success).
  bool read(std::string_view name,
            const std::function<bool(const char* data, size_t n)>& chunk,
            std::string& reason) const;
  // The whole entry, when it is at most limit bytes.
  bool readAll(std::string_view name, size_t limit, std::string& out, std::string& reason) const;

 private:
  zip* archive_ = nullptr;
};

// Builds an archive in memory. Entries keep the order they were added in and
// carry one fixed time, so the same entries give the same bytes.
class ZipWriter {
 public:
  ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;
  ~ZipWriter();

  // stored: kept uncompressed (what an OpenDocument `mimetype` must be).
  bool add(const std::string& name, std::string data, bool stored = false);
  bool finish(std::string& bytes);

 private:
  zip_source* buffer_ = nullptr;
  zip* archive_ = nullptr;
  bool failed_ = false;
};
