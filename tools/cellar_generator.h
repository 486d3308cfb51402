// Made-up but lifelike cellars for the benchmarks: the same bottles for the same seed, on every platform.
#pragma once

#include <cstdint>

#include "model/cellar.h"

// Adds count new bottles to the cellar: names of 10
// to 40 bytes, notes up to 300 bytes, Windows-1252 accented letters, dates
// within the handheld's years, a quarter of the bottles with 1 to 4 dated
// notes.
void makeCellar(Cellar& cellar, int32_t count, uint64_t seed);
