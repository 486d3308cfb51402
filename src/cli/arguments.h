// The command line's arguments read into what a run asks for, or into the usage error they make.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sheet_files.h"
#include "model/fields.h"

// What the arguments ask for: a command, its options and its one or two paths.
struct Arguments {
  bool toPdb = true;
  Language language = French;
  bool utf8 = false;
  char separator = ',';
  std::optional<CellarFormat> format;
  SheetChoice sheets;
  // The input ("-": the standard input), then the output if given.
  std::vector<std::string> paths;
};

// The exit status of a usage error.
constexpr int kExitUsage = 2;

// Reads args (the program's name left out): options before the command as
// after it, "--" ending them. Returns 0, or kExitUsage once the problem is
// printed on the standard error with where the usage is.
int readArguments(const std::vector<std::string>& args, Arguments& arguments);
