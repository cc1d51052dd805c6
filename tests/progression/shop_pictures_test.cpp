// A skin's tile pictures come through the asset cache: the next scene load
// reuses the decoded picture, a new resource root or a picture added later is
// read afresh, and a reset lets the memory go.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/game_components.h"
#include "platform/assets/resources.h"
#include "platform/render/image_data.h"
#include "platform/ui/sprite.h"
#include "progression/ui_shop_item.h"
#include "knifeline_source_dir.h"

namespace {

using namespace platform;

// Writes <root>/Sprites/Skins/axe.png, `width` x `height`.
void WriteAxe(const std::string& root, int width, int height) {
  std::filesystem::create_directories(root + "/Sprites/Skins");
  ImageData picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
  ASSERT_TRUE(WritePng(picture, root + "/Sprites/Skins/axe.png"));
}

std::shared_ptr<const Sprite> ResolvedAxe() {
  UIShopItem item;
  item.id = "axe";
  item.Resolve();
  return item.unlockedIcon;
}

TEST(UIShopItem, TilePicturesAreKeptAcrossSceneLoadsAndNeverServedStale) {
  RegisterGameComponents();
  const std::string first = ::testing::TempDir() + "knifeline_skins_first";
  const std::string second = ::testing::TempDir() + "knifeline_skins_second";
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(second);
  WriteAxe(first, 2, 3);
  WriteAxe(second, 4, 1);
  Resources::SetRoot(first);
  struct RootBack {
    ~RootBack() { Resources::SetRoot(KNIFELINE_SOURCE_DIR "/assets/Resources"); }
  } rootBack;

  struct Step {
    const char* what;
    std::function<void()> before;
    std::optional<Vec2> size;  ///< none: no picture
    bool samePicture;          ///< the very sprite of the step before
  };
  const Step steps[] = {
      {"the first read", [] {}, Vec2(2, 3), false},
      {"the next scene load", [] { Resources::UnloadUnusedAssets(); }, Vec2(2, 3), true},
      {"another resource root", [&] { Resources::SetRoot(second); }, Vec2(4, 1), false},
      {"the picture deleted and the cache reset",
       [&] {
         std::filesystem::remove(second + "/Sprites/Skins/axe.png");
         Resources::ClearCache();
       },
       std::nullopt, false},
      {"the picture put back", [&] { WriteAxe(second, 4, 1); }, Vec2(4, 1), false},
  };
  const Sprite* before = nullptr;
  std::weak_ptr<const Sprite> last;
  for (const Step& step : steps) {
    step.before();
    const std::shared_ptr<const Sprite> picture = ResolvedAxe();
    ASSERT_EQ(picture != nullptr, step.size.has_value()) << step.what;
    if (picture) {
      EXPECT_EQ(picture->size(), *step.size) << step.what;
    }
    EXPECT_EQ(picture && picture.get() == before, step.samePicture) << step.what;
    before = picture.get();
    last = picture;
  }

  // Nothing holds the picture now: two loads that do not use it, or a reset,
  // free its pixels.
  ASSERT_FALSE(last.expired());
  Resources::UnloadUnusedAssets();
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(last.expired()) << "two scene loads without the picture";
  last = ResolvedAxe();
  ASSERT_FALSE(last.expired());
  Resources::ClearCache();
  EXPECT_TRUE(last.expired()) << "a reset";
}

}  // namespace
