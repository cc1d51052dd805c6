/*
 * Spawns objects from point lists as the player draws near. OnStart flattens the unspawned points
 * of every group with a positive radius into one list sorted by Z, and the per-frame scan searches
 * that list and erases entries as they spawn. Entries hold indices into `groups`, so groups and
 * points must not be removed or reordered while any are waiting. Respawn uses neither the list nor
 * the `done` flags, so each call adds another set of copies.
 */
#include "environment/dynamic_objects_editor.h"

#include <algorithm>

#include "environment/player_position.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

void DynamicObjectsEditor::DynamicPoint::Reflect(FieldVisitor& v) {
  Field(v, "point", point);
  Field(v, "rot", rot);
  Field(v, "isChekPoint", isChekPoint);
  Field(v, "done", done);
}

void DynamicObjectsEditor::DynamicObjectGroup::Reflect(FieldVisitor& v) {
  Field(v, "dynamicPoints", dynamicPoints);
  Field(v, "prefab", prefab);
  Field(v, "dynamicLoadDistance", dynamicLoadDistance);
}

void DynamicObjectsEditor::Reflect(FieldVisitor& v) { Field(v, "groups", groups); }

void DynamicObjectsEditor::OnStart() {
  waiting_.clear();
  reach_ = 0.0f;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const DynamicObjectGroup& group = groups[g];
    // Written as a negated test so that a NaN radius is skipped along with zero and negative ones.
    if (!(group.dynamicLoadDistance > 0.0f)) continue;
    for (std::size_t p = 0; p < group.dynamicPoints.size(); ++p) {
      if (group.dynamicPoints[p].done) continue;
      waiting_.push_back({group.dynamicPoints[p].point.z, g, p});
      reach_ = std::max(reach_, group.dynamicLoadDistance);
    }
  }
  std::sort(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) { return a.z < b.z; });
  started_ = true;
}

void DynamicObjectsEditor::DynamicSpawn() {
  if (waiting_.empty()) return;
  if (const auto at = PlayerPosition()) DynamicSpawnAt(*at);
}

void DynamicObjectsEditor::DynamicSpawnAt(const Vec3& position) {
  if (!started_) OnStart();
  // The Z gap never exceeds the full distance, so this window cannot miss a point in range. With
  // reach_ 25 and the player at Z 10 it covers -15 to 35; a point at Z 30 whose group has radius 5
  // is visited but stays waiting.
  auto it = std::lower_bound(waiting_.begin(), waiting_.end(), position.z - reach_,
                             [](const Waiting& w, float z) { return w.z < z; });
  while (it != waiting_.end() && it->z <= position.z + reach_) {
    DynamicObjectGroup& group = groups[it->group];
    DynamicPoint& point = group.dynamicPoints[it->point];
    if (point.done) {  // spawned by hand since start
      it = waiting_.erase(it);
    } else if (glm::length(position - point.point) < group.dynamicLoadDistance) {
      Spawn(group, point);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

void DynamicObjectsEditor::Spawn(DynamicObjectGroup& group, DynamicPoint& point) {
  // Marked before the template is tried, so a point whose template is missing or fails to
  // instantiate is used up instead of being retried every frame.
  point.done = true;
  point.isChekPoint = true;
  if (!group.prefab) return;
  SceneObject* object = Instantiate(group.prefab, &transform());
  if (!object) return;
  object->transform().SetPosition(point.point);
  object->transform().SetLocalEulerAngles(point.rot);
}

void DynamicObjectsEditor::Respawn() {
  for (DynamicObjectGroup& group : groups) {
    if (group.dynamicLoadDistance != 0.0f || !group.prefab) continue;
    for (const DynamicPoint& point : group.dynamicPoints) {
      if (SceneObject* object = Instantiate(group.prefab, &transform())) object->transform().SetPosition(point.point);
    }
  }
}
