// Runs the real csv2vinorel-cli (or another program) in a child process on files of a scratch folder.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../foundation/scratch_folder.h"
#include "../test_bytes.h"
#include "../time_prefix.h"
#include <utility>
#include <vector>

namespace cli {

using Lines = std::vector<std::string>;

inline const char* const kCli = TEST_BIN_DIR "/csv2vinorel-cli";

using ::ScratchFolder;

// Empty when the file can't be read.
inline std::string readFile(const std::string& path) { return readWholeFile(path); }

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

struct Result {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
  // The stdout lines without their "HH:MM:SS: " prefix, oldest first.
  Lines messages;
  // Every stdout line had the prefix.
  bool allPrefixed = true;
};

struct Options {
  // RLIMIT_FSIZE of the child, in bytes; writes past it fail with EFBIG.
  rlim_t fileSizeLimit = RLIM_INFINITY;
  // Variables set in the child (name, value); a null value unsets.
  std::vector<std::pair<std::string, const char*>> environment;
  // The child's standard input: the file at inputFile when it is set, else
  // a pipe that carries standardInput.
  std::string inputFile = {};
  std::string standardInput = {};
};

// Runs program (looked up in PATH when it has no '/') with args.
inline Result runProgram(const std::string& program, const Lines& args,
                         const Options& options = {}) {
  Result result;
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  int inPipe[2];
  if (pipe2(inPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    const int input = options.inputFile.empty() ? inPipe[0] : open(options.inputFile.c_str(), O_RDONLY);
    dup2(input, STDIN_FILENO);
    for (const auto& [name, value] : options.environment) {
      if (value != nullptr) {
        setenv(name.c_str(), value, 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (options.fileSizeLimit != RLIM_INFINITY) {
      // A write past the limit must fail, not kill the process.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  close(inPipe[0]);
  // A child that stops before reading it all must not end this process.
  if (!options.standardInput.empty()) signal(SIGPIPE, SIG_IGN);
  if (!options.standardInput.empty() &&
      write(inPipe[1], options.standardInput.data(), options.standardInput.size()) !=
          static_cast<ssize_t>(options.standardInput.size())) {
    ADD_FAILURE() << "the standard input was not written whole";
  }
  close(inPipe[1]);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  size_t start = 0;
  while (start < result.out.size()) {
    size_t end = result.out.find('\n', start);
    if (end == std::string::npos) end = result.out.size();
    const std::string line = result.out.substr(start, end - start);
    if (hasTimePrefix(line)) {
      result.messages.push_back(line.substr(10));
    } else {
      result.allPrefixed = false;
      result.messages.push_back(line);
    }
    start = end + 1;
  }
  return result;
}

inline Result runCli(const Lines& args, const Options& options = {}) {
  return runProgram(kCli, args, options);
}

}  // namespace cli
