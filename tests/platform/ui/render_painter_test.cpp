// The render painter under the Null backend: what it hands the renderer.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/render_ui_painter.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

TEST(RenderUiPainter, BatchesBecomeSubmissionsWithTexturesAndClips) {
  Renderer::UseNullBackend({540, 960});
  UiWorld ui;
  auto painter = UseRenderUiPainter();
  Canvas& canvas = ui.MakeCanvas();
  Image& panel = ui.ImageElement(canvas, "Panel", {400, 400});
  panel.SetSprite(UiSprites::RoundedRect(30));
  panel.SetType(Image::Type::Sliced);
  panel.sceneObject().AddComponent<RectMask>();
  Text& label = ui.Element(panel, "Label", {800, 100}).sceneObject().AddComponent<Text>();
  label.SetText("AB");
  label.SetFontSize(60);
  ui.world.Frame();

  const FrameData& frame = Renderer::lastFrame();
  ASSERT_EQ(frame.interfaceItems.size(), 2u);
  const DrawItem& panelItem = frame.interfaceItems[0];
  const DrawItem& textItem = frame.interfaceItems[1];
  // The panel is nine quads; its copy of the sprite keeps the texels, rows flipped.
  EXPECT_EQ(panelItem.count, 9u * 6u);
  const UiTexture& source = *panel.sprite()->texture;
  ASSERT_NE(panelItem.texture, nullptr);
  ASSERT_EQ(panelItem.texture->width(), source.width());
  const int x = source.width() / 2;
  EXPECT_EQ(panelItem.texture->image().At(x, 0)[3], source.pixels()[x * 4 + 3]);
  // Both are clipped to the mask's screen rectangle (200 x 200 in the middle),
  // so the label's overhang is cut.
  for (const DrawItem* item : {&panelItem, &textItem}) {
    EXPECT_TRUE(item->clipped);
    EXPECT_EQ(item->clip, Vec4(170, 380, 370, 580));
  }
  EXPECT_EQ(textItem.texture, &painter->TextureFor(label.font()->atlas()));

  // New glyphs grow the atlas: the same texture, uploaded again.
  const Texture* atlas = textItem.texture;
  const std::uint32_t version = atlas->version();
  label.SetText("XYZ");
  ui.world.Frame();
  EXPECT_EQ(Renderer::lastFrame().interfaceItems[1].texture, atlas);
  EXPECT_GT(atlas->version(), version);

  // A texture nobody holds any more loses its copy.
  const std::size_t kept = painter->cachedTextures();
  auto own = std::make_shared<UiTexture>(4, 4);
  panel.SetSprite(Sprite::Whole(own));
  ui.world.Frame();
  EXPECT_EQ(painter->cachedTextures(), kept + 1);
  panel.SetSprite(nullptr);
  own.reset();
  ui.world.Frame();  // last frame's draw list let go of it here
  ui.world.Frame();
  EXPECT_EQ(painter->cachedTextures(), kept);
  Renderer::UseNullBackend();
}

}  // namespace
}  // namespace platform::testing
