// The verdict's texts, counted as the log counts them.
#include "run_verdict.h"

#include "app/french_texts.h"
#include "foundation/message_pattern.h"

namespace {

std::string counted(const char* english, int64_t count, bool french) {
  return fillPattern(inLanguage("RunVerdict", english, french), {std::to_string(count)});
}

}  // namespace

RunVerdict verdictOf(const ConversionResult& result, Direction direction, bool french) {
  RunVerdict verdict;
  const int status = result.exitStatus();
  if (status != 3) {
    verdict.kind = status == 0 ? RunVerdict::Kind::Done : RunVerdict::Kind::Failed;
    return verdict;
  }
  verdict.kind = RunVerdict::Kind::Incomplete;
  std::string& text = verdict.boxText;
  text = inLanguage("RunVerdict", "Written, but not everything came through as it stood:", french);
  const auto valuesChanged = static_cast<int64_t>(result.valuesChanged);
  if (valuesChanged > 0) {
    text += '\n' + counted("Values changed or left empty: %1", valuesChanged, french);
  }
  if (result.leftOut > 0) {
    text += '\n' + counted(direction == Direction::CsvToPdb ? "Rows left out: %1" : "Records left out: %1",
                           result.leftOut, french);
  }
  if (result.cellsNotImported > 0) {
    text += '\n' + counted("Cells of unknown or repeated columns not imported: %1",
                           result.cellsNotImported, french);
  }
  text += '\n';
  text += inLanguage("RunVerdict", "See the messages.", french);
  return verdict;
}
