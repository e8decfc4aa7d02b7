/*
 * Stores each call as a HostCall, passes it on to HostBridge and then notes in the stored entry
 * whether a method ran. The entries can be filtered by method name or printed as text.
 */
#include "engine/host/recording_host.h"

namespace engine {

std::string HostCall::text() const {
  std::string out = className + "." + methodName + signature + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) {
      out += ", ";
    }
    // The quotes keep the text "3" apart from the integer 3.
    if (const auto* text = std::get_if<std::string>(&arguments[i])) {
      out += "\"" + *text + "\"";
    } else {
      out += std::to_string(std::get<int>(arguments[i]));
    }
  }
  // found is also false when the arguments did not fit the signature, so such a call prints as
  // missing too.
  return out + (found ? ")" : ") [missing]");
}

std::ostream& operator<<(std::ostream& out, const HostCall& call) {
  return out << call.text();
}

bool RecordingHost::callStaticVoidMethod(std::string_view className, std::string_view methodName,
                                         std::string_view signature,
                                         const HostArguments& arguments) {
  // Recorded before the method runs, so calls it makes itself come after it.
  const std::size_t index = calls_.size();
  calls_.push_back(
      {std::string(className), std::string(methodName), std::string(signature), arguments, false});
  const bool found = HostBridge::callStaticVoidMethod(className, methodName, signature, arguments);
  // Reached by index, since calls made by the method itself may have grown calls_ and moved its
  // elements.
  calls_[index].found = found;
  return found;
}

std::vector<HostCall> RecordingHost::callsTo(std::string_view methodName) const {
  std::vector<HostCall> matching;
  for (const HostCall& call : calls_) {
    if (call.methodName == methodName) {
      matching.push_back(call);
    }
  }
  return matching;
}

}  // namespace engine
