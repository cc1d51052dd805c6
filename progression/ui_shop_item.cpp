#include "progression/ui_shop_item.h"


#include "fighter/shell.h"
#include "platform/assets/resources.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/sprite.h"
#include "progression/ui_shop_slot.h"

using namespace platform;

namespace {

// A tile picture by resource path (no extension), through the asset cache, so
// that a scene load reuses the decoded picture; none when the file is not
// there (a later load looks again).
std::shared_ptr<const Sprite> SkinPicture(const std::string& path) {
  auto sprite = Resources::TryLoad<Sprite>(path);
  return sprite ? sprite->shared() : nullptr;
}

}  // namespace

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
