// What a window says once a run has ended, beyond its log: the box of a run that wrote its output but not all of the input as it stood.
#pragma once

#include <string>
#include <vector>

#include "app/conversion.h"

struct RunVerdict {
  enum class Kind {
    Done,        // written whole (exit status 0): the log's success line says it
    Failed,      // nothing written (1): the log's errors say why
    Incomplete,  // written, not whole (3): a box with a warning icon
  };
  Kind kind = Kind::Failed;
  // Incomplete only, in UTF-8 and the window's language: each count there is
  // ("Rows left out: 2"), in the log's order; none for another cause.
  std::vector<std::string> counts;
  // What happened, the counts each on its own line, and "See the messages."
  std::string boxText;
};

RunVerdict verdictOf(const ConversionResult& result, Direction direction, bool french);
