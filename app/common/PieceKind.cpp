/*
 * Sorts a collider by testing the components on its own object one after another and returning at
 * the first match. The order of the tests is therefore part of the rule: an object with several of
 * these components gets the kind tested first. What matches none of them is told apart by its
 * trigger flag and then by its width.
 */
#include "app/common/PieceKind.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/coins/Coin.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/MovingPlatform.h"
#include "race/pieces/PlatformBase.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/SpeedArea.h"
#include "race/pieces/Teleport.h"
#include "race/pieces/Trampoline.h"
#include "race/racer/Controller.h"

namespace leaprun_app {

namespace {
/// Pieces narrower than this along the run stand out from the ground: hurdles, steps, walls, gates (m).
constexpr float narrowPieceWidth = 1.5f;
}  // namespace

PieceKind PieceKindOf(const engine::Collider& collider) {
  const engine::GameObject* piece = collider.GetGameObject();
  if (piece->GetComponent<Controller>()) return PieceKind::Hidden;
  if (piece->GetComponent<Coin>()) return PieceKind::Coin;
  if (piece->GetComponent<LadderPlatform>()) return PieceKind::Ladder;
  if (piece->GetComponent<PolePlatform>()) return PieceKind::Pole;
  if (piece->GetComponent<Swing>()) return PieceKind::SwingSeat;
  if (piece->GetComponent<Zipline>()) return PieceKind::Zipline;
  // The rope's segments carry bodies; the template rope that stands for the whole rope has none.
  if (piece->GetComponent<engine::Rigidbody>() && (piece->GetComponent<Rope>() || collider.IsTrigger())) {
    // A moving platform with a body and a trigger collider is let through here and gets its own
    // kind further down.
    if (!piece->GetComponent<MovingPlatform>()) return PieceKind::RopeSegment;
  }
  if (piece->GetComponent<Trampoline>()) return PieceKind::Trampoline;
  if (piece->GetComponent<AirBootsPlatform>()) return PieceKind::AirBoots;
  if (piece->GetComponent<MovingPlatform>()) return PieceKind::MovingPlatform;
  if (piece->GetComponent<FlipPlatform>()) return PieceKind::FlipPlatform;
  if (piece->GetComponent<Ramp>()) return PieceKind::Ramp;
  if (piece->GetComponent<SlidePlatform>()) return PieceKind::Slide;
  if (piece->GetComponent<SpeedArea>()) return PieceKind::SpeedArea;
  if (piece->GetComponent<ForceArea>()) return PieceKind::ForceArea;
  if (piece->GetComponent<BreakForce>()) return PieceKind::PushArea;
  if (piece->GetComponent<Teleport>()) return PieceKind::Teleport;
  // Tested after the specific pieces, so one that also answers to `PlatformBase` keeps its own
  // kind.
  if (piece->GetComponent<PlatformBase>()) return PieceKind::Ridden;
  if (collider.IsTrigger()) return PieceKind::Hidden;
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
  // The scale turns the box's own x size into metres: 2 units at scale 0.5 make 1 m, a side line.
  // The absolute value keeps a mirrored piece with a negative scale from counting as narrow. A
  // collider that is not a box gets the threshold itself, which is not below the threshold, so it
  // becomes ground.
  const float width = box ? std::fabs(box->Size().x * collider.GetTransform()->LossyScale().x) : narrowPieceWidth;
  return width < narrowPieceWidth ? PieceKind::SideLine : PieceKind::Ground;
}

}  // namespace leaprun_app
