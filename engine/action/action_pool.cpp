#include "engine/action/action_pool.h"

#include <array>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine::action_pool {
namespace {

constexpr std::size_t kGranule = 16;  // block sizes step by this; every block is this aligned
constexpr std::size_t kClasses = kLargestPooled / kGranule;
constexpr std::size_t kSlabBytes = 32 * 1024;
// Slabs and their first block start on a cache line, so a 64-byte action fills exactly one.
constexpr std::size_t kLine = 64;

struct FreeBlock {
  FreeBlock* next;
};

// The head of every slab; the chain keeps them reachable (they are never given back).
struct Slab {
  Slab* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* unused = nullptr;  // the rest of the newest slab of this size
  std::byte* end = nullptr;
};

struct Pool {
  std::array<SizeClass, kClasses> classes{};
  Slab* slabs = nullptr;
};

// Trivially destructible and never torn down: actions freed by static destructors at exit
// still find it intact.
constinit Pool pool;

// Freed and not yet handed out memory is off limits under AddressSanitizer, so a stale pointer
// to a freed action is still caught.
void markUnusable([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_poison_memory_region(block, bytes);
#endif
}

void markUsable([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(block, bytes);
#endif
}

std::size_t classOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

void addSlab(SizeClass& sizeClass) {
  auto* memory = static_cast<std::byte*>(::operator new (kSlabBytes, std::align_val_t{kLine}));
  pool.slabs = new (memory) Slab{pool.slabs};
  sizeClass.unused = memory + kLine;
  sizeClass.end = memory + kSlabBytes;
  markUnusable(sizeClass.unused, static_cast<std::size_t>(sizeClass.end - sizeClass.unused));
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes > kLargestPooled) {
    return ::operator new(bytes);
  }
  SizeClass& sizeClass = pool.classes[classOf(bytes)];
  const std::size_t blockBytes = (classOf(bytes) + 1) * kGranule;
  if (FreeBlock* block = sizeClass.free) {
    markUsable(block, blockBytes);
    sizeClass.free = block->next;
    return block;
  }
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.unused) < blockBytes) {
    addSlab(sizeClass);
  }
  std::byte* block = sizeClass.unused;
  sizeClass.unused += blockBytes;
  markUsable(block, blockBytes);
  return block;
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) {
    return;
  }
  if (bytes > kLargestPooled) {
    ::operator delete(block, bytes);
    return;
  }
  SizeClass& sizeClass = pool.classes[classOf(bytes)];
  sizeClass.free = new (block) FreeBlock{sizeClass.free};
  markUnusable(block, (classOf(bytes) + 1) * kGranule);
}

}  // namespace engine::action_pool
