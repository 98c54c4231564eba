#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"
#include "race/camera/CameraFraming.h"
#include "race/levelcheck/LevelBox.h"

/// Finds the solid boxes of a level that stand between the race camera and a racer on the racing line.
///
/// The racing line is sampled every `sampleSpacing` metres over every place a racer runs or climbs along the course:
/// the tops of the ground boxes wherever a racer's body fits, ladders (the racer held in front of the ladder line on
/// the side it comes from, the camera leading back down the course as it does for a climber) and ziplines (the racer
/// hanging below the cable). For each sample the camera stands where the race camera settles for a racer there. A
/// teleport (a gate, or a finish that sends the racer back to the start for the next lap) moves the racer at once
/// while the camera travels after it: there the racer stands at the teleport's target and the camera is sampled
/// along its way there. The segment from the camera to the racer's centre is tested against every solid box.
class CameraSightCheck {
 public:
  /// A box standing between camera and racer: over which stretch of the course (metres from the start along the
  /// course direction), and the first sample it hides.
  struct Blocker {
    std::size_t box = 0;
    float from = 0.0f;
    float to = 0.0f;
    int samples = 0;
    engine::Vector3 racer;
    engine::Vector3 camera;
    bool catchingUp = false;
  };

  /// One look of the camera at the racer: where the racer's centre and the camera are.
  struct View {
    engine::Vector3 racer;
    engine::Vector3 camera;
    float courseDistance = 0.0f;
    /// The camera is on its way to a teleported racer.
    bool catchingUp = false;
  };

  static constexpr float sampleSpacing = 0.5f;
  /// The racer's capsule (Racers/Racer): radius, and how far its centre stands above its feet.
  static constexpr float racerRadius = 0.5f;
  static constexpr float racerCentreHeight = 1.0f;
  /// How far a climbing racer is held in front of a ladder line (the ladder control's distance).
  static constexpr float ladderHold = 0.9f;

  /// `start` is the racers' start point (its depth is the race plane's), `courseDirection` the direction of the
  /// course (along x).
  CameraSightCheck(const engine::Vector3& start, const engine::Vector3& courseDirection, const CameraFraming& framing);

  void AddBox(LevelBox box) { boxes_.push_back(std::move(box)); }
  void AddLadder(const engine::Vector3& bottom, const engine::Vector3& top) { ladders_.push_back({bottom, top}); }
  void AddZipline(const engine::Vector3& start, const engine::Vector3& finish) { ziplines_.push_back({start, finish}); }
  /// A teleport that moves a racer from `from` to `to`.
  void AddTeleport(const engine::Vector3& from, const engine::Vector3& to) { teleports_.push_back({from, to}); }

  const std::vector<LevelBox>& Boxes() const { return boxes_; }
  /// The camera's looks at the racer along the racing line, in the order the boxes, ladders, ziplines and teleports
  /// were added.
  std::vector<View> Views() const;
  /// Every box that hides a sample of the racing line from the camera, in the order the boxes were added.
  std::vector<Blocker> Run() const;

 private:
  struct Span {
    engine::Vector3 from;
    engine::Vector3 to;
  };

  float CourseDistance(const engine::Vector3& point) const;
  /// Whether a racer's body centred at `centre` stands clear of every box.
  bool BodyFits(const engine::Vector3& centre) const;
  void AddSpan(std::vector<View>& views, const Span& span, const engine::Vector3& racerOffset,
               const engine::Vector3& camDirection) const;

  engine::Vector3 start_;
  engine::Vector3 courseDirection_;
  CameraFraming framing_;
  std::vector<LevelBox> boxes_;
  std::vector<Span> ladders_;
  std::vector<Span> ziplines_;
  std::vector<Span> teleports_;
};
