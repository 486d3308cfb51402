// Made-up but lifelike cellars for the benchmarks: the same bottles for the same seed, on every platform.
#pragma once

#include <cstdint>

#include "model/cellar.h"

// Adds count new bottles to the cellar, as a real list looks: names of 10 to
// 40 bytes, Windows-1252 accented letters in nearly every row, notes up to
// 300 bytes with commas and now and then a word in double quotes, one in
// eight over several lines (LF), dates within the handheld's years, and 85
// bottles in 100 with one to five dated notes.
//
// With datedNotes of 0 or more, every bottle has that many dated notes of a
// few words each in place of the mix: the widest rows a database can hold.
constexpr int32_t kLifelikeNotes = -1;
void makeCellar(Cellar& cellar, int32_t count, uint64_t seed, int32_t datedNotes = kLifelikeNotes);
