// A host bridge for tests: records every call the game makes, found or missing, in order. Tests
// may also register methods on it, like a host, to see them run.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_bridge.h"

namespace engine {

/// One call to the bridge, as the game made it.
struct HostCall {
  std::string className;
  std::string methodName;
  std::string signature;
  HostArguments arguments;
  bool found = false;  // a registered method ran

  bool operator==(const HostCall&) const = default;
  /// A readable form: "org/example/AppActivity.sendRankingLobi(II)V(3, 120)" and " [missing]".
  std::string text() const;
};

std::ostream& operator<<(std::ostream& out, const HostCall& call);

class RecordingHost : public HostBridge {
 public:
  /// Records the call, then does what the bridge does.
  bool callStaticVoidMethod(std::string_view className, std::string_view methodName,
                            std::string_view signature, const HostArguments& arguments) override;

  /// Every call so far, oldest first.
  const std::vector<HostCall>& calls() const { return calls_; }
  /// The calls of one method name, oldest first.
  std::vector<HostCall> callsTo(std::string_view methodName) const;
  /// Forgets the recorded calls; registered methods stay.
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<HostCall> calls_;
};

}  // namespace engine
