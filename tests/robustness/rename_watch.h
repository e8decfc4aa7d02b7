// Counts the files renamed into a folder under one name while it watches: each completed save
// of the file store ends in such a rename, so after a kill this says how many saves completed.
// The kernel queues the events as the renames happen, so none is missed however fast they come,
// as long as each rename moves a file away from a name in the same folder (as the store's do).
#pragma once

#include <string>

namespace robustness {

class RenameWatch {
 public:
  /// Starts watching `folder`; valid() tells whether the system allowed it.
  explicit RenameWatch(const std::string& folder);
  RenameWatch(const RenameWatch&) = delete;
  RenameWatch& operator=(const RenameWatch&) = delete;
  ~RenameWatch();

  bool valid() const { return fd_ >= 0; }
  /// Renames onto `name` since the watch began (or the last call); -1 when events were lost.
  int renamesOnto(const std::string& name);

 private:
  int fd_ = -1;
};

}  // namespace robustness
