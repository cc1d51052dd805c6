// Graphic: the base of everything an interface draws (images, text labels).
//
// Models: a colour, whether the element catches the pointer (raycastTarget),
// a state tint that buttons and other selectables set for press feedback
// (multiplied with the colour), and the element's triangles, built in its
// rect's coordinates by BuildMesh. The colour drawn is
// color × tint with the alpha also multiplied by the canvas groups above.
// Use: derive, override BuildMesh (and mainTexture when textured).
// Does not: draw itself (the renderer walks canvases), or catch the pointer
// outside its rectangle.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_mesh.h"

namespace platform {

class Canvas;
class RectTransform;
class UiTexture;
class UiCamera;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  /// Press feedback colour set by a Selectable (white: none).
  const Color& stateTint() const { return stateTint_; }
  void SetStateTint(const Color& c) { stateTint_ = c; }

  /// The colour as drawn: colour × tint, alpha × canvas groups.
  Color DrawColor() const;
  RectTransform& rectTransform() const;
  Canvas* canvas() const;
  /// What the canvas groups above add up to (CanvasGroup::Of, kept between
  /// hierarchy changes).
  CanvasGroup::Effect GroupEffect() const;
  /// The clip of the masks above (RectMask::ClipOf, kept likewise).
  bool ClipRect(const UiCamera* camera, UiRect& clip) const;

  /// Appends this element's triangles, in rect coordinates, to `mesh`.
  virtual void BuildMesh(UiMesh& mesh) const = 0;
  /// BuildMesh's triangles, kept between frames while everything they are
  /// made from (MeshInputs) stays the same.
  const UiMesh& CachedMesh() const;
  /// Times CachedMesh built the triangles (kept ones do not count).
  int meshBuildCount() const { return meshBuildCount_; }
  /// The texture the triangles sample (nullptr: plain colour).
  virtual std::shared_ptr<const UiTexture> mainTexture() const { return nullptr; }

  /// Stored fields: "color", "raycastTarget"; graphics add theirs.
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override;

  /// The values a mesh is made from, packed for comparison.
  class MeshKey {
   public:
    template <typename T>
    void Add(const T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      const auto at = bytes_.size();
      bytes_.resize(at + sizeof(T));
      std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    void Clear() { bytes_.clear(); }
    friend bool operator==(const MeshKey&, const MeshKey&) = default;

   private:
    std::vector<unsigned char> bytes_;
  };
  /// Adds everything BuildMesh reads to `key` and returns true; false (the
  /// default) builds the mesh every time.
  virtual bool MeshInputs(MeshKey& key) const;

 private:
  Color color_{1.0f};
  Color stateTint_{1.0f};
  bool raycastTarget_ = true;
  TreeCache<Ref<RectTransform>, TreeScope::Tree> rect_;
  CanvasGroup::Cache groups_;
  RectMask::Cache masks_;
  mutable UiMesh mesh_;
  mutable MeshKey meshKey_;
  mutable MeshKey nextKey_;
  mutable bool meshKept_ = false;
  mutable int meshBuildCount_ = 0;
};

}  // namespace platform
