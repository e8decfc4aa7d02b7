/*
 * Keeps a table of functions keyed by class, method and signature, and runs one when it is called
 * by those three names. Registration parses the signature into a parameter list once, and each
 * call checks its arguments against that list before the function runs. A call that finds nothing
 * or does not fit is logged and answered with false. A process-wide pointer picks the bridge in
 * use, with a built-in one standing in while none is installed.
 */
#include "engine/host/host_bridge.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "host";
constexpr std::string_view kTextType = "Ljava/lang/String;";

std::string describe(std::string_view className, std::string_view methodName,
                     std::string_view signature) {
  std::string text(className);
  text.append(".").append(methodName).append(signature);
  return text;
}

// Returned by reference, so setHostBridge writes the same pointer that hostBridge reads.
HostBridge*& installed() {
  static HostBridge* bridge = nullptr;
  return bridge;
}

}  // namespace

bool HostBridge::parseSignature(std::string_view signature, std::vector<Parameter>& parameters) {
  parameters.clear();
  if (!signature.starts_with('(') || !signature.ends_with(")V")) {
    return false;
  }
  // Cuts off "(" and ")V", three characters in all: "(ILjava/lang/String;)V" leaves
  // "ILjava/lang/String;", which gives Integer, Text. "()V" leaves nothing and is valid, with no
  // parameters.
  std::string_view rest = signature.substr(1, signature.size() - 3);
  while (!rest.empty()) {
    if (rest.starts_with('I')) {
      parameters.push_back(Parameter::Integer);
      rest.remove_prefix(1);
    } else if (rest.starts_with(kTextType)) {
      parameters.push_back(Parameter::Text);
      rest.remove_prefix(kTextType.size());
    } else {
      return false;
    }
  }
  return true;
}

bool HostBridge::fits(const std::vector<Parameter>& parameters, const HostArguments& arguments) {
  if (parameters.size() != arguments.size()) {
    return false;
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // An argument holds either a string or an int, so "not text" means integer and one comparison
    // covers both kinds.
    const bool isText = std::holds_alternative<std::string>(arguments[i]);
    if (isText != (parameters[i] == Parameter::Text)) {
      return false;
    }
  }
  return true;
}

bool HostBridge::registerStaticMethod(std::string_view className, std::string_view methodName,
                                      std::string_view signature, HostMethod method) {
  std::vector<Parameter> parameters;
  if (!parseSignature(signature, parameters) || !method) {
    log(LogLevel::Error, kTag,
        "refused host method " + describe(className, methodName, signature) +
            (method ? ": only void methods taking I and Ljava/lang/String; can be bridged"
                    : ": no function given"));
    return false;
  }
  // Key copies the three names, so the caller's views need not outlive this call.
  methods_.insert_or_assign(Key{className, methodName, signature},
                            Registered{std::move(parameters), std::move(method)});
  return true;
}

bool HostBridge::unregisterStaticMethod(std::string_view className, std::string_view methodName,
                                        std::string_view signature) {
  const auto entry = methods_.find(KeyView{className, methodName, signature});
  if (entry == methods_.end()) {
    return false;
  }
  methods_.erase(entry);
  return true;
}

bool HostBridge::hasStaticMethod(std::string_view className, std::string_view methodName,
                                 std::string_view signature) const {
  return methods_.find(KeyView{className, methodName, signature}) != methods_.end();
}

bool HostBridge::callStaticVoidMethod(std::string_view className, std::string_view methodName,
                                      std::string_view signature, const HostArguments& arguments) {
  const auto entry = methods_.find(KeyView{className, methodName, signature});
  // The name stays in reportedMissing_, so a method registered later and then withdrawn is not
  // reported again.
  if (entry == methods_.end()) {
    // Logged once: the game calls some methods after every run, and one line says enough.
    if (reportedMissing_.emplace(className, methodName, signature).second) {
      log(LogLevel::Info, kTag,
          "no host method " + describe(className, methodName, signature) + "; call ignored");
    }
    return false;
  }
  if (!fits(entry->second.parameters, arguments)) {
    log(LogLevel::Error, kTag,
        "host method " + describe(className, methodName, signature) + " called with " +
            std::to_string(arguments.size()) + " arguments that do not fit its signature; " +
            "call ignored");
    return false;
  }
  // A copy, so that a method which withdraws itself keeps running on a live function.
  const HostMethod method = entry->second.method;
  method(arguments);
  return true;
}

HostBridge& hostBridge() {
  // An ordinary bridge: methods registered through hostBridge() while none is installed land here
  // and do not move to one installed later.
  static HostBridge fallback;
  HostBridge* bridge = installed();
  return bridge ? *bridge : fallback;
}

void setHostBridge(HostBridge* bridge) {
  installed() = bridge;
}

}  // namespace engine
