// The page's way into the two conversions: bytes in, bytes out, the log's entries and the exit status.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/conversion.h"
#include "foundation/log.h"
#include "foundation/message_pattern.h"
#include "foundation/windows1252.h"

namespace {

// A JSON string of UTF-8 text.
void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Windows-1252 bytes as a JSON string.
void appendJsonText(std::string& out, std::string_view bytes) {
  std::string utf8;
  appendWindows1252AsUtf8(utf8, bytes.data(), bytes.size());
  appendJsonString(out, utf8);
}

// Keeps the entries oldest first, one JSON object a line, for the page to
// render in its language: the English line, the pattern, the arguments in
// the pattern's order as texts, the severity (0 information, 1 warning,
// 2 error) and the sheet's row of an imported record (0 for none).
class EntryCollector : public LogSink {
 public:
  void insertAtTop(const LogEntry& entry) override {
    const MessageInfo& info = messageInfo(entry.kind);
    lines += "{\"line\":";
    appendJsonText(lines, logLine(entry));
    lines += ",\"pattern\":";
    appendJsonString(lines, info.english);
    lines += ",\"arguments\":[";
    bool first = true;
    for (const std::string& argument : argumentTexts(entry)) {
      if (!first) lines += ',';
      first = false;
      appendJsonText(lines, argument);
    }
    const int64_t row = namesImportedRow(entry.kind) && entry.record > 0 ? entry.record + int64_t{1} : 0;
    lines += "],\"severity\":" + std::to_string(static_cast<int>(entry.severity));
    lines += ",\"row\":" + std::to_string(row) + "}\n";
  }
  void clearLines() override { lines.clear(); }

  std::string lines;
};

// What the last conversion left for the page to copy out. The page runs one
// conversion at a time on its one thread.
struct LastConversion {
  std::string output;
  EntryCollector log;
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
  ConversionRequest request;
  request.direction = toPdb ? Direction::CsvToPdb : Direction::PdbToCsv;
  request.language = english ? English : French;
  request.utf8Csv = utf8Csv != 0;
  Log log(conversion.log);
  // The page's heap is handed back once the call returns.
  const SharedBytes bytes = SharedBytes::copyOf(std::string_view(input, size));
  return convertBytes(request, bytes, log, conversion.output).exitStatus();
}

EMSCRIPTEN_KEEPALIVE const char* csv2vinorel_output() { return last().output.data(); }
EMSCRIPTEN_KEEPALIVE size_t csv2vinorel_output_size() { return last().output.size(); }
EMSCRIPTEN_KEEPALIVE const char* csv2vinorel_log() { return last().log.lines.data(); }
EMSCRIPTEN_KEEPALIVE size_t csv2vinorel_log_size() { return last().log.lines.size(); }

}  // extern "C"
