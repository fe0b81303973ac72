// Counts the calls of the global operator new. counting_allocator.cpp replaces operator new and
// delete for the whole program that links it, so only the allocation test links it.
#pragma once

namespace ct::test {

// Counts the allocations made while it lives (one counter at a time).
class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  long count() const;
};

}  // namespace ct::test
