// Options and paths from the command line, each checked against the command they came with.
#include "cli/arguments.h"

#include <algorithm>
#include <cstdio>

namespace {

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

// "--name VALUE" or "--name=VALUE".
bool isOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The options as given, before the command they belong to is known.
struct Given {
  std::string command;
  std::vector<std::string> paths;
  std::optional<std::string> lang, separator, format, sheet;
  bool utf8 = false;
};

// The value of the option at args[i]: after its '=', or the next argument
// (i then moves past it). False when no value follows.
bool optionValue(const std::vector<std::string>& args, size_t& i, std::optional<std::string>& value) {
  const size_t equals = args[i].find('=');
  if (equals != std::string::npos) {
    value = args[i].substr(equals + 1);
    return true;
  }
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

// Sorts the arguments into options, the command and paths; 0 or a usage error.
int sortArguments(const std::vector<std::string>& args, Given& given) {
  struct Valued {
    const char* name;
    std::optional<std::string> Given::*value;
    const char* missing;
  };
  const Valued valued[] = {{"--lang", &Given::lang, "--lang needs fr or en"},
                           {"--separator", &Given::separator, "--separator needs ',' or ';'"},
                           {"--format", &Given::format, "--format needs csv, ods or xlsx"},
                           {"--sheet", &Given::sheet, "--sheet needs a sheet's name or all"}};
  bool optionsDone = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto option = std::find_if(std::begin(valued), std::end(valued),
                                     [&arg](const Valued& v) { return isOption(arg, v.name); });
    if (!optionsDone && arg == "--") {
      optionsDone = true;
    } else if (!optionsDone && option != std::end(valued)) {
      if (!optionValue(args, i, given.*(option->value))) return usageError(option->missing);
    } else if (!optionsDone && arg == "--utf8") {
      given.utf8 = true;
    } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else if (given.command.empty()) {
      given.command = arg;
    } else {
      given.paths.push_back(arg);
    }
  }
  return 0;
}

// The options' values, each checked against the command.
int readOptions(const Given& given, Arguments& arguments) {
  const bool toPdb = arguments.toPdb;
  if (given.lang) {
    if (*given.lang != "fr" && *given.lang != "en") {
      return usageError("unknown language '" + *given.lang + "': use fr or en");
    }
    arguments.language = *given.lang == "fr" ? French : English;
  }
  if (given.utf8 && toPdb) return usageError("--utf8 is for pdb2csv: csv2pdb finds the encoding itself");
  arguments.utf8 = given.utf8;
  if (given.separator) {
    if (toPdb) return usageError("--separator is for pdb2csv: csv2pdb takes the header's");
    if (*given.separator != "," && *given.separator != ";") {
      return usageError("unknown separator '" + *given.separator + "': use ',' or ';'");
    }
    arguments.separator = (*given.separator)[0];
  }
  if (given.format) {
    if (toPdb) return usageError("--format is for pdb2csv: csv2pdb finds the format itself");
    const std::string& value = *given.format;
    if (value != "csv" && value != "ods" && value != "xlsx") {
      return usageError("unknown format '" + value + "': use csv, ods or xlsx");
    }
    arguments.format = value == "csv" ? CellarFormat::Csv : value == "ods" ? CellarFormat::Ods : CellarFormat::Xlsx;
  }
  if (given.sheet) {
    if (!toPdb) return usageError("--sheet is for csv2pdb: pdb2csv reads a PDB file");
    if (given.sheet->empty()) return usageError("--sheet needs a sheet's name or all");
    arguments.sheets.kind = *given.sheet == "all" ? SheetChoice::Kind::All : SheetChoice::Kind::Named;
    if (*given.sheet != "all") arguments.sheets.name = *given.sheet;
  }
  return 0;
}

}  // namespace

int readArguments(const std::vector<std::string>& args, Arguments& arguments) {
  arguments = Arguments();
  Given given;
  if (const int status = sortArguments(args, given); status != 0) return status;
  if (given.command.empty()) return usageError("no command given");
  arguments.toPdb = given.command == "csv2pdb";
  if (!arguments.toPdb && given.command != "pdb2csv") return unknownCommand(given.command);
  if (const int status = readOptions(given, arguments); status != 0) return status;
  arguments.paths = given.paths;
  const std::vector<std::string>& paths = arguments.paths;
  if (paths.empty()) return usageError("the input file is missing");
  if (paths.size() > 2) return usageError("too many file names");
  // An unset variable gives an empty name: no file should be guessed for it.
  if (paths.size() > 1 && paths[1].empty()) return usageError("the output file's name is empty");
  if (paths[0] == "-" && paths.size() < 2) {
    return usageError("the standard input needs an output file: no name can be derived from it");
  }
  return 0;
}
