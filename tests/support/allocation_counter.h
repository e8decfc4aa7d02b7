// Counts every heap allocation of the program that includes this header: it replaces the global
// allocation functions (every form, so that nothing is left to a sanitizer's own allocator to
// mismatch) with malloc-backed ones that count. Include it in exactly one source file of a
// program; allocationCount() is the number of allocations made since the start.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testing_support {

inline std::atomic<std::size_t>& allocationCounter() {
  static std::atomic<std::size_t> count{0};
  return count;
}

/// Heap allocations made so far by the whole program.
inline std::size_t allocationCount() {
  return allocationCounter().load(std::memory_order_relaxed);
}

inline void* countedAllocation(std::size_t size, std::size_t alignment) {
  allocationCounter().fetch_add(1, std::memory_order_relaxed);
  const std::size_t bytes = size == 0 ? 1 : size;
  void* memory =
      alignment <= alignof(std::max_align_t)
          ? std::malloc(bytes)
          : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace testing_support

// The replacements pair malloc with free; the compiler sees both ends and would warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  return testing_support::countedAllocation(size, 0);
}
void* operator new[](std::size_t size) {
  return testing_support::countedAllocation(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return testing_support::countedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return testing_support::countedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return testing_support::countedAllocation(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

#pragma GCC diagnostic pop
