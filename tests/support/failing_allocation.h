// A replacement of the global operator new for test programs that fail
// allocations on purpose: the n-th allocation from a chosen moment throws
// std::bad_alloc, and the program can count the heap blocks alive. Link
// failing_allocation.cpp into the test program to install it.
#ifndef TESTS_SUPPORT_FAILING_ALLOCATION_H
#define TESTS_SUPPORT_FAILING_ALLOCATION_H

namespace failing_allocation {

// From now on the n-th allocation fails (n from 1); 0: none fails.
void FailAt(long n);
// Allocations made since the last FailAt.
long Allocations();
// Heap blocks alive now.
long LiveBlocks();

}  // namespace failing_allocation

#endif  // TESTS_SUPPORT_FAILING_ALLOCATION_H
