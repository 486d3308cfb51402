// side_by_side: times a floor and a run interleaved, one after the other, so
// that a busy spell of the machine touches both alike.
//
//   side_by_side PAIRS WARMUP -- FLOOR [ARGS...] -- RUN [ARGS...]
//
// After WARMUP untimed pairs, runs PAIRS pairs, the floor first in one pair and
// the run first in the next, each command's output thrown away. Prints one
// line: the floor's and the run's median milliseconds, the median of the
// pairs' ratios (run / floor), its first and third quartiles, and the load
// average of the last minute before and after. Exits 1 when a command fails.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The command's wall time in seconds, or a negative number when it failed.
double timed(char** command) {
  const double start = now();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  const double took = now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) <= 3 ? took : -1;
}

double load() {
  double minute = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &minute) != 1) minute = -1;
    std::fclose(f);
  }
  return minute;
}

// The value at fraction q of the sorted values.
double at(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double place = q * static_cast<double>(values.size() - 1);
  const auto low = static_cast<size_t>(place);
  const size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (place - static_cast<double>(low));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
    std::fputs("Usage: side_by_side PAIRS WARMUP -- FLOOR [ARGS...] -- RUN [ARGS...]\n", stderr);
    return 2;
  }
  const int pairs = std::max(1, std::atoi(argv[1]));
  const int warmup = std::max(0, std::atoi(argv[2]));
  char** floor = argv + 4;
  char** run = nullptr;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      argv[i] = nullptr;
      run = argv + i + 1;
      break;
    }
  }
  if (run == nullptr || run[0] == nullptr || floor[0] == nullptr) return 2;

  const double loadBefore = load();
  std::vector<double> floors, runs, ratios;
  for (int i = 0; i < warmup + pairs; ++i) {
    const bool floorFirst = i % 2 == 0;
    const double first = timed(floorFirst ? floor : run);
    const double second = timed(floorFirst ? run : floor);
    const double f = floorFirst ? first : second;
    const double r = floorFirst ? second : first;
    if (f < 0 || r < 0) {
      std::fprintf(stderr, "side_by_side: %s failed\n", f < 0 ? floor[0] : run[0]);
      return 1;
    }
    if (i < warmup) continue;
    floors.push_back(f);
    runs.push_back(r);
    ratios.push_back(r / f);
  }
  std::printf("%.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", at(floors, 0.5) * 1000, at(runs, 0.5) * 1000,
              at(ratios, 0.5), at(ratios, 0.25), at(ratios, 0.75), loadBefore, load());
  return 0;
}
