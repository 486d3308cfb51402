// What the fuzz targets share: a silent log, packed-record comparison and the stop on a broken property.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/log.h"

class Bottle;
class PointerList;

// Takes every line and counts it, so that the message code runs without output.
class CountingLogSink : public LogSink {
 public:
  void insertLineAtTop(const char* line) override;
  void clearLines() override {}
  int64_t lines = 0;
};

// Registers one CountingLogSink for the whole run and fills the column names.
void setUpFuzzing();

// The record bytes of bottle, as the PDB writer stores them.
std::vector<uint8_t> packedBytes(const Bottle& bottle);

// Prints what broke and aborts, which libFuzzer reports as a crash.
[[noreturn]] void propertyFailed(const char* what);

// Both lists hold bottles whose records are byte for byte the same, in order.
void requireSameRecords(const PointerList& expected, const PointerList& actual, const char* where);

// Writes bottles as a PDB file in memory, reads it back and requires the
// same records; a list too long for the format must be refused instead.
void requirePdbRoundTrip(const PointerList& bottles);
