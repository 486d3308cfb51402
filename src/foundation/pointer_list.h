// A growable list of pointer-sized items, released through a callback fixed at construction.
#pragma once

#include <cstdint>
#include <vector>

// Owns its items exactly as far as releaseItem releases them; get() outside
// 0..count()-1 gives defaultItem. allocated() follows the slot bookkeeping
// callers may observe (20 at construction; reserve(n) with n >= allocated
// grows by 20 when n - allocated < 10, else to n); the items themselves sit
// in a std::vector, which grows geometrically.
class PointerList {
 public:
  using ReleaseFunction = void (*)(void* item);

  PointerList(ReleaseFunction releaseItem, void* defaultItem);
  ~PointerList();
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;

  // Returns the index of the new item (the count before adding).
  int32_t add(void* item);
  void* get(int32_t index) const;
  int32_t count() const { return static_cast<int32_t>(slots_.size()); }
  int32_t allocated() const { return allocated_; }

  // Releases every non-null item in index order, then reset().
  void clear();
  // Forgets every item without releasing any.
  void reset();
  void reserve(int32_t n);

 private:
  static constexpr int32_t kInitialSlots = 20;
  static constexpr int32_t kGrowthStep = 20;
  static constexpr int32_t kSmallShortfall = 10;

  ReleaseFunction releaseItem_;
  void* defaultItem_;
  std::vector<void*> slots_;
  int32_t allocated_ = 0;
};

void releaseNothing(void* item);
