// The page's own text field for the game's text entry (engine::TextEntry): a phone shows its
// keyboard only for a real field on the page. The page (page/text_field.js) shows the field while
// an entry is open and hands what is typed there to the game as the desktop's keyboard does.
#pragma once

namespace web {

class PageTextField {
 public:
  /// Tells the page when a game field opens or closes (called once per frame, after the steps).
  void follow();

 private:
  bool shown_ = false;
};

}  // namespace web
