#include "platform/ui/ui_components.h"

#include <fmt/format.h>

#include "platform/assets/component_registry.h"
#include "platform/assets/resources.h"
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

void RegisterUiComponents() {
  Resources::RegisterLoader<Sprite>("sprite", "", [](const AssetSource& source)
                                                      -> Result<std::shared_ptr<const Sprite>> {
    if (auto sprite = UiSprites::Find(source.path)) return sprite;
    return Error{"", "",
                 fmt::format("no sprite '{}' (sprites are \"icon/<name>\", \"rounded/<radius>\", "
                             "\"frame/<radius>/<thickness>\" or \"circle\")",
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
