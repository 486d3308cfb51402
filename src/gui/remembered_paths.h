// What the window keeps between runs in the user's settings: both paths and every option.
#pragma once

#include <string>

#include "model/fields.h"

struct RememberedChoices {
  std::string pdbPath;
  std::string csvPath;
  Language language = French;
  bool utf8Output = false;
  char csvSeparator = ',';
};

// Those of the last run. The first time the paths are empty, except on
// Windows, where the handheld's desktop software kept its files in the
// folder the defaults name, and the options are the window's defaults
// (French, the handheld's bytes, commas); so is a value that is not one of
// the window's.
RememberedChoices loadRememberedChoices();

// Keeps them for the next run.
void rememberChoices(const RememberedChoices& choices);
