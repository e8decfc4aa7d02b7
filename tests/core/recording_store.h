// A memory store that also records, in order, every key read and every write and flush, so that
// tests can check the order of a save and that loading never writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/memory_store.h"

namespace pawsprint::testing {

class RecordingStore : public engine::MemoryStore {
 public:
  enum class Kind { Bool, Int, Text, Flush };

  struct Call {
    Kind kind;
    std::string key;  // empty for a flush
    bool operator==(const Call&) const = default;
  };

  bool getBool(std::string_view key) const override {
    reads_.emplace_back(key);
    return MemoryStore::getBool(key);
  }
  int getInt(std::string_view key) const override {
    reads_.emplace_back(key);
    return MemoryStore::getInt(key);
  }
  std::string getString(std::string_view key) const override {
    reads_.emplace_back(key);
    return MemoryStore::getString(key);
  }

  void setBool(std::string_view key, bool value) override {
    writes_.push_back({Kind::Bool, std::string(key)});
    MemoryStore::setBool(key, value);
  }
  void setInt(std::string_view key, int value) override {
    writes_.push_back({Kind::Int, std::string(key)});
    MemoryStore::setInt(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    writes_.push_back({Kind::Text, std::string(key)});
    MemoryStore::setString(key, value);
  }
  bool flush() override {
    writes_.push_back({Kind::Flush, {}});
    return MemoryStore::flush();
  }

  /// Every write and flush since the last clear, in order.
  const std::vector<Call>& writes() const { return writes_; }
  /// Every key read since the last clear, in order.
  const std::vector<std::string>& reads() const { return reads_; }
  /// Forgets the recorded calls; the entries stay.
  void clearRecord() {
    writes_.clear();
    reads_.clear();
  }

 private:
  std::vector<Call> writes_;
  mutable std::vector<std::string> reads_;
};

}  // namespace pawsprint::testing
