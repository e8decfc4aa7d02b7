/*
 * Wraps share and web page requests as single-string calls to the host activity, with no answer
 * read back.
 */
#include "core/native_share.h"

#include <string>

#include "core/host_activity.h"

namespace pawsprint {
namespace {

// Constructing std::string from a null pointer is undefined, so a null text is sent as an empty
// string.
std::string textOf(const char* text) {
  return text ? std::string(text) : std::string();
}

}  // namespace

void NativeShare::openTweetDialog(const char* text, bool) {
  host_activity::call(host_activity::kOpenTweetDialog, host_activity::kTextSignature,
                      {textOf(text)});
}

void NativeShare::openFacebookDialog(const char* text, bool) {
  host_activity::call(host_activity::kOpenFacebookDialog, host_activity::kTextSignature,
                      {textOf(text)});
}

void NativeShare::openUrl(const char* url) {
  host_activity::call(host_activity::kOpenUrl, host_activity::kTextSignature, {textOf(url)});
}

int NativeShare::getResult() {
  return 1;
}

}  // namespace pawsprint
