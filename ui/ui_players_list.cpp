/*
 * Rebuilds a column of player rows from plain data each time Show is called. Old children of the
 * list are destroyed, then each row becomes a panel with its labels, placed by a running y that
 * moves down one step per row. Nothing is kept between calls, so the caller passes the full,
 * already sorted list.
 */
#include "ui/ui_players_list.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/ui_builder.h"

using namespace platform;

namespace {
constexpr float kRowHeight = 112.0f;
constexpr float kRowGap = 12.0f;
}  // namespace

void UIPlayersList::Reflect(FieldVisitor& v) {
  Field(v, "playerColor", playerColor);
  Field(v, "playersList", playersList);
  Field(v, "playerListSprites", playerListSprites);
}

void UIPlayersList::Show(const std::vector<Row>& rows) {
  RectTransform* list = playersList.Get();
  if (!list) return;
  for (const auto& child : list->sceneObject().children()) Destroy(child.get());
  UiBuilder ui(sceneObject().scene());
  // A list that reports no width would give rows of zero width, so 960 stands in.
  const float width = list->rect().width > 0.0f ? list->rect().width : 960.0f;
  // Measured from the list's top edge: the rows sit at -56, -180, -304 and so on, 112 of height
  // plus a gap of 12 apart.
  float y = -kRowHeight * 0.5f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const Color back = row.isPlayer ? playerColor : UiBuilder::Hex(i % 2 ? 0x1E293B : 0x273449, 0.92f);
    Image& panel = ui.Panel(*list, "Row", 34, {width, kRowHeight}, {0.5f, 1}, {0, y}, back);
    if (!playerListSprites.empty() && !row.isPlayer) {
      // The index wraps, so two pictures alternate. The player's row takes no picture but still
      // counts, which keeps the rhythm below it. An empty entry leaves the plain panel.
      const AssetRef<Sprite>& look = playerListSprites[i % playerListSprites.size()];
      if (look) panel.SetSprite(look.shared());
    }
    // Dark text for the tinted player row, light text for the dark ones.
    const Color ink = row.isPlayer ? UiBuilder::Hex(0x1F2937) : UiBuilder::Hex(0xFFFFFF);
    const Color soft = row.isPlayer ? UiBuilder::Hex(0x3F3F46) : UiBuilder::Hex(0xCBD5E1);
    // The place is just the position in `rows`, so equal points still get different places.
    ui.Label(panel, "Place", std::to_string(i + 1), 54, {90, kRowHeight}, {0, 0.5f}, {60, 0}, ink, Text::Effect::None);
    if (row.flag) ui.Picture(panel, "Flag", row.flag, {96, 64}, {0, 0.5f}, {170, 0});
    Text& name = ui.Label(panel, "Name", row.name, 46, {520, 60}, {0, 0.5f}, {490, 18}, ink, Text::Effect::None);
    name.SetAlignment(TextAnchor::MiddleLeft);
    Text& hobby = ui.Label(panel, "Hobby", row.hobby, 32, {520, 44}, {0, 0.5f}, {490, -28}, soft, Text::Effect::None);
    hobby.SetAlignment(TextAnchor::MiddleLeft);
    Text& points = ui.Label(panel, "Points", std::to_string(row.points), 46, {200, kRowHeight}, {1, 0.5f}, {-120, 0},
                            row.isPlayer ? ink : UiBuilder::Hex(0xFFC93C), Text::Effect::None);
    points.SetAlignment(TextAnchor::MiddleRight);
    y -= kRowHeight + kRowGap;
  }
}
