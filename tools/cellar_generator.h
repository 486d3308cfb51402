// Made-up but lifelike cellars for the benchmarks: the same bottles for the same seed, on every platform.
#pragma once

#include <cstdint>

class OutputFile;
class PointerList;

// Appends count new bottles to bottles (which takes them over): names of 10
// to 40 bytes, notes up to 300 bytes, Windows-1252 accented letters, dates
// within the handheld's years, a quarter of the bottles with 1 to 4 dated
// notes.
void makeCellar(PointerList& bottles, int32_t count, uint64_t seed);

// Writes bottles as the CSV export does, in the current language, with the
// event cells; false when a write failed. The file is not committed.
bool writeCellarCsv(const PointerList& bottles, OutputFile& out);
