// The verdict's texts, counted as the log counts them.
#include "run_verdict.h"

#include "app/french_texts.h"
#include "foundation/message_pattern.h"

namespace {

// Turns a conversion's result into a verdict for the user: done, failed, or written but
// incomplete. Only the last gets counts and a box text, made from the same count lines in the
// window's language.
std::string counted(const char* english, int64_t count, bool french) {
  return fillPattern(inLanguage("RunVerdict", english, french), {std::to_string(count)});
}

}  // namespace

RunVerdict verdictOf(const ConversionResult& result, Direction direction, bool french) {
  RunVerdict verdict;
  const int status = result.exitStatus();
  // Statuses 0 and 1 end here, with counts and boxText left empty.
  if (status != 3) {
    verdict.kind = status == 0 ? RunVerdict::Kind::Done : RunVerdict::Kind::Failed;
    return verdict;
  }
  verdict.kind = RunVerdict::Kind::Incomplete;
  std::vector<std::string>& counts = verdict.counts;
  if (result.valuesChanged > 0) {
    counts.push_back(counted("Values changed or left empty: %1", result.valuesChanged, french));
  }
  if (result.leftOut > 0) {
    // The input's own word is used: 2 left out are "Rows left out: 2" from a CSV and "Records left
    // out: 2" from a database.
    counts.push_back(counted(direction == Direction::CsvToPdb ? "Rows left out: %1" : "Records left out: %1",
                             result.leftOut, french));
  }
  if (result.cellsNotImported > 0) {
    counts.push_back(
        counted("Cells of unknown or repeated columns not imported: %1", result.cellsNotImported, french));
  }
  std::string& text = verdict.boxText;
  text = inLanguage("RunVerdict", "Written, but not everything came through as it stood:", french);
  // Puts each count on a line of its own between the opening sentence and the closing hint.
  for (const std::string& count : counts) text += '\n' + count;
  text += '\n';
  text += inLanguage("RunVerdict", "See the messages.", french);
  return verdict;
}
