// sheet_floor: the least work of a spreadsheet reader or writer, as one program.
//
//   sheet_floor read FILE      inflates each .xml entry of the ZIP file with zlib,
//                              64 KB at a time, into a namespace-aware expat parser
//                              whose handlers do nothing.
//   sheet_floor write XML LEVEL TARGET
//                              deflates XML raw (as in a ZIP entry) at LEVEL into a
//                              temporary file in TARGET's folder, 256 KB at a time,
//                              syncs it and renames it over TARGET.
//
// A reader is timed beside `read` on the same file; a writer beside `write` on
// the XML parts it made, put one after the other, at the writer's level.
#include <expat.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Mapped {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
};

Mapped mapFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) std::exit(1);
  Mapped file;
  file.size = static_cast<size_t>(info.st_size);
  void* p = mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) std::exit(1);
  close(fd);
  file.bytes = static_cast<const unsigned char*>(p);
  return file;
}

uint32_t little16(const unsigned char* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }
uint32_t little32(const unsigned char* p) { return little16(p) | little16(p + 2) << 16; }

void XMLCALL onStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL onEnd(void*, const XML_Char*) {}
void XMLCALL onText(void*, const XML_Char*, int) {}

void parseEntry(const unsigned char* data, size_t size, uint32_t method) {
  XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  if (method == 0) {
    if (XML_Parse(parser, reinterpret_cast<const char*>(data), static_cast<int>(size), 1) ==
        XML_STATUS_ERROR)
      std::exit(1);
  } else {
    static unsigned char piece[64 << 10];
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) std::exit(1);
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      z.next_out = piece;
      z.avail_out = sizeof piece;
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) std::exit(1);
      const int made = static_cast<int>(sizeof piece - z.avail_out);
      if (XML_Parse(parser, reinterpret_cast<const char*>(piece), made, status == Z_STREAM_END) ==
          XML_STATUS_ERROR)
        std::exit(1);
    }
    inflateEnd(&z);
  }
  XML_ParserFree(parser);
}

int readSheet(const char* path) {
  const Mapped zip = mapFile(path);
  constexpr uint32_t kEnd = 0x06054b50, kCentral = 0x02014b50;
  size_t end = zip.size >= 22 ? zip.size - 22 : 0;
  while (end > 0 && little32(zip.bytes + end) != kEnd) --end;
  if (little32(zip.bytes + end) != kEnd) return 1;
  const uint32_t entries = little16(zip.bytes + end + 10);
  size_t at = little32(zip.bytes + end + 16);
  for (uint32_t i = 0; i < entries; ++i) {
    const unsigned char* entry = zip.bytes + at;
    if (little32(entry) != kCentral) return 1;
    const uint32_t method = little16(entry + 10), nameSize = little16(entry + 28);
    const size_t packed = little32(entry + 20), local = little32(entry + 42);
    const char* name = reinterpret_cast<const char*>(entry + 46);
    if (nameSize > 4 && std::memcmp(name + nameSize - 4, ".xml", 4) == 0) {
      const unsigned char* header = zip.bytes + local;
      parseEntry(header + 30 + little16(header + 26) + little16(header + 28), packed, method);
    }
    at += 46 + nameSize + little16(entry + 30) + little16(entry + 32);
  }
  return 0;
}

int writePart(const char* xmlPath, int level, const char* target) {
  const Mapped xml = mapFile(xmlPath);
  std::string temporary = std::string(target) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return 1;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 1;
  z.next_in = const_cast<unsigned char*>(xml.bytes);
  z.avail_in = static_cast<uInt>(xml.size);
  std::vector<unsigned char> piece(256 << 10);
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = piece.data();
    z.avail_out = static_cast<uInt>(piece.size());
    status = deflate(&z, Z_FINISH);
    const size_t made = piece.size() - z.avail_out;
    if (made > 0 && write(fd, piece.data(), made) != static_cast<ssize_t>(made)) return 1;
  }
  if (status != Z_STREAM_END) return 1;
  deflateEnd(&z);
  if (fsync(fd) != 0 || close(fd) != 0) return 1;
  return std::rename(temporary.c_str(), target) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) return readSheet(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "write") == 0) return writePart(argv[2], std::atoi(argv[3]), argv[4]);
  std::fputs("Usage: sheet_floor read FILE | sheet_floor write XML LEVEL TARGET\n", stderr);
  return 2;
}
