// io_floor SOURCE TARGET: the file work every conversion of SOURCE into TARGET
// must do at the least, and nothing else. It maps SOURCE, writes its bytes to a
// temporary file in TARGET's folder, syncs that file to the disk and renames it
// over TARGET, as the converter's outputs are written. A whole run of the
// converter is timed beside this one, TARGET existing for both.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: io_floor SOURCE TARGET\n", stderr);
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (in < 0 || fstat(in, &info) != 0) return 1;
  const auto size = static_cast<size_t>(info.st_size);
  const char* bytes = "";
  if (size > 0) {
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0);
    if (mapped == MAP_FAILED) return 1;
    bytes = static_cast<const char*>(mapped);
  }
  std::string temporary = std::string(argv[2]) + ".XXXXXX";
  const int out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return 1;
  for (size_t written = 0; written < size;) {
    const ssize_t n = write(out, bytes + written, size - written);
    if (n <= 0) return 1;
    written += static_cast<size_t>(n);
  }
  if (fsync(out) != 0 || close(out) != 0) return 1;
  return std::rename(temporary.c_str(), argv[2]) == 0 ? 0 : 1;
}
