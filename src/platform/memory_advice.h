// Hints to the system about how a program will use its memory.
#pragma once

#include <cstddef>

// The memory from start on, about to be filled from its beginning, is backed
// by large pages where the system offers them: one fault where a few hundred
// would be taken otherwise. Only the whole large pages inside it are
// concerned; elsewhere nothing happens.
void adviseLargePages(void* start, size_t bytes);

// The size of those pages where they exist, else 0.
size_t largePageSize();
