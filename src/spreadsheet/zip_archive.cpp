#include "spreadsheet/zip_archive.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "spreadsheet/spreadsheet.h"

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
// 1 January 2000, 00:00, written as DOS fields so that no time zone enters.
constexpr zip_uint16_t kEntryDosTime = 0;
constexpr zip_uint16_t kEntryDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipReader::open(std::span<const uint8_t> bytes, std::string& reason) {
  if (bytes.size() < 22) {
    reason = "the file is too short for a ZIP archive";
    return false;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    reason = "out of memory";
    return false;
  }
  archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive_ == nullptr) {
    zip_source_free(source);
    reason = zip_error_code_zip(&error) == ZIP_ER_NOZIP ? "the file is not a ZIP archive"
                                                        : "the ZIP archive is damaged";
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  return true;
}

bool ZipReader::has(std::string_view name) const {
  return zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

bool ZipReader::read(std::string_view name,
                     const std::function<bool(const char* data, size_t n)>& chunk,
                     std::string& reason) const {
  const std::string entry(name);
  const zip_int64_t index = zip_name_locate(archive_, entry.c_str(), 0);
  if (index < 0) {
    reason = "the archive has no " + entry;
    return false;
  }
  std::unique_ptr<zip_file_t, FileCloser> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!file) {
    reason = entry + " cannot be unpacked";
    return false;
  }
  auto buffer = std::make_unique<char[]>(kChunkBytes);
  uint64_t total = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer.get(), kChunkBytes);
    if (n < 0) {
      reason = entry + " is damaged";
      return false;
    }
    if (n == 0) return true;
    total += static_cast<uint64_t>(n);
    if (total > kMaxZipEntryBytes) {
      reason = entry + " unpacks to more than 64 MB";
      return false;
    }
    if (!chunk(buffer.get(), static_cast<size_t>(n))) return true;
  }
}

bool ZipReader::readAll(std::string_view name, size_t limit, std::string& out,
                        std::string& reason) const {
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

ZipWriter::ZipWriter() {
  zip_error_t error;
  zip_error_init(&error);
  buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer_ != nullptr) {
    // The archive's bytes stay in buffer_ once the archive is closed.
    zip_source_keep(buffer_);
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
  }
  failed_ = archive_ == nullptr;
  zip_error_fini(&error);
}

ZipWriter::~ZipWriter() {
  if (archive_ != nullptr) zip_discard(archive_);
  if (buffer_ != nullptr) zip_source_free(buffer_);
}

bool ZipWriter::add(const std::string& name, std::string data, bool stored) {
  if (failed_) return false;
  // libzip frees the copy once the archive is written (an empty entry needs none).
  void* copy = nullptr;
  if (!data.empty()) {
    copy = std::malloc(data.size());
    if (copy == nullptr) return !(failed_ = true);
    std::memcpy(copy, data.data(), data.size());
  }
  zip_source_t* source = zip_source_buffer(archive_, copy, data.size(), copy != nullptr);
  if (source == nullptr) {
    std::free(copy);
    return !(failed_ = true);
  }
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return !(failed_ = true);
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_dostime(archive_, entry, kEntryDosTime, kEntryDosDate, 0) != 0) {
    failed_ = true;
  }
  return !failed_;
}

bool ZipWriter::finish(std::string& bytes) {
  if (failed_) return false;
  const int closed = zip_close(archive_);
  if (closed != 0) return false;
  archive_ = nullptr;
  if (zip_source_open(buffer_) != 0) return false;
  bool ok = zip_source_seek(buffer_, 0, SEEK_END) == 0;
  const zip_int64_t size = ok ? zip_source_tell(buffer_) : -1;
  ok = ok && size >= 0 && zip_source_seek(buffer_, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = zip_source_read(buffer_, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  zip_source_close(buffer_);
  return ok;
}
