// peak_memory: runs a command and tells its peak memory, with the pages of one mapped file counted apart.
//
//   peak_memory [--apart FILE] COMMAND [ARGS...]
//
// Prints "TOTAL_KB BESIDE_KB" as the last line of standard error. TOTAL is the
// peak resident size the kernel reports at the end (as /usr/bin/time %M does),
// mapped files included. BESIDE leaves out the pages of FILE (the input a
// conversion maps, which the system may drop and read again at any time): it
// is the peak of the anonymous pages (heap, stacks, large pages) plus the peak
// of the pages of other mapped files (the program's code), from samples of
// the kernel's counters every quarter of a millisecond. The counters are
// read, not the sum over /proc/PID/smaps, whose walk counts a block twice when
// the process moves it meanwhile. The command's exit status is the tool's.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The resident kilobytes of the process by kind, from the kernel's counters
// in /proc/PID/status; false once the process is gone.
struct Resident {
  long anonymous = 0;  // the heap, stacks, large pages: RssAnon and RssShmem
  long files = 0;      // mapped files: RssFile
};
bool residentSizes(pid_t pid, Resident& resident) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  std::FILE* status = std::fopen(path, "re");
  if (status == nullptr) return false;
  resident = Resident();
  int found = 0;
  char line[512];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "RssAnon:", 8) == 0 || std::strncmp(line, "RssShmem:", 9) == 0) {
      resident.anonymous += std::strtol(std::strchr(line, ':') + 1, nullptr, 10);
      ++found;
    } else if (std::strncmp(line, "RssFile:", 8) == 0) {
      resident.files = std::strtol(line + 8, nullptr, 10);
      ++found;
    }
  }
  std::fclose(status);
  return found == 3;
}

// The resident kilobytes of the process's mappings of the file whose device
// and inode are given, or -1 when it has none.
long residentPagesOf(pid_t pid, dev_t device, ino_t inode) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps", static_cast<int>(pid));
  std::FILE* smaps = std::fopen(path, "re");
  if (smaps == nullptr) return 0;
  long resident = -1;
  bool inFile = false;
  char line[4096];
  while (std::fgets(line, sizeof line, smaps) != nullptr) {
    unsigned long start, end, offset, node;
    unsigned major, minor;
    char permissions[8];
    // A mapping's first line: start-end perms offset major:minor inode path.
    if (std::sscanf(line, "%lx-%lx %7s %lx %x:%x %lu", &start, &end, permissions, &offset, &major, &minor,
                    &node) == 7) {
      inFile = node == inode && makedev(major, minor) == device;
      if (inFile && resident < 0) resident = 0;
    } else if (inFile && std::strncmp(line, "Rss:", 4) == 0) {
      resident += std::strtol(line + 4, nullptr, 10);
    }
  }
  std::fclose(smaps);
  return resident;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const char* apartPath = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--apart") == 0) {
    apartPath = argv[2];
    arg = 3;
  }
  if (arg >= argc) {
    std::fputs("Usage: peak_memory [--apart FILE] COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  struct stat apart {};
  if (apartPath != nullptr && stat(apartPath, &apart) != 0) {
    std::fprintf(stderr, "peak_memory: can't read %s\n", apartPath);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[arg], argv + arg);
    _exit(127);
  }
  // The two kinds peak apart and are summed at the end, which may count a
  // little more than was ever resident at once, never less.
  long anonymousPeak = 0;
  long otherFilesPeak = 0;
  long lastOtherFiles = 0;
  bool mappedOnce = false;
  int status = 0;
  struct rusage usage {};
  for (;;) {
    Resident resident;
    if (residentSizes(child, resident)) {
      anonymousPeak = std::max(anonymousPeak, resident.anonymous);
      // Read after the counters: pages of the file faulted in between make
      // the other files look smaller, not larger. Once the file is unmapped
      // the counters may still hold its pages while the mapping is gone, so
      // the other files are then no longer looked at.
      const long mapped = apartPath != nullptr ? residentPagesOf(child, apart.st_dev, apart.st_ino) : -1;
      if (mapped >= 0) mappedOnce = true;
      // A value counts when two samples in a row show it: the program's code
      // stays, while a file mapped anew as another goes can show for one look.
      if (mapped >= 0 || !mappedOnce) {
        const long otherFiles = resident.files - std::max(mapped, 0L);
        otherFilesPeak = std::max(otherFilesPeak, std::min(otherFiles, lastOtherFiles));
        lastOtherFiles = otherFiles;
      } else {
        lastOtherFiles = 0;
      }
    }
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0) return 2;
    const timespec pause{0, 250000};
    nanosleep(&pause, nullptr);
  }
  std::fprintf(stderr, "%ld %ld\n", usage.ru_maxrss, anonymousPeak + otherFilesPeak);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
