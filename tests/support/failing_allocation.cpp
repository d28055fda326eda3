/*
 * Replaces the global operator new and delete with counted malloc and free. Each allocation adds
 * to a running count, and the count chosen by FailAt throws std::bad_alloc instead of allocating.
 * Live blocks rise only on a successful allocation and fall on each non-null free. FailAt restarts
 * the count, so n is counted from that call.
 */
#include "tests/support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> gFailAt{0};
std::atomic<long> gAllocations{0};
std::atomic<long> gLiveBlocks{0};

void* Allocate(std::size_t n) {
  const long count = gAllocations.fetch_add(1) + 1;
  // The failing call throws before malloc, so it never counts as a live block.
  if (gFailAt.load() != 0 && count == gFailAt.load()) throw std::bad_alloc();
  // A zero-byte request still gets a distinct, non-null block.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  gLiveBlocks.fetch_add(1);
  return p;
}

void Free(void* p) noexcept {
  // Deleting null leaves the live count unchanged.
  if (p == nullptr) return;
  gLiveBlocks.fetch_sub(1);
  std::free(p);
}

}  // namespace

namespace failing_allocation {
void FailAt(long n) {
  gAllocations = 0;
  gFailAt = n;
}
long Allocations() { return gAllocations.load(); }
long LiveBlocks() { return gLiveBlocks.load(); }
}  // namespace failing_allocation

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
