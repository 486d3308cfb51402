// What the fuzz targets share: a silent log, record comparison and the stop on a broken property.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/log.h"
#include "model/cellar.h"

// Takes every line and counts it, so that the message code runs without output.
class CountingLogSink : public LogSink {
 public:
  void add(const LogEntry& entry) override;
  void clear() override {}
  int64_t lines = 0;
};

// Prints what broke and aborts, which libFuzzer reports as a crash.
[[noreturn]] void propertyFailed(const char* what);

// The record bytes of a bottle, as the PDB writer stores them.
std::string packedBytes(const Cellar& cellar, const Bottle& bottle);

// Both cellars hold bottles whose records are byte for byte the same, in order.
void requireSameRecords(const Cellar& expected, const Cellar& actual, const char* where);

// Writes the cellar as a PDB file in memory, reads it back and requires the
// same records; a cellar too large for the format must be refused instead.
void requirePdbRoundTrip(const Cellar& cellar, Log& log);
