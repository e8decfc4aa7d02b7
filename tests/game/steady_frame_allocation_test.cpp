// A steady frame of a run allocates nothing: every heap allocation of the process is counted,
// and only the frames that regenerate a segment or raise the speed may allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/run_fixture.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// The replacements pair malloc with free; the compiler sees both ends and would warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

void* countedAllocation(std::size_t size, std::size_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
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

}  // namespace

// Every form, so that nothing is left to the sanitizer's own allocator to mismatch.
void* operator new(std::size_t size) {
  return countedAllocation(size, 0);
}
void* operator new[](std::size_t size) {
  return countedAllocation(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return countedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return countedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return countedAllocation(size, 0);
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

namespace {

using SteadyFrameTest = testing_support::RunScreenTest;

TEST_F(SteadyFrameTest, OnlyRecyclingAndSpeedRisesAllocate) {
  for (const int difficulty : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    pawsprint::SCENEGame& run = build({.difficulty = difficulty, .quality = 2});
    scrollOnly();
    int steadyFrames = 0;
    int allocatingFrames = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      std::array<float, 5> before{};
      for (std::size_t i = 0; i < 5; ++i) {
        before[i] = run.mLayerObjectRoot[i]->getPositionX();
      }
      const float speed = run.mSpeed;
      const std::size_t start = allocations.load();
      run.update(1.0f / 60);
      const std::size_t made = allocations.load() - start;
      bool recycled = false;
      for (std::size_t i = 0; i < 5; ++i) {
        recycled |= run.mLayerObjectRoot[i]->getPositionX() > before[i];
      }
      if (!recycled && run.mSpeed == speed) {
        ++steadyFrames;
        allocatingFrames += made > 0 ? 1 : 0;
      }
    }
    EXPECT_GT(steadyFrames, 3000);
    EXPECT_EQ(allocatingFrames, 0);
  }
}

}  // namespace
