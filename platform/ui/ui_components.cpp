/*
 * Makes interface parts loadable by name: one call registers a sprite loader and ties component
 * classes to the strings that name them. A sprite path is tried first as a UiSprites name and then
 * as a PNG under the resource root, whose pixels are copied into a fresh texture. A path that
 * matches neither comes back as an error value listing the accepted forms.
 */
#include "platform/ui/ui_components.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/assets/component_registry.h"
#include "platform/assets/resource_path.h"
#include "platform/assets/resources.h"
#include "platform/render/image_data.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

namespace {

// A picture file under the resource root as a whole-texture sprite, one
// texture pixel per reference pixel; nullptr when there is no such file.
std::shared_ptr<const Sprite> LoadPictureSprite(const std::string& path) {
  // Checked before the path is joined to the root, so a rejected path never reaches the file
  // system.
  if (!CheckResourcePath(path)) return nullptr;
  const std::string file = Resources::Root() + "/" + path + ".png";
  std::error_code ec;
  // The error_code overload turns a failed lookup into false, where the other one would throw.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  const ImageData image = LoadImageFile(file);
  if (image.empty()) return nullptr;
  auto texture = std::make_shared<UiTexture>(image.width, image.height);
  // Files keep the top row first, interface textures the bottom row.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // Row y is taken from height - 1 - y: in a picture 3 high, texture row 0 is file row 2. The row
  // number is widened before multiplying, so the byte offset of a large picture does not overflow
  // int.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.pixels[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                &texture->pixels()[static_cast<std::size_t>(y) * row]);
  return Sprite::Whole(std::move(texture));
}

}  // namespace

void RegisterUiComponents() {
  Resources::RegisterLoader<Sprite>("sprite", "", [](const AssetSource& source)
                                                      -> Result<std::shared_ptr<const Sprite>> {
    // Names known to UiSprites win over a picture file of the same path.
    if (auto sprite = UiSprites::Find(source.path)) return sprite;
    if (auto picture = LoadPictureSprite(source.path)) return picture;
    // Also reached for a rejected path or a file that loads as an empty image.
    return Error{"", "",
                 fmt::format("no sprite '{}' (sprites are \"icon/<name>\", \"rounded/<radius>\", "
                             "\"frame/<radius>/<thickness>\", \"circle\" or a picture "
                             "\"<folder>/<name>\" of <name>.png under the resources)",
                             source.path)};
  });
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<PagedScrollView>("PagedScrollView");
  ComponentRegistry::Register<RectMask>("RectMask");
}

}  // namespace platform
