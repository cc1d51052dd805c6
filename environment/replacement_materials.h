// ReplacementMaterials: dresses a stage for the player's current league by
// putting a league's material into one slot of some renderers at start.
//
// Each material object names a slot (`numMaterial`), the renderers to change
// and one material per league. Leagues 0, 1 and 2 take the first, second and
// third location's material, league 3 the fifth and league 4 the fourth,
// league 5 the sixth; an empty material, or any other league, leaves the
// slot as it is. A missing renderer logs "miss link mesh !" and ends that
// material object; a slot the renderer does not have is logged and skipped.
// Use in a stage file:
//   {"type": "ReplacementMaterials", "materialObjects": [{"numMaterial": 0,
//     "mesh": [{"ref": "Walls/Wall", "component": "MeshRenderer"}],
//     "locationMaterials": {"firstLocation": "Materials/Classic/Wall", "secondLocation": "Materials/City/Wall"}}]}
// Does not: follow a league change during the stage (it runs once), or
// touch renderers' other slots.
#pragma once

#include <vector>

#include "platform/render/material.h"
#include "platform/scene/reflect.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class MeshRenderer;
}

class ReplacementMaterials : public platform::Component {
 public:
  struct LocationMaterials {
    platform::AssetRef<platform::Material> firstLocation, secondLocation, thirdLocation, fourthLocation,
        fifthLocation, sixthLocation;
    /// The material league `league` shows; empty for none.
    const platform::AssetRef<platform::Material>* ForLeague(int league) const;
    void Reflect(platform::FieldVisitor& v);
  };
  struct MaterialObject {
    LocationMaterials locationMaterials;
    int numMaterial = 0;  ///< the slot to replace
    std::vector<platform::Ref<platform::MeshRenderer>> mesh;
    void Reflect(platform::FieldVisitor& v);
  };

  std::vector<MaterialObject> materialObjects;  ///< tuning value

  /// Swaps the slots for the current league (at start).
  void ReplaceMaterials();
  /// The swap for league `league`.
  void ReplaceMaterialsFor(int league);

  std::string_view TypeName() const override { return "ReplacementMaterials"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override { ReplaceMaterials(); }
};
