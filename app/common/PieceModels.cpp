/*
 * Assembles each model from boxes and cylinders: `Build` gathers the shapes of one colour in a
 * `MeshBuilder` and turns each builder into one part with its material. World points such as
 * ladder ends or a teleport's exit are first brought into the view's frame, and pieces that racers
 * hold on to are also shifted in depth to the line the racers follow. The constructor prepares the
 * fixed materials, one marking material per kind and the coin and sparkle meshes, which later
 * calls only share.
 */
#include "app/common/PieceModels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/Teleport.h"
#include "race/themes/ThemeManager.h"

namespace leaprun_app {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

// The kinds without a marking are listed instead of covered by a default, so a compiler that
// checks enum switches can point out a new kind that has no colour yet.
Color PieceModels::KindColor(PieceKind kind) {
  switch (kind) {
    case PieceKind::Coin:
      return {1.0f, 0.78f, 0.12f, 1.0f};
    case PieceKind::Ladder:
      return {0.6f, 0.36f, 0.16f, 1.0f};
    case PieceKind::Pole:
      return {0.78f, 0.8f, 0.86f, 1.0f};
    case PieceKind::SwingSeat:
      return {0.8f, 0.25f, 0.15f, 1.0f};
    case PieceKind::Zipline:
      return {1.0f, 0.2f, 0.45f, 1.0f};
    case PieceKind::RopeSegment:
      return {0.8f, 0.64f, 0.38f, 1.0f};
    case PieceKind::Trampoline:
      return {0.15f, 0.45f, 1.0f, 1.0f};
    case PieceKind::AirBoots:
      return {0.1f, 0.9f, 0.9f, 1.0f};
    case PieceKind::MovingPlatform:
      return {1.0f, 0.85f, 0.1f, 1.0f};
    case PieceKind::FlipPlatform:
      return {0.95f, 0.3f, 0.25f, 1.0f};
    case PieceKind::Ramp:
      return {0.98f, 0.92f, 0.55f, 1.0f};
    case PieceKind::Slide:
      return {0.55f, 0.85f, 1.0f, 1.0f};
    case PieceKind::SpeedArea:
      return {1.0f, 0.55f, 0.05f, 1.0f};
    case PieceKind::ForceArea:
      return {0.2f, 0.85f, 0.3f, 1.0f};
    case PieceKind::PushArea:
      return {0.9f, 0.2f, 0.75f, 1.0f};
    case PieceKind::Teleport:
      return {0.4f, 0.2f, 0.7f, 1.0f};
    case PieceKind::Hidden:
    case PieceKind::Ground:
    case PieceKind::SideLine:
    case PieceKind::Ridden:
      break;
  }
  return Color::black;
}

namespace {

/// Depth of the line the racers take through the pieces they hold on to (ladders, poles, ropes, ziplines): z = 0.
constexpr float holdLine = 0.0f;
// Rods and slats (m).
constexpr float railWidth = 0.16f;
constexpr float rungSpacing = 0.5f;
constexpr float cableRadius = 0.05f;
constexpr float chainRadius = 0.06f;

std::shared_ptr<engine::Material> Lit(const Color& color) { return std::make_shared<engine::Material>(color); }

// Unlit, so the colour shows the same wherever the piece stands. Blending is turned on only for an
// alpha below 1, as with the teleport's 0.45.
std::shared_ptr<engine::Material> Glow(const Color& color) {
  auto material = std::make_shared<engine::Material>(color, engine::MaterialShader::Unlit);
  material->transparent = color.a < 1.0f;
  return material;
}

/// Arrow heads (">") pointing along +x on a floor at height `y`, spread over `length` and `depth`.
void AddChevrons(MeshBuilder& builder, float y, float length, float depth) {
  // One arrow head per full 1.5 m, and at least one on a shorter floor: 4 m gives two, 1 m gives
  // one.
  const int count = std::max(1, static_cast<int>(length / 1.5f));
  const float arm = std::min(1.2f, depth * 0.3f);
  for (int i = 0; i < count; ++i) {
    // The heads sit in the middle of equal shares of the length: 6 m gives four, at -2.25, -0.75,
    // 0.75 and 2.25.
    const float x = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    for (const float side : {-1.0f, 1.0f}) {
      // The two arms turn opposite ways about the vertical, so their inner ends meet at the tip
      // and their outer ends trail behind it.
      const Quaternion turn = Quaternion::Euler(0.0f, -side * 40.0f, 0.0f);
      builder.AddBox({x - 0.3f, y, side * arm * 0.35f}, {0.18f, 0.04f, arm}, turn);
    }
  }
}

/// A gate frame around the box of `size` at `at`: two posts across the track's depth and a lintel over them.
void AddGateFrame(MeshBuilder& builder, const Vector3& at, const Vector3& size) {
  const float post = 0.25f;
  for (const float side : {-1.0f, 1.0f}) {
    // Each post is moved in by half its own thickness, which keeps its outer face flush with the
    // box. The lintel below rests on the post tops, so the frame is 0.25 m taller than the box.
    builder.AddBox(at + Vector3{0.0f, 0.0f, side * (size.z - post) * 0.5f}, {post, size.y, post});
  }
  builder.AddBox(at + Vector3{0.0f, (size.y + post) * 0.5f, 0.0f}, {post, post, size.z});
}

}  // namespace

PieceModels::PieceModels()
    : metal_(Lit({0.55f, 0.57f, 0.62f, 1.0f})),
      dark_(Lit({0.18f, 0.18f, 0.22f, 1.0f})),
      white_(Lit({0.97f, 0.97f, 0.97f, 1.0f})),
      teleportGlow_(Glow({0.65f, 0.3f, 1.0f, 0.45f})),
      fallbackCapsule_(Lit({0.95f, 0.6f, 0.25f, 1.0f})) {
  // `marked_` is indexed by the enum's value, and the loop takes `Coin` as the last kind. A kind
  // added after `Coin` would have no entry, and `Marked` would read past the end.
  for (int kind = 0; kind <= static_cast<int>(PieceKind::Coin); ++kind) {
    marked_.push_back(Lit(KindColor(static_cast<PieceKind>(kind))));
  }
  MeshBuilder coin;  // a disc facing the camera, with a raised rim
  coin.AddCylinder({0.0f, 0.0f, -0.06f}, {0.0f, 0.0f, 0.06f}, 0.45f, 20);
  coin.AddCylinder({0.0f, 0.0f, -0.09f}, {0.0f, 0.0f, 0.09f}, 0.3f, 20);
  coin_ = coin.Build();
  MeshBuilder sparkle;  // eight glints on a ring
  for (int i = 0; i < 8; ++i) {
    const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(i) / 8.0f;
    sparkle.AddBox({0.5f * std::cos(angle), 0.5f * std::sin(angle), 0.0f}, {0.12f, 0.12f, 0.12f},
                   Quaternion::Euler(0.0f, 0.0f, 45.0f));
  }
  sparkle_ = sparkle.Build();
}

// Each call makes its own material, so fading one effect leaves the others as they are.
std::shared_ptr<engine::Material> PieceModels::NewSparkleMaterial() const {
  auto material = Glow({1.0f, 0.9f, 0.35f, 0.99f});
  material->transparent = true;
  return material;
}

const std::shared_ptr<engine::Material>& PieceModels::Marked(PieceKind kind) const {
  return marked_[static_cast<size_t>(kind)];
}

// Looked up at each build. A model keeps the material it was given then, so one built before the
// theme has a capsule material stays in the fallback colour until it is built again.
std::shared_ptr<engine::Material> PieceModels::Capsule() const {
  const ThemeManager* themes = ThemeManager::instance();
  return themes && themes->newCapsuleMaterial ? themes->newCapsuleMaterial : fallbackCapsule_;
}

std::vector<ModelPart> PieceModels::Build(PieceKind kind, const engine::Collider& collider, const Vector3& size,
                                          const Vector3& centre, const Quaternion& rotation) const {
  const Vector3 half = size * 0.5f;
  // Undoes the view's pose, first the position and then the rotation: with the centre at (10, 2,
  // 1) and no rotation, the world point (12, 5, 1) becomes (2, 3, 0).
  auto local = [&](const Vector3& world) { return Quaternion::Inverse(rotation) * (world - centre); };
  // Replaces a point's depth with that of the hold line as seen from the view: a piece centred at
  // z = 1.5 gets -1.5. The world origin stands for the whole line, which holds as long as the
  // piece is turned about z only.
  auto holdDepth = [&](Vector3 point) {
    point.z = local(Vector3{0.0f, 0.0f, holdLine}).z;
    return point;
  };
  std::vector<ModelPart> parts;
  auto add = [&parts](const MeshBuilder& builder, const std::shared_ptr<engine::Material>& material) {
    // A builder that received no shapes adds no part, so callers need not check for it.
    if (!builder.Empty()) parts.push_back({builder.Build(), material});
  };
  const engine::GameObject* piece = collider.GetGameObject();

  switch (kind) {
    case PieceKind::Ladder: {
      // Rails and rungs along the climbing line, just behind the racer on it.
      Vector3 bottom{half.x, -half.y, 0.0f};
      Vector3 top{half.x, half.y, 0.0f};
      // Without the component or one of its end points, the ladder runs along the right face over
      // the collider's full height.
      if (const auto* ladder = piece->GetComponent<LadderPlatform>()) {
        if (const engine::Transform* from = ladder->startPosition.Get()) bottom = local(from->Position());
        if (const engine::Transform* to = ladder->finishPosition.Get()) top = local(to->Position());
      }
      const float width = 1.3f;
      const float z = local(Vector3{0.0f, 0.0f, holdLine + 0.55f}).z;
      // Puts the ladder half its width to the left of the climbing line but keeps it inside the
      // box: with `half.x` 1 and the line at 1, the middle is at 0.35 and the rails at -0.3 and 1.
      // `std::clamp` needs its bounds in order, which here means a collider at least 0.65 m wide.
      const float x = std::clamp(bottom.x - width * 0.5f, -half.x + width * 0.5f, half.x);
      // The two ends may come in either order of height; sorting them keeps the rails' height
      // positive and lets the rung loop run upward.
      const float low = std::min(bottom.y, top.y);
      const float high = std::max(bottom.y, top.y);
      MeshBuilder wood;
      for (const float side : {-1.0f, 1.0f}) {
        wood.AddBox({x + side * width * 0.5f, (low + high) * 0.5f, z}, {railWidth, high - low, railWidth});
      }
      // The first rung is half a spacing above the bottom: a 3 m ladder has six, from 0.25 to
      // 2.75.
      for (float y = low + rungSpacing * 0.5f; y < high; y += rungSpacing) {
        wood.AddBox({x, y, z}, {width, 0.1f, 0.12f});
      }
      add(wood, Marked(kind));
      break;
    }
    case PieceKind::Pole: {
      MeshBuilder metal;
      const Vector3 foot = holdDepth({0.0f, -half.y, 0.0f});
      metal.AddCylinder(foot, foot + Vector3{0.0f, size.y, 0.0f}, 0.16f, 12);
      metal.AddCylinder(foot, foot + Vector3{0.0f, 0.15f, 0.0f}, 0.45f, 12);
      add(metal, Marked(kind));
      break;
    }
    case PieceKind::SwingSeat: {
      // The seat where the racer sits, hung by two chains from the arm's pivot above.
      const Vector3 seat = holdDepth({0.0f, 0.0f, 0.0f});
      Vector3 pivot = seat + Vector3{0.0f, 4.5f, 0.0f};
      // The seat's parent is taken as the arm, and its position is the pivot; a seat without a
      // parent hangs from a point 4.5 m above. The pivot also moves to the hold line, so the
      // chains do not slant in depth.
      if (const engine::Transform* arm = piece->GetTransform()->Parent()) pivot = holdDepth(local(arm->Position()));
      const float seatWidth = std::min(1.6f, size.x);
      MeshBuilder plank;
      plank.AddBox(seat, {seatWidth, 0.18f, 0.7f});
      add(plank, Marked(kind));
      MeshBuilder chains;
      for (const float side : {-1.0f, 1.0f}) {
        // The chains start on the plank's top face, 0.09 over its middle, and draw together to
        // 0.25 m either side of the pivot.
        const Vector3 end = seat + Vector3{side * seatWidth * 0.45f, 0.09f, 0.0f};
        chains.AddCylinder(end, pivot + Vector3{side * 0.25f, 0.0f, 0.0f}, chainRadius, 6);
      }
      chains.AddCylinder(pivot + Vector3{0.0f, 0.0f, -0.6f}, pivot + Vector3{0.0f, 0.0f, 0.6f}, 0.14f, 10);
      add(chains, metal_);
      break;
    }
    case PieceKind::Zipline: {
      Vector3 from{0.0f, half.y, 0.0f};
      // These ends serve only where the component or an end point is absent: a cable 10 m long in
      // x that drops 2 m.
      Vector3 to = from + Vector3{10.0f, -2.0f, 0.0f};
      if (const auto* zipline = piece->GetComponent<Zipline>()) {
        if (const engine::Transform* start = zipline->startPosition.Get()) from = local(start->Position());
        if (const engine::Transform* finish = zipline->finishPosition.Get()) to = local(finish->Position());
      }
      // Done once both ends are settled, so that even the default ones lie in the racers' plane.
      from = holdDepth(from);
      to = holdDepth(to);
      MeshBuilder cable;
      cable.AddCylinder(from, to, cableRadius, 6);
      for (const Vector3& end : {from, to}) cable.AddBox(end, {0.35f, 0.35f, 0.35f});
      add(cable, dark_);
      MeshBuilder handle;  // the trolley on the cable and the bar the racer holds
      const Vector3 along = (to - from).Normalized();
      const Vector3 trolley = from + along * 0.8f;
      // The trolley tilts with the cable, while the rod below it drops straight down 0.7 m and
      // ends in the middle of a level bar 0.6 m wide.
      handle.AddBox(trolley, {0.45f, 0.22f, 0.22f}, Quaternion::FromToRotation(Vector3::right, along));
      handle.AddCylinder(trolley, trolley - Vector3{0.0f, 0.7f, 0.0f}, 0.04f, 6);
      handle.AddCylinder(trolley - Vector3{0.3f, 0.7f, 0.0f}, trolley - Vector3{-0.3f, 0.7f, 0.0f}, 0.06f, 8);
      add(handle, Marked(kind));
      break;
    }
    case PieceKind::RopeSegment: {
      MeshBuilder fibre;
      fibre.AddCylinder({0.0f, -half.y, 0.0f}, {0.0f, half.y, 0.0f}, 0.13f, 8);
      add(fibre, Marked(kind));
      break;
    }
    case PieceKind::Trampoline: {
      MeshBuilder frame;
      // The parts stack without gaps from the collider's bottom to its top: at a height of 1 m the
      // slab fills 0 to 0.2, the legs 0.2 to 0.88 and the pad 0.88 to 1. The legs need a collider
      // higher than 0.32 m.
      frame.AddBox({0.0f, -half.y + 0.1f, 0.0f}, {size.x, 0.2f, size.z});
      for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
          frame.AddCylinder({x * (half.x - 0.2f), -half.y + 0.2f, z * (half.z - 0.4f)},
                            {x * (half.x - 0.2f), half.y - 0.12f, z * (half.z - 0.4f)}, 0.07f, 6);
        }
      }
      add(frame, dark_);
      MeshBuilder pad;
      pad.AddBox({0.0f, half.y - 0.06f, 0.0f}, {size.x - 0.15f, 0.12f, size.z - 0.15f});
      add(pad, Marked(kind));
      break;
    }
    case PieceKind::AirBoots: {
      MeshBuilder base;
      // Heights are fixed from the collider's bottom up: the base takes 0.3 m and the pad the next
      // 0.08, however tall the trigger or box is.
      base.AddBox({0.0f, -half.y + 0.15f, 0.0f}, {size.x + 0.3f, 0.3f, size.z});
      add(base, dark_);
      MeshBuilder pad;
      pad.AddBox({0.0f, -half.y + 0.34f, 0.0f}, {size.x + 0.1f, 0.08f, size.z - 0.2f});
      add(pad, Marked(kind));
      MeshBuilder arrow;  // an upward arrow on the front face
      // Half the arrow's 0.04 thickness, so its back touches the base's front face and the two
      // never share a plane in view.
      const float front = -half.z - 0.02f;
      arrow.AddBox({0.0f, -half.y + 0.15f, front}, {0.12f, 0.22f, 0.04f});
      for (const float side : {-1.0f, 1.0f}) {
        arrow.AddBox({side * 0.1f, -half.y + 0.22f, front}, {0.26f, 0.07f, 0.04f},
                     Quaternion::Euler(0.0f, 0.0f, side * 40.0f));
      }
      add(arrow, white_);
      break;
    }
    case PieceKind::MovingPlatform:
    case PieceKind::FlipPlatform:
    case PieceKind::Ramp:
    case PieceKind::Slide: {
      MeshBuilder body;
      // The body fills the collider's box exactly, so what is seen is what racers touch; only the
      // trim carries the kind's colour.
      body.AddBox({0.0f, 0.0f, 0.0f}, size);
      add(body, Capsule());
      MeshBuilder trim;
      if (kind == PieceKind::Ramp || kind == PieceKind::Slide) {
        AddChevrons(trim, half.y + 0.02f, size.x, size.z);
      } else {
        for (const float z : {-1.0f, 1.0f}) {
          // The edge bands stand 3 cm above the top and 6 cm out from the sides, which keeps their
          // faces from flickering against the body's.
          trim.AddBox({0.0f, half.y - 0.04f, z * (half.z + 0.02f)}, {size.x + 0.04f, 0.14f, 0.08f});
        }
        if (kind == PieceKind::FlipPlatform) {
          trim.AddCylinder({0.0f, -half.y, -half.z - 0.1f}, {0.0f, -half.y, half.z + 0.1f}, 0.15f, 8);
        }
      }
      add(trim, Marked(kind));
      break;
    }
    case PieceKind::SpeedArea:
    case PieceKind::ForceArea:
    case PieceKind::PushArea: {
      // The marking lies at the bottom of the volume, where the racers run. The slab is 0.06 thick
      // and the arrows rest on it.
      const float floor = -half.y;
      MeshBuilder marking;
      marking.AddBox({0.0f, floor + 0.03f, 0.0f}, {size.x, 0.06f, size.z});
      add(marking, Marked(kind));
      MeshBuilder arrows;
      AddChevrons(arrows, floor + 0.08f, size.x, size.z);
      add(arrows, white_);
      break;
    }
    case PieceKind::Teleport: {
      MeshBuilder frame;
      MeshBuilder glow;
      // The first gate stands at the piece itself; a second is added only when the teleport has a
      // target.
      std::vector<Vector3> gates{{0.0f, 0.0f, 0.0f}};
      if (const auto* teleport = piece->GetComponent<Teleport>()) {
        if (const engine::Transform* exit = teleport->TeleportTarget()) {
          // The exit gate belongs to this piece's meshes and takes the entry's size, so it is
          // placed relative to the entry, however far away it is.
          gates.push_back(local(exit->Position()) -
                          Vector3{0.0f, 0.5f, 0.0f});  // the racer stands 0.5 over the gate's middle
        }
      }
      for (const Vector3& at : gates) {
        AddGateFrame(frame, at, size);
        // The pane is 0.5 m narrower than the box, exactly the two posts of 0.25, and at most 0.6
        // m thick.
        glow.AddBox(at, {std::min(size.x, 0.6f), size.y, size.z - 0.5f});
      }
      add(frame, Marked(kind));
      add(glow, teleportGlow_);
      break;
    }
    case PieceKind::Coin:
      // All coins share the one mesh from the constructor, so the collider's size has no effect on
      // how a coin looks.
      parts.push_back({coin_, Marked(kind)});
      break;
    case PieceKind::Hidden:
    case PieceKind::Ground:
    case PieceKind::SideLine:
    case PieceKind::Ridden:
      break;
  }
  return parts;
}

}  // namespace leaprun_app
