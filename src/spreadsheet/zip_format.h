// The ZIP format's signatures, sizes and flags, for the archive's reader and writer; its fields are little-endian.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "spreadsheet/zip_archive.h"

namespace zip_format {

constexpr size_t kChunkBytes = 64 * 1024;

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalBytes = 30;
constexpr size_t kCentralBytes = 46;
constexpr size_t kEndBytes = 22;
constexpr size_t kZip64EndBytes = 56;
constexpr size_t kZip64LocatorBytes = 20;
constexpr size_t kMaxCommentBytes = 0xffff;
// The extra field that holds a ZIP64 entry's sizes and offset.
constexpr uint16_t kZip64ExtraId = 0x0001;
// A 32-bit field of this value says its value is in the ZIP64 extra field.
constexpr uint32_t kInZip64 = 0xffffffff;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagDataDescriptor = 1 << 3;
constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kVersionNeeded = 20;

inline uint32_t crcOf(uint32_t crc, const void* data, size_t n) {
  return static_cast<uint32_t>(
      crc32_z(crc, static_cast<const Bytef*>(data), static_cast<z_size_t>(n)));
}

}  // namespace zip_format

// The inflating state of one entry being read.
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
