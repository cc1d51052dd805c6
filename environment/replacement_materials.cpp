/*
 * Swaps shared materials on a list of renderers according to a league number. ReplaceMaterials
 * finds the league through User, its UIManager and leaguesProgress, and does nothing if one of
 * those links is absent. ReplaceMaterialsFor takes the number directly and does the work: it asks
 * ForLeague for the material, then checks the slot before writing to it.
 */
#include "environment/replacement_materials.h"

#include "core/user.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "progression/ui_leagues_progress.h"
#include "ui/ui_manager.h"

using namespace platform;

void ReplacementMaterials::LocationMaterials::Reflect(FieldVisitor& v) {
  Field(v, "firstLocation", firstLocation);
  Field(v, "secondLocation", secondLocation);
  Field(v, "thirdLocation", thirdLocation);
  Field(v, "fourthLocation", fourthLocation);
  Field(v, "fifthLocation", fifthLocation);
  Field(v, "sixthLocation", sixthLocation);
}

void ReplacementMaterials::MaterialObject::Reflect(FieldVisitor& v) {
  Field(v, "locationMaterials", locationMaterials);
  Field(v, "numMaterial", numMaterial);
  Field(v, "mesh", mesh);
}

void ReplacementMaterials::Reflect(FieldVisitor& v) { Field(v, "materialObjects", materialObjects); }

// Returns a pointer into this struct, so it must not outlive the struct. League 3 gives
// fifthLocation; league 6, league -1 or an unassigned material gives null.
const AssetRef<Material>* ReplacementMaterials::LocationMaterials::ForLeague(int league) const {
  // The fourth and fifth location materials serve leagues 4 and 3, in that order.
  const AssetRef<Material>* byLeague[] = {&firstLocation, &secondLocation, &thirdLocation,
                                          &fifthLocation, &fourthLocation, &sixthLocation};
  if (league < 0 || league >= static_cast<int>(std::size(byLeague))) return nullptr;
  const AssetRef<Material>* chosen = byLeague[league];
  return *chosen ? chosen : nullptr;
}

void ReplacementMaterials::ReplaceMaterials() {
  User* user = User::instance;
  if (!user || !user->UIManager || !user->UIManager->leaguesProgress) return;
  ReplaceMaterialsFor(user->UIManager->leaguesProgress->league);
}

void ReplacementMaterials::ReplaceMaterialsFor(int league) {
  for (const MaterialObject& object : materialObjects) {
    for (const Ref<MeshRenderer>& renderer : object.mesh) {
      if (!renderer) {
        log::Error("miss link mesh !");
        // Leaves the inner loop only: renderers already done keep their new material, and the next
        // material object is still handled.
        break;
      }
      const AssetRef<Material>* chosen = object.locationMaterials.ForLeague(league);
      // Tested before the slot, so a league without a material logs nothing about a bad
      // numMaterial.
      if (!chosen) continue;
      if (object.numMaterial < 0 || object.numMaterial >= renderer->materialCount()) {
        log::Error("ReplacementMaterials on '{}': '{}' has no material slot {}", sceneObject().name(),
                   renderer->sceneObject().name(), object.numMaterial);
        continue;
      }
      renderer->SetSharedMaterial(chosen->shared(), object.numMaterial);
    }
  }
}
