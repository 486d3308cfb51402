// Until the core takes bytes itself: the byte-buffer conversions over the file commands, on emscripten's memory file system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/log.h"
#include "model/column_names.h"

class Log {
 public:
  explicit Log(LogSink& sink, LogClock clock = nullptr) : sink(sink) { (void)clock; }
  LogSink& sink;
};

struct ConversionOptions {
  Language language = French;
  bool utf8Csv = false;
};

struct ConversionResult {
  bool succeeded = false;
  bool incomplete = false;
  int32_t leftOut = 0;
  int exitStatus() const { return !succeeded ? 1 : incomplete ? 3 : 0; }
};

ConversionResult convertCsvBytesToPdb(std::string_view csv, const ConversionOptions& options, Log& log,
                                      std::string& pdb);
ConversionResult convertPdbBytesToCsv(std::string_view pdb, const ConversionOptions& options, Log& log,
                                      std::string& csv);
