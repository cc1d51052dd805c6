/*
 * Stateless helpers; what has to survive between calls, such as the smoothing derivative, stays
 * with the caller. The timestamp functions form a round trip: GetTimestamp yields the number,
 * FormatTimestamp the text to keep, and SecondsPassedFromTimestamp turns that text back into an
 * elapsed time.
 */
#include "core/utilities.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "ui/ui_manager.h"
#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

using namespace platform;

Quat Utilities::QuaternionSmoothDamp(const Quat& current, Quat target, Vec4& derivative, float smoothTime) {
  const float dt = Time::deltaTime();
  if (dt < std::numeric_limits<float>::min()) return current;
  const float dot = current.x * target.x + current.y * target.y + current.z * target.z + current.w * target.w;
  // q and -q are the same rotation, so a target with a negative dot product is negated; otherwise
  // the components would travel the long way round.
  const float sign = dot > 0.0f ? 1.0f : -1.0f;
  target.x *= sign;
  target.y *= sign;
  target.z *= sign;
  target.w *= sign;
  Vec4 result(SmoothDamp(current.x, target.x, derivative.x, smoothTime, dt),
              SmoothDamp(current.y, target.y, derivative.y, smoothTime, dt),
              SmoothDamp(current.z, target.z, derivative.z, smoothTime, dt),
              SmoothDamp(current.w, target.w, derivative.w, smoothTime, dt));
  result = glm::normalize(result);
  derivative -= glm::dot(derivative, result) * result;  // stay tangent to the unit sphere
  return Quat(result.w, result.x, result.y, result.z);
}

Vec3 Utilities::GetQuadraticCoordinates(const Vec3& p0, const Vec3& m, const Vec3& p1, float t) {
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * t * u * m + t * t * p1;
}

Vec3 Utilities::CalculateCenterPoint(const std::vector<Ref<SceneObject>>& targets) {
  Vec3 sum(0.0f);
  int count = 0;
  for (const auto& target : targets) {
    if (!target) continue;
    sum += target->transform().position();
    ++count;
  }
  // Dead references are not counted: x of 2 and 4 beside one dead entry gives 6 / 2 = 3. With none
  // alive the result is the origin, not a division by zero.
  return count > 0 ? sum / static_cast<float>(count) : sum;
}

double Utilities::GetTimestamp() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string Utilities::FormatTimestamp(double timestamp) { return fmt::format("{:.6f}", timestamp); }

float Utilities::SecondsPassedFromTimestamp(std::string_view text) {
  double stamp = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, stamp);
  // The whole text must be a number: "12.5s" parses but stops before the end, and "nan" parses
  // completely, hence the separate finite check.
  if (ec != std::errc() || ptr != end || !std::isfinite(stamp)) {
    log::Error("Timestamp \"{}\" is not a number; counting no time passed", text);
    return 0.0f;
  }
  // Subtracted in double because a float near 1.7 billion moves in steps of 128 seconds.
  return static_cast<float>(GetTimestamp() - stamp);
}

void Utilities::AllignRectToWorldPoint(RectTransform& element, const Vec3& worldPosition) {
  ::UIManager* ui = ::UIManager::instance;
  Camera* camera = ui ? ui->mainCamera.Get() : nullptr;
  if (!camera) camera = Camera::main();
  if (!camera) return;
  const Vec3 screen = camera->WorldToScreenPoint(worldPosition);
  Canvas* canvas = element.rootCanvas();
  // The point is found in the parent's rect, and the element's pivot put
  // there through its anchored position: the rect drives the transform, so a
  // position written to the transform alone would not last.
  RectTransform* parent = element.parentRect();
  if (!canvas || !parent) return;
  Vec2 local(0.0f);
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, Vec2(screen.x, screen.y),
                                                              canvas->eventCamera(), local))
    return;
  const UiRect pr = parent->rect();
  const Vec2 anchorLo = pr.min() + pr.size() * element.anchorMin();
  const Vec2 anchorHi = pr.min() + pr.size() * element.anchorMax();
  // The anchored position is the pivot's offset from its reference point between the anchors. With
  // a parent rect from -50 to 50 and both anchors at 0, that reference is -50, so a local 20
  // becomes 70.
  element.SetAnchoredPosition(local - (anchorLo + (anchorHi - anchorLo) * element.pivot()));
}

