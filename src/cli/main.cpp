// csv2vinorel-cli: the two conversions for scripts, over the same core as the window.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content_kind.h"
#include "app/conversion.h"
#include "app/version.h"
#include "cli/arguments.h"
#include "foundation/log.h"
#include "foundation/message_pattern.h"
#include "foundation/output_file.h"
#include "foundation/spool_file.h"
#include "foundation/temporary_files.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_access.h"

namespace {

constexpr char kUsage[] =
    "Usage: csv2vinorel-cli csv2pdb [--lang fr|en] [--sheet NAME|all] CSV_FILE [PDB_FILE]\n"
    "       csv2vinorel-cli pdb2csv [--lang fr|en] [--utf8] [--separator ';']\n"
    "                               [--format csv|ods|xlsx] PDB_FILE [CSV_FILE]\n"
    "\n"
    "Converts a cellar list between a CSV or spreadsheet file and the handheld's PDB file.\n"
    "csv2pdb reads .ods and .xlsx spreadsheets too, found by their content.\n"
    "Options may come before the command or after it.\n"
    "  --lang fr|en       language of the header pdb2csv writes (default: fr)\n"
    "  --sheet NAME       csv2pdb: read the spreadsheet's sheet of that name\n"
    "  --sheet all        csv2pdb: read every sheet that holds bottles, one after the other\n"
    "                     (default: the first; the others that hold bottles are told)\n"
    "  --utf8             pdb2csv: write the CSV file as UTF-8 (default: the handheld's bytes)\n"
    "  --separator ';'    pdb2csv: separate the CSV cells with semicolons (default: commas)\n"
    "  --format FORMAT    pdb2csv: write csv, ods or xlsx whatever the output's name\n"
    "                     (default: .ods and .xlsx names give those, others CSV)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "An omitted output path is the input path with the extension .pdb, or .txt\n"
    "(.ods, .xlsx with --format).\n"
    "The input - is the standard input, which then needs an output path.\n"
    "The output - is the standard output; the messages then go to the standard error.\n"
    "Exit status: 0 on success, 1 when the conversion failed, 2 on a usage error,\n"
    "3 when the file was written but rows or records were left out, cells of unknown\n"
    "or repeated columns or right of a sheet's header were not imported, another sheet\n"
    "holds bottles that were not read, or a value was changed on the way (a word in a\n"
    "number column, a number read from its leading digits, a quantity, year or date the\n"
    "handheld can't hold, a text cut at a NUL, characters stored as '?', a formula\n"
    "without a value, characters a spreadsheet file can't hold, the damaged part of\n"
    "a database's record, bytes after an empty record list).\n";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

// Log lines go out as they come, so oldest first; texts of cells are the
// handheld's Windows-1252 bytes, shown as characters on a UTF-8 terminal
// or a Windows console, and file names as the system gave them.
class StandardOutput : public LogSink {
 public:
  // Each stream is asked once whether it shows UTF-8; log may itself be stderr.
  explicit StandardOutput(std::FILE* log)
      : log_(log), logUtf8_(showsUtf8(log)), errorUtf8_(showsUtf8(stderr)) {}

  void add(const LogEntry& entry) override {
    show(log_, logUtf8_, timePrefix(entry), entry);
  }
  void clear() override {}
  void showMessage(const LogEntry& entry) {
    std::fflush(log_);
    show(stderr, errorUtf8_, std::string(), entry);
  }

 private:
  static void show(std::FILE* stream, bool utf8, const std::string& prefix, const LogEntry& entry) {
    const std::string line =
        prefix + renderEnglish(entry, utf8 ? argumentsInUtf8(entry) : argumentTexts(entry));
    writeLine(stream, line.c_str());
  }

  std::FILE* log_;
  bool logUtf8_;
  bool errorUtf8_;
};

// The input given to the other command: said before anything is read or
// written. Nothing is said of a file that can't be opened, which the
// conversion tells as usual.
// Only its first bytes are read: the conversion maps the whole file after.
bool isTheOtherCommandsInput(const std::string& path, bool toPdb) {
  uint64_t size = 0;
  const int fd = openForReading(path.c_str(), size);
  if (fd < 0) return false;
  char first[kContentKindBytes];
  size_t got = 0;
  while (got < sizeof first) {
    const int64_t n = readSome(fd, first + got, sizeof first - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  closeFile(fd);
  const ContentKind kind = kindOfContent(std::string_view(first, got));
  const char* told = nullptr;
  if (toPdb && kind == ContentKind::CellarDatabase) {
    told = "This is a PDB file: use pdb2csv";
  } else if (!toPdb && kind == ContentKind::Csv) {
    told = "This is a CSV file: use csv2pdb";
  } else if (!toPdb && kind == ContentKind::Spreadsheet) {
    told = "This is a spreadsheet file: use csv2pdb";
  }
  if (told == nullptr) return false;
  std::fprintf(stderr, "csv2vinorel-cli: %s\n", told);
  return true;
}

// The standard input as a regular file the conversion can map: itself when
// it is one, else a copy of it where records set aside would go. False, the
// reason logged, when no copy can be made.
bool standardInputAsFile(SpoolFile& copy, const std::string& outputPath, Log& log,
                         ConversionRequest& request) {
  uint64_t size = 0;
  const int regular = duplicateRegularFile(0, size);
  if (regular >= 0) {
    closeFile(regular);
    request.inputStream = 0;
    return true;
  }
  // A copy of the stream reads its bytes unchanged (Windows opens it in text mode).
  const int in = duplicateStream(0);
  bool copied = in >= 0 && copy.open(spoolFolders(outputPath));
  std::vector<char> buffer(1 << 16);
  for (int64_t n = 0; copied && (n = readSome(in, buffer.data(), buffer.size())) != 0;) {
    copied = n > 0 && copy.append(buffer.data(), static_cast<size_t>(n));
  }
  if (in >= 0) closeFile(in);
  if (!copied || !copy.rewind()) {
    log.add(Message::StandardInputNotCopied);
    return false;
  }
  request.inputStream = copy.descriptor();
  return true;
}

// --help and --version answer whatever else is given.
std::optional<int> answerHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (arg == "--version") {
      std::printf("Csv2Vinorel Version %s\n%s", kVersion, kLicence);
      return kExitOk;
    }
    if (arg == "--") break;
  }
  return std::nullopt;
}

ConversionRequest requestOf(const Arguments& arguments) {
  ConversionRequest request;
  request.direction = arguments.toPdb ? Direction::CsvToPdb : Direction::PdbToCsv;
  request.inputPath = arguments.paths[0];
  if (arguments.paths.size() > 1) request.outputPath = arguments.paths[1];
  request.language = arguments.language;
  request.utf8Csv = arguments.utf8;
  request.csvSeparator = arguments.separator;
  request.outputFormat = arguments.format;
  request.sheets = arguments.sheets;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  // UTF-8 paths on every system: the core hands them to the system as they are,
  // or as UTF-16 on Windows.
  const std::vector<std::string> args = programArguments(argc, argv);
  if (const std::optional<int> answered = answerHelp(args)) return *answered;
  Arguments arguments;
  if (const int status = readArguments(args, arguments); status != 0) return status;
  std::vector<std::string>& paths = arguments.paths;
  const bool fromStdin = paths[0] == "-";
  if (!fromStdin && isTheOtherCommandsInput(paths[0], arguments.toPdb)) return kExitFailed;

  // "-" is the standard output; whatever name the output gives that stream,
  // the log moves out of its way.
  if (paths.size() > 1 && paths[1] == "-") paths[1] = "/dev/stdout";
  const bool outputIsStdout = paths.size() > 1 && isStandardOutput(paths[1].c_str());

  removeTemporariesOnSignals();
  StandardOutput output(outputIsStdout ? stderr : stdout);
  Log log(output);
  ConversionRequest request = requestOf(arguments);
  SpoolFile copy;
  if (fromStdin && !standardInputAsFile(copy, request.outputPath, log, request)) return kExitFailed;
  const ConversionResult result = convertFiles(
      request, log, [&output](const LogEntry& entry) { output.showMessage(entry); });
  std::fflush(stdout);
  return result.exitStatus();
}
