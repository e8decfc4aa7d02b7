// Share dialogs and web pages, reached through static methods of the host activity. Each call
// returns at once; a host that lacks the method does nothing.
#pragma once

namespace pawsprint {

class NativeShare {
 public:
  /// Opens the host's share dialog for Twitter with `text`; the flag is not passed on.
  static void openTweetDialog(const char* text, bool flag);
  /// Opens the host's share dialog for Facebook with `text`; the flag is not passed on.
  static void openFacebookDialog(const char* text, bool flag);
  /// Opens the web page at `url`.
  static void openUrl(const char* url);
  /// Whether the last share went through: always 1, a share counts as done.
  static int getResult();
};

}  // namespace pawsprint
