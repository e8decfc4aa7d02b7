/*
 * Forwards calls and queries to the engine's host bridge under one class name, and holds the
 * shared web addresses.
 */
#include "core/host_activity.h"

namespace pawsprint::host_activity {
namespace {

// Built on first use, so the default pages exist before any setWebAddresses.
WebAddresses& current() {
  static WebAddresses addresses;
  return addresses;
}

}  // namespace

void call(std::string_view method, std::string_view signature,
          const engine::HostArguments& arguments) {
  engine::hostBridge().callStaticVoidMethod(kClassName, method, signature, arguments);
}

bool offers(std::string_view method, std::string_view signature) {
  return engine::hostBridge().hasStaticMethod(kClassName, method, signature);
}

const WebAddresses& webAddresses() {
  return current();
}

void setWebAddresses(WebAddresses addresses) {
  // Overwrites the shared object in place: references from webAddresses() stay valid but show the
  // new pages.
  current() = std::move(addresses);
}

}  // namespace pawsprint::host_activity
