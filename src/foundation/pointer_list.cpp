// Slot bookkeeping and release rules of the list that holds bottles, events and names.
#include "pointer_list.h"

#include <cstddef>

// Keeps untyped pointers in a vector beside allocated_, a separate slot count that does not size
// the vector. add() updates that count before storing; the destructor releases what is left
// through clear().
PointerList::PointerList(ReleaseFunction releaseItem, void* defaultItem)
    : releaseItem_(releaseItem), defaultItem_(defaultItem) {
  reserve(kInitialSlots);
}

PointerList::~PointerList() { clear(); }

int32_t PointerList::add(void* item) {
  const int32_t index = count();
  reserve(index + 1);
  slots_.push_back(item);
  return index;
}

void* PointerList::get(int32_t index) const {
  if (index < 0 || index >= count()) return defaultItem_;
  return slots_[static_cast<size_t>(index)];
}

void PointerList::clear() {
  for (void* item : slots_) {
    if (item != nullptr) releaseItem_(item);
  }
  reset();
}

void PointerList::reset() { slots_.clear(); }

void PointerList::reserve(int32_t n) {
  if (n < allocated_) return;
  // With 20 slots, n = 20 already gives 40, while n = 35 gives 35.
  allocated_ = (n - allocated_ < kSmallShortfall) ? allocated_ + kGrowthStep : n;
}

void releaseNothing(void*) {}
