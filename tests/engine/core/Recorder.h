/*
 * Turns engine callbacks into text, so that a test can compare their order across several objects
 * with one list comparison. Each override hands its hook's name to a single appending method, and
 * the three per-frame hooks do so only while a flag is set.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace core_tests {

/// Records the hooks it receives as "name:Hook" lines, into one list shared by every recorder of a test.
class Recorder : public engine::Behaviour {
  ENGINE_TYPE(Recorder)

  explicit Recorder(std::vector<std::string>* journal, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  // Public, so a test can put lines of its own between the hooks.
  void Note(const std::string& what) { journal_->push_back(label_ + ":" + what); }

  bool recordFrames = false;

 private:
  // Not owned: the list must outlive the recorder, because late hooks such as OnDestroy still
  // write to it.
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace core_tests
