// Image: a coloured rectangle, optionally showing a sprite.
//
// Models: four ways of covering the rect with the sprite (or plain colour):
//   Simple   the sprite stretched over the rect; with preserveAspect it is
//            fitted inside instead, kept at the pivot's side.
//   Sliced   nine-slice: corners at their size (sprite border / pixelsPerUnit,
//            shrunk when the rect is smaller), edges and centre stretched.
//   Filled   only fillAmount (0..1) of the rect is drawn:
//            Horizontal  from the left (fillOrigin 0) or the right (1)
//            Vertical    from the bottom (0) or the top (1)
//            Radial360   a sweep about the centre starting at the bottom (0),
//                        right (1), top (2) or left (3) edge, clockwise or not.
// Use: auto& img = o.AddComponent<Image>(); img.SetSprite(UiSprites::Circle());
//      img.SetType(Image::Type::Filled); img.SetFillMethod(Image::FillMethod::Radial360);
//      img.SetFillOrigin(2); img.SetFillAmount(0.25f);
// Does not: tile, or limit the pointer to the filled part or the sprite's
// opaque pixels (the whole rect catches it).
#pragma once

#include <memory>

#include "platform/scene/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<const Sprite> sprite() const { return sprite_.shared(); }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = AssetRef<Sprite>("", std::move(sprite)); }
  /// A sprite by resource path ("icon/coin": see RegisterUiComponents).
  void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }

  /// Sizes the rect to the sprite's size in reference pixels.
  void SetNativeSize();

  void BuildMesh(UiMesh& mesh) const override;
  std::shared_ptr<const UiTexture> mainTexture() const override;

  /// Stored fields: Graphic's, "sprite", "imageType", "fillMethod", "fillOrigin",
  /// "fillClockwise", "fillAmount", "preserveAspect", "fillCenter".
  void Reflect(FieldVisitor& v) override;

 protected:
  bool MeshInputs(MeshKey& key) const override;

 private:
  void BuildSimple(UiMesh& mesh, const UiRect& r, const Color& c) const;
  void BuildSliced(UiMesh& mesh, const UiRect& r, const Color& c) const;
  void BuildFilled(UiMesh& mesh, const UiRect& r, const Color& c) const;
  void BuildRadial(UiMesh& mesh, const UiRect& r, const Vec2& uvMin, const Vec2& uvMax,
                   const Color& c) const;

  AssetRef<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

KNIFELINE_ENUM_NAMES(Image::Type, "Simple", "Sliced", "Filled")
KNIFELINE_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical", "Radial360")

}  // namespace platform
