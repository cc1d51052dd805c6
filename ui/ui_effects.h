// UIEffects: animations of interface elements shared by several screens.
#pragma once

#include <string>

namespace platform {
class Text;
}

class UIEffects {
 public:
  /// Counts a label from `from` to `to` over `time` seconds of frame time,
  /// showing start text + the whole number + end text; ends showing `to`.
  static void TextCounter(platform::Text& text, int from, int to, float time, const std::string& additionalEndText = "",
                          const std::string& additionalStartText = "");
};
