// The page's way into the conversions: the picked file's bytes held here, converted in place, the
// output and the log's entries handed back as JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion.h"
#include "app/message_text.h"
#include "app/run_verdict.h"
#include "foundation/byte_output.h"
#include "foundation/log.h"
#include "foundation/message_pattern.h"
#include "foundation/windows1252.h"

namespace {

using emscripten::val;

// The entries oldest first: the English line, the message in the page's language as the windows
// render it, the pattern, the arguments in the pattern's order as texts, the severity
// (0 information, 1 warning, 2 error) and the sheet's row of an imported record (0 for none).
class EntryCollector : public LogSink {
 public:
  explicit EntryCollector(bool french) : french_(french) {}
  void add(const LogEntry& entry) override {
    // The handheld's texts decoded, file names and the system's words as they are.
    const std::vector<std::string> texts = argumentsInUtf8(entry);
    val arguments = val::array();
    for (const std::string& argument : texts) arguments.call<void>("push", argument);
    const int64_t row = namesImportedRow(entry.kind) && entry.record > 0 ? entry.record + int64_t{1} : 0;
    val item = val::object();
    item.set("line", timePrefix(entry) + renderEnglish(entry, texts));
    item.set("text", messageText(entry, french_));
    item.set("pattern", std::string(messageInfo(entry.kind).english));
    item.set("arguments", arguments);
    item.set("severity", static_cast<int>(entry.severity));
    item.set("row", static_cast<double>(row));
    entries.call<void>("push", item);
  }
  void clear() override { entries = val::array(); }

  val entries = val::array();

 private:
  bool french_;
};

// The picked file. The page runs one conversion at a time on its one thread.
struct PageFiles {
  std::shared_ptr<char[]> input;
  size_t inputSize = 0;
};

PageFiles& files() {
  static PageFiles held;
  return held;
}

val bytesView(const char* data, size_t size) {
  return val(emscripten::typed_memory_view(size, reinterpret_cast<const uint8_t*>(data)));
}

// Room for a file of size bytes, the last one's given up first; the page writes the file into
// inputView() piece by piece as it reads it, so that it is never whole outside the core.
void makeInputRoom(double size) {
  PageFiles& held = files();
  held.input.reset();
  held.inputSize = static_cast<size_t>(size);
  held.input = std::shared_ptr<char[]>(new char[held.inputSize > 0 ? held.inputSize : 1]);
}

// The file's room in the core's memory; a view of it lasts until the memory grows, so the page
// asks for it again for each piece.
val inputView() { return bytesView(files().input.get(), files().inputSize); }

CellarFormat formatNamed(const std::string& name) {
  if (name == "ods") return CellarFormat::Ods;
  if (name == "xlsx") return CellarFormat::Xlsx;
  return CellarFormat::Csv;
}

// Converts the file in the room: options {direction: 'csv2pdb'|'pdb2csv', language: 'fr'|'en',
// utf8, separator: ','|';', format: 'csv'|'ods'|'xlsx', french: the page speaks French}. The
// output goes to take(piece) as it is made, a piece a view of the core's memory that lasts until
// take returns; the pieces are the output only when the exit status is 0 or 3. Returns
// {exitStatus, entries, counts}: the command line's exit status, the log's entries, and for exit
// status 3 what did not come through, as the windows' box counts it.
val convert(const val& options, const val& take) {
  PageFiles& held = files();
  ConversionRequest request;
  request.direction = options["direction"].as<std::string>() == "csv2pdb" ? Direction::CsvToPdb
                                                                           : Direction::PdbToCsv;
  request.language = options["language"].as<std::string>() == "en" ? English : French;
  request.utf8Csv = options["utf8"].as<bool>();
  request.csvSeparator = options["separator"].as<std::string>() == ";" ? ';' : ',';
  request.outputFormat = formatNamed(options["format"].as<std::string>());
  std::string waiting;
  ByteOutput output(waiting, [&take](std::string& piece) {
    take(bytesView(piece.data(), piece.size()));
    return true;
  });
  const bool french = options["french"].isTrue();
  EntryCollector collector(french);
  Log log(collector);
  const SharedBytes input =
      held.input ? SharedBytes::heldBy(held.input, std::string_view(held.input.get(), held.inputSize))
                 : SharedBytes();
  const ConversionResult converted = convertBytes(request, input, log, output);
  val counts = val::array();
  for (const std::string& count : verdictOf(converted, request.direction, french).counts) {
    counts.call<void>("push", count);
  }
  val result = val::object();
  result.set("exitStatus", converted.exitStatus());
  result.set("counts", counts);
  result.set("entries", collector.entries);
  return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(csv2vinorel) {
  emscripten::function("makeInputRoom", &makeInputRoom);
  emscripten::function("inputView", &inputView);
  emscripten::function("convertInput", &convert);
}
