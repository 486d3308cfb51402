// csv2vinorel-cli: the two conversions for scripts, over the same core as the window.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/content_kind.h"
#include "app/version.h"
#include "foundation/file_view.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "foundation/temporary_files.h"
#include "foundation/windows1252.h"
#include "model/column_names.h"
#include "platform/command_line.h"
#include "platform/console.h"

namespace {

constexpr char kUsage[] =
    "Usage: csv2vinorel-cli csv2pdb [--lang fr|en] CSV_FILE [PDB_FILE]\n"
    "       csv2vinorel-cli pdb2csv [--lang fr|en] [--utf8] [--separator ';']\n"
    "                               [--format csv|ods|xlsx] PDB_FILE [CSV_FILE]\n"
    "\n"
    "Converts a cellar list between a CSV or spreadsheet file and the handheld's PDB file.\n"
    "csv2pdb reads .ods and .xlsx spreadsheets too, found by their content.\n"
    "  --lang fr|en       language of the header pdb2csv writes (default: fr)\n"
    "  --utf8             pdb2csv: write the CSV file as UTF-8 (default: the handheld's bytes)\n"
    "  --separator ';'    pdb2csv: separate the CSV cells with semicolons (default: commas)\n"
    "  --format FORMAT    pdb2csv: write csv, ods or xlsx whatever the output's name\n"
    "                     (default: .ods and .xlsx names give those, others CSV)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "An omitted output path is the input path with the extension .pdb, or .txt\n"
    "(.ods, .xlsx with --format).\n"
    "The output - is the standard output; the messages then go to the standard error.\n"
    "Exit status: 0 on success, 1 when the conversion failed, 2 on a usage error,\n"
    "3 when the file was written but rows or records were left out, cells of unknown\n"
    "or repeated columns or right of a sheet's header were not imported, or a value\n"
    "was changed on the way (a word in a number column, a quantity, year or date the\n"
    "handheld can't hold, a text cut at a NUL, characters stored as '?', a formula\n"
    "without a value, characters a spreadsheet file can't hold, the damaged part of\n"
    "a database's record).\n";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Log lines go out as they come, so oldest first; texts of cells are the
// handheld's Windows-1252 bytes, shown as characters on a UTF-8 terminal
// or a Windows console.
class StandardOutput : public LogSink {
 public:
  explicit StandardOutput(std::FILE* log)
      : log_(log), logUtf8_(showsUtf8(log)), errorUtf8_(showsUtf8(stderr)) {}

  void insertAtTop(const LogEntry& entry) override { show(log_, logUtf8_, logLine(entry).c_str()); }
  void clearLines() override {}
  void showMessage(const LogEntry& entry) {
    std::fflush(log_);
    show(stderr, errorUtf8_, renderEnglish(entry).c_str());
  }

 private:
  void show(std::FILE* stream, bool utf8, const char* text) {
    if (utf8) {
      line_.clear();
      appendWindows1252AsUtf8(line_, text, std::strlen(text));
      text = line_.c_str();
    }
    writeLine(stream, text);
  }

  std::FILE* log_;
  bool logUtf8_;
  bool errorUtf8_;
  std::string line_;
};

// "--name VALUE" or "--name=VALUE".
bool isOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The value of the option at args[i]: after its '=', or the next argument
// (i then moves past it). False when no value follows.
bool optionValue(const std::vector<std::string>& args, size_t& i, std::string& value) {
  const size_t equals = args[i].find('=');
  if (equals != std::string::npos) {
    value = args[i].substr(equals + 1);
    return true;
  }
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

constexpr char kTryHelp[] = "Try 'csv2vinorel-cli --help' for more information.\n";

constexpr const char* kCommands[] = {"csv2pdb", "pdb2csv"};

// One line naming the problem, then where the usage is.
int usageError(const std::string& problem) {
  std::fprintf(stderr, "csv2vinorel-cli: %s\n%s", problem.c_str(), kTryHelp);
  return kExitUsage;
}

// The optimal string alignment distance: insertions, deletions, changes and
// swaps of two neighbours, each one step.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

int unknownCommand(const std::string& command) {
  // A slip of a key or two; anything further is no command of this tool.
  constexpr size_t kNear = 3;
  const char* nearest = nullptr;
  size_t best = kNear + 1;
  for (const char* known : kCommands) {
    const size_t distance = editDistance(command, known);
    if (distance < best) {
      best = distance;
      nearest = known;
    }
  }
  if (nearest == nullptr) {
    return usageError("unknown command '" + command + "': use csv2pdb or pdb2csv");
  }
  return usageError("unknown command '" + command + "'; did you mean '" + nearest + "'?");
}

// The input given to the other command: said before anything is read or
// written. Nothing is said of a file that can't be opened, which the
// conversion tells as usual.
bool isTheOtherCommandsInput(const std::string& path, bool toPdb) {
  FileView view;
  if (!view.open(path.c_str())) return false;
  const ContentKind kind = kindOfContent(view.bytes().substr(0, kContentKindBytes));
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

}  // namespace

int main(int argc, char** argv) {
  // UTF-8 paths on every system: the core hands them to the system as they are,
  // or as UTF-16 on Windows.
  std::vector<std::string> args = programArguments(argc, argv);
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
  if (args.empty()) return usageError("no command given");

  const std::string command = args[0];
  const bool toPdb = command == "csv2pdb";
  if (!toPdb && command != "pdb2csv") return unknownCommand(command);

  Language language = French;
  bool utf8 = false;
  char separator = ',';
  std::optional<CellarFormat> format;
  std::vector<std::string> paths;
  bool optionsDone = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsDone && arg == "--") {
      optionsDone = true;
    } else if (!optionsDone && isOption(arg, "--lang")) {
      std::string value;
      if (!optionValue(args, i, value)) return usageError("--lang needs fr or en");
      if (value == "fr") {
        language = French;
      } else if (value == "en") {
        language = English;
      } else {
        return usageError("unknown language '" + value + "': use fr or en");
      }
    } else if (!optionsDone && arg == "--utf8") {
      if (toPdb) return usageError("--utf8 is for pdb2csv: csv2pdb finds the encoding itself");
      utf8 = true;
    } else if (!optionsDone && isOption(arg, "--separator")) {
      if (toPdb) return usageError("--separator is for pdb2csv: csv2pdb takes the header's");
      std::string value;
      if (!optionValue(args, i, value)) return usageError("--separator needs ',' or ';'");
      if (value != "," && value != ";") {
        return usageError("unknown separator '" + value + "': use ',' or ';'");
      }
      separator = value[0];
    } else if (!optionsDone && isOption(arg, "--format")) {
      if (toPdb) return usageError("--format is for pdb2csv: csv2pdb finds the format itself");
      std::string value;
      if (!optionValue(args, i, value)) return usageError("--format needs csv, ods or xlsx");
      if (value == "csv") {
        format = CellarFormat::Csv;
      } else if (value == "ods") {
        format = CellarFormat::Ods;
      } else if (value == "xlsx") {
        format = CellarFormat::Xlsx;
      } else {
        return usageError("unknown format '" + value + "': use csv, ods or xlsx");
      }
    } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) return usageError("the input file is missing");
  if (paths.size() > 2) return usageError("too many file names");
  if (isTheOtherCommandsInput(paths[0], toPdb)) return kExitFailed;

  // "-" is the standard output; whatever name the output gives that stream,
  // the log moves out of its way.
  if (paths.size() > 1 && paths[1] == "-") paths[1] = "/dev/stdout";
  const bool outputIsStdout = paths.size() > 1 && isStandardOutput(paths[1].c_str());

  removeTemporariesOnSignals();
  StandardOutput output(outputIsStdout ? stderr : stdout);
  Log log(output);
  ConversionRequest request;
  request.direction = toPdb ? Direction::CsvToPdb : Direction::PdbToCsv;
  request.inputPath = paths[0];
  if (paths.size() > 1) request.outputPath = paths[1];
  request.language = language;
  request.utf8Csv = utf8;
  request.csvSeparator = separator;
  request.outputFormat = format;
  const ConversionResult result = convertFiles(
      request, log, [&output](const LogEntry& entry) { output.showMessage(entry); });
  std::fflush(stdout);
  return result.exitStatus();
}
