// The page's way into the two conversions: bytes in, bytes out, the log lines and the exit status.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "app/conversions.h"
#include "foundation/log.h"
#include "foundation/windows1252.h"

namespace {

// Keeps the lines oldest first, in UTF-8 for the page, one per line feed.
class LineCollector : public LogSink {
 public:
  void insertAtTop(const LogEntry& entry) override {
    const std::string line = logLine(entry);
    appendWindows1252AsUtf8(lines, line.data(), line.size());
    lines += '\n';
  }
  void clearLines() override { lines.clear(); }

  std::string lines;
};

// What the last conversion left for the page to copy out. The page runs one
// conversion at a time on its one thread.
struct LastConversion {
  std::string output;
  LineCollector log;
};

LastConversion& last() {
  static LastConversion conversion;
  return conversion;
}

}  // namespace

extern "C" {

// Converts size bytes at input (CSV to PDB when toPdb, else PDB to CSV) and
// returns the command line's exit status; the output and the log stay here
// until the next call.
EMSCRIPTEN_KEEPALIVE int csv2vinorel_convert(int toPdb, const char* input, size_t size,
                                             int english, int utf8Csv) {
  LastConversion& conversion = last();
  conversion.output.clear();
  conversion.log.lines.clear();
  ConversionOptions options;
  options.language = english ? English : French;
  options.utf8Csv = utf8Csv != 0;
  Log log(conversion.log);
  const std::string_view bytes(input, size);
  const ConversionResult result =
      toPdb ? convertCsvBytesToPdb(bytes, options, log, conversion.output)
            : convertPdbBytesToCsv(bytes, options, log, conversion.output);
  return result.exitStatus();
}

EMSCRIPTEN_KEEPALIVE const char* csv2vinorel_output() { return last().output.data(); }
EMSCRIPTEN_KEEPALIVE size_t csv2vinorel_output_size() { return last().output.size(); }
EMSCRIPTEN_KEEPALIVE const char* csv2vinorel_log() { return last().log.lines.data(); }
EMSCRIPTEN_KEEPALIVE size_t csv2vinorel_log_size() { return last().log.lines.size(); }

}  // extern "C"
