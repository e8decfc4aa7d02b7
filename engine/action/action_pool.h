// Memory for actions. A node's actions are made together and live together; taking them from
// slabs in the order they are made keeps one node's actions side by side in memory, without a
// general allocator's header on each, and a freed action's block serves the next one of its size.
// Everything runs on the UI thread: the pool takes no locks.
#pragma once

#include <cstddef>

namespace engine::action_pool {

/// A block of at least `bytes` for an action; from the pool up to kLargestPooled bytes.
void* allocate(std::size_t bytes);
/// Returns a block from allocate(`bytes`), with the same `bytes`.
void release(void* block, std::size_t bytes) noexcept;

/// Blocks up to this size (bytes) come from the pool; larger ones from the global allocator.
inline constexpr std::size_t kLargestPooled = 256;

}  // namespace engine::action_pool
