#include "race/levelcheck/CameraSightCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Bounds.h"
#include "race/obstacles/ZiplineControl.h"

using engine::Vector3;

namespace {

/// A segment shorter than this is one point.
constexpr float tinyLength = 1e-4f;
/// A racer's body may touch a box by this much (its feet rest on the floor).
constexpr float touchTolerance = 0.05f;
/// A camera segment that only grazes a box's face by this much does not count.
constexpr float grazeMargin = 0.01f;

/// Samples along one span at most: a span longer than this many sample spacings (a box kilometres wide) is sampled
/// more thinly.
constexpr int maxSteps = 4000;

/// How many sample spacings a span of `length` is cut into; none when the length is not a number.
int StepsOver(float length) {
  if (!std::isfinite(length)) return 0;
  return std::clamp(static_cast<int>(std::ceil(std::min(length / CameraSightCheck::sampleSpacing, 1e6f))), 1, maxSteps);
}

/// Distance from the segment `a`–`b` to `box`: the distance to a convex box along a line is convex, so a ternary
/// search finds its least value.
float SegmentDistance(const LevelBox& box, const Vector3& a, const Vector3& b) {
  float low = 0.0f;
  float high = 1.0f;
  for (int i = 0; i < 32; ++i) {
    const float left = low + (high - low) / 3.0f;
    const float right = high - (high - low) / 3.0f;
    if (box.Distance(Vector3::Lerp(a, b, left)) <= box.Distance(Vector3::Lerp(a, b, right)))
      high = right;
    else
      low = left;
  }
  return box.Distance(Vector3::Lerp(a, b, (low + high) * 0.5f));
}

}  // namespace

CameraSightCheck::CameraSightCheck(const Vector3& start, const Vector3& courseDirection, const CameraFraming& framing)
    : start_(start), courseDirection_(courseDirection.Normalized()), framing_(framing) {}

float CameraSightCheck::CourseDistance(const Vector3& point) const {
  return Vector3::Dot(point - start_, courseDirection_);
}

bool CameraSightCheck::BodyFits(const Vector3& centre) const {
  const float halfSegment = racerCentreHeight - racerRadius;
  const Vector3 bottom = centre - Vector3::up * halfSegment;
  const Vector3 top = centre + Vector3::up * halfSegment;
  engine::Bounds body(centre, Vector3(2.0f * racerRadius, 2.0f * racerCentreHeight, 2.0f * racerRadius));
  for (const LevelBox& box : boxes_) {
    if (!box.WorldBounds().Intersects(body)) continue;
    if (SegmentDistance(box, bottom, top) < racerRadius - touchTolerance) return false;
  }
  return true;
}

void CameraSightCheck::AddSpan(std::vector<View>& views, const Span& span, const Vector3& racerOffset,
                               const Vector3& camDirection) const {
  const float length = Vector3::Distance(span.from, span.to);
  const int steps = StepsOver(length);
  if (steps == 0) return;
  for (int i = 0; i <= steps; ++i) {
    const Vector3 racer = Vector3::Lerp(span.from, span.to, static_cast<float>(i) / steps) + racerOffset;
    if (BodyFits(racer))
      views.push_back({racer, framing_.FollowPosition(racer, camDirection), CourseDistance(racer), false});
    if (length < tinyLength) break;
  }
}

std::vector<CameraSightCheck::View> CameraSightCheck::Views() const {
  std::vector<View> views;
  const float planeDepth = start_.z;
  for (const LevelBox& box : boxes_) {
    if (!box.Ground()) continue;
    // The running surface is the box's top face, where it crosses the race plane; a box turned on its side or upside
    // down has none.
    const Vector3 halfUp = box.HalfAxis(1);
    const Vector3 up = halfUp.Normalized();
    if (up.y < 0.5f) continue;
    const Vector3 centre = box.WorldCenter();
    if (std::abs(planeDepth - centre.z) > box.WorldBounds().extents.z) continue;
    Vector3 top = centre + halfUp;
    top.z = planeDepth;
    // On a slope the capsule's lower sphere needs more height to clear the surface.
    const Vector3 lift = Vector3::up * (racerRadius / up.y + racerCentreHeight - racerRadius);
    const Vector3 halfRight = box.HalfAxis(0);
    AddSpan(views, {top - halfRight, top + halfRight}, lift, courseDirection_);
  }
  for (const Span& ladder : ladders_) AddSpan(views, ladder, -courseDirection_ * ladderHold, -courseDirection_);
  for (const Span& zipline : ziplines_)
    AddSpan(views, zipline, Vector3::down * ZiplineControl::hangDistance, courseDirection_);
  for (const Span& teleport : teleports_) {
    // The camera heads straight for its follow position at the target.
    const Vector3 from = framing_.FollowPosition(teleport.from, courseDirection_);
    const Vector3 to = framing_.FollowPosition(teleport.to, courseDirection_);
    const int steps = StepsOver(Vector3::Distance(from, to));
    if (steps == 0) continue;
    for (int i = 0; i <= steps; ++i) {
      views.push_back(
          {teleport.to, Vector3::Lerp(from, to, static_cast<float>(i) / steps), CourseDistance(teleport.to), true});
    }
  }
  return views;
}

std::vector<CameraSightCheck::Blocker> CameraSightCheck::Run() const {
  std::vector<Blocker> blockers;
  std::vector<int> found(boxes_.size(), -1);
  for (const View& view : Views()) {
    engine::Bounds sight(view.camera, Vector3::zero);
    sight.Encapsulate(view.racer);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (!boxes_[i].WorldBounds().Intersects(sight) || !boxes_[i].Crosses(view.camera, view.racer, grazeMargin))
        continue;
      if (found[i] < 0) {
        found[i] = static_cast<int>(blockers.size());
        blockers.push_back({i, view.courseDistance, view.courseDistance, 0, view.racer, view.camera, view.catchingUp});
      }
      Blocker& blocker = blockers[static_cast<std::size_t>(found[i])];
      blocker.from = std::min(blocker.from, view.courseDistance);
      blocker.to = std::max(blocker.to, view.courseDistance);
      ++blocker.samples;
    }
  }
  std::sort(blockers.begin(), blockers.end(), [](const Blocker& a, const Blocker& b) { return a.box < b.box; });
  return blockers;
}
