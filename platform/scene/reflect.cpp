#include "platform/scene/reflect.h"

namespace platform {

void TransformFields::Reflect(FieldVisitor& v) {
  Field(v, "localPosition", localPosition);
  Field(v, "localRotation", localRotation);
  Field(v, "localScale", localScale);
}

// Transform keeps its placement private and must go through its setters
// (dirty flags), so it reflects through a TransformFields copy.
void Transform::Reflect(FieldVisitor& v) {
  TransformFields f{localPosition_, localRotation_, localScale_};
  f.Reflect(v);
  if (f.localPosition != localPosition_) SetLocalPosition(f.localPosition);
  if (f.localRotation != localRotation_) SetLocalRotation(f.localRotation);
  if (f.localScale != localScale_) SetLocalScale(f.localScale);
}

}  // namespace platform
