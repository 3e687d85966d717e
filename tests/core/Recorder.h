#pragma once
// A component that writes each lifecycle callback it gets into a shared log.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace coretest {

using Log = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Recorder() = default;
  Recorder(Log* log, std::string id) : log_(log), id_(std::move(id)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (log_) log_->push_back(id_ + "." + what);
  }
  Log* log_ = nullptr;
  std::string id_;
};

/// Same as Recorder but runs its Update/LateUpdate later in the frame than order 0.
class LateRecorder : public Recorder {
 public:
  static constexpr int executionOrder = 100;
  using Recorder::Recorder;
};

}  // namespace coretest
