// LayoutRebuilder: lays out the layout groups of a branch at once.
//
// Models: every enabled layout group in the rect's branch (the rect itself
// first, then downwards, so a nested group sees its final size) places its
// children now, instead of in the next interface pass.
// Use: after instantiating children: LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
// Does not: size rects to their content.
#pragma once

namespace platform {

class RectTransform;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace platform
