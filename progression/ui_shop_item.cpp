#include "progression/ui_shop_item.h"

#include <filesystem>
#include <map>

#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/image_data.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/sprite.h"
#include "progression/ui_shop_slot.h"

using namespace platform;

namespace {

// A tile picture by resource path (no extension), read once per process; none
// when the file is not there yet.
std::shared_ptr<const Sprite> SkinPicture(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const Sprite>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite;
  const std::string file = Resources::Root() + "/" + path + ".png";
  std::error_code ec;
  if (Resources::CheckPath(path) && std::filesystem::is_regular_file(file, ec)) {
    const ImageData image = LoadImageFile(file);
    if (!image.empty()) {
      auto texture = std::make_shared<UiTexture>(image.width, image.height);
      const std::size_t row = static_cast<std::size_t>(image.width) * 4;
      for (int y = 0; y < image.height; ++y)  // files run top row first, textures bottom first
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)), row,
                    texture->pixels().begin() + static_cast<std::ptrdiff_t>(row * y));
      sprite = Sprite::Whole(std::move(texture));
    }
  }
  cache.emplace(path, sprite);
  return sprite;
}

}  // namespace

void UIShopItem::Reflect(FieldVisitor& v) {
  Field(v, "id", id);
  Field(v, "name", name);
  Field(v, "title", title);
  Field(v, "fallbackPrefab", fallbackPrefab);
  Field(v, "onlyForVideo", onlyForVideo);
  Field(v, "requiredWatchedVideos", requiredWatchedVideos);
  Field(v, "onlyForPassedLevel", onlyForPassedLevel);
  Field(v, "requiredLevelToPass", requiredLevelToPass);
  Field(v, "iconRotation", iconRotation);
  Field(v, "iconScale", iconScale);
  Field(v, "previewScale", previewScale);
  Field(v, "weight", weight);
}

void UIShopItem::Resolve() {
  if (name.empty()) name = id;
  if (title.empty()) {
    title = id;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (auto own = Resources::TryLoad<Template>("Knives/Skins/" + id)) {
    skinPrefab = *own;
  } else if (!fallbackPrefab.empty()) {
    if (auto stand_in = Resources::Load<Template>(fallbackPrefab)) skinPrefab = *stand_in;
  }
  unlockedIcon = SkinPicture("Sprites/Skins/" + id);
  lockedIcon = SkinPicture("Sprites/Skins/" + id + "_locked");
}

void UIShopItem::UnlockSkin(bool unlock) {
  unlocked = unlock;
  if (UIShopSlot* slot = usedSlot.Get()) slot->RefreshLook();
}

SceneObject* UIShopItem::InstantiatePreview() const {
  if (!skinPrefab) return nullptr;
  SceneObject* copy = Instantiate(skinPrefab, Vec3(10000.0f), QuatIdentity());
  if (!copy) return nullptr;
  // The knife's visible model sits at the copy's origin, unturned.
  if (Shell* shell = copy->GetComponent<Shell>(); shell && shell->model) {
    shell->model->transform().SetLocalPosition(Vec3(0.0f));
    shell->model->transform().SetLocalRotation(QuatIdentity());
  }
  // On the stand it is carried, never pushed.
  if (Rigidbody* body = copy->GetComponent<Rigidbody>()) body->SetKinematic(true);
  return copy;
}

std::shared_ptr<const Sprite> UIShopItem::GetAdditionalData(int index) const {
  return index == 0 ? unlockedIcon : nullptr;
}
