/*
 * Gives scenes components whose fields record what happened to them during a run. Counters start
 * at 0 and frame marks at -1, then change as presses, input and scene loads arrive. Each Reflect
 * function publishes fields under the names that scene files and state dumps use, so a test can
 * set a trigger frame beforehand and read the result afterwards. RegisterAppProbes has to run
 * before a scene that names these types is loaded. Two of the types throw on purpose, one while
 * waking and one in a chosen frame, to exercise the failure exits.
 */
#pragma once
// Small components for scenario runs: a pressable button, an input recorder, a scene
// reloader and a component that fails.
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Clickable.h"

namespace app_probe {

class Pressable : public engine::Behaviour, public engine::Clickable {
 public:
  int clicks = 0;
  bool interactable = true;
  // A refused press returns false and leaves both counters untouched.
  bool Press() override {
    if (!isActiveAndEnabled() || !interactable) return false;
    ++clicks;
    // The saved count outlives the component: in a second run on the same data folder, clicks
    // starts at 0 again while the preference goes from 1 to 2.
    engine::PlayerPrefs::SetInt("clicks", engine::PlayerPrefs::GetInt("clicks") + 1);
    return true;
  }
  static void Reflect(engine::Reflection<Pressable>& r) {
    r.Field("clicks", &Pressable::clicks);
    r.Field("interactable", &Pressable::interactable);
  }
};

class InputRecorder : public engine::Behaviour {
 public:
  int downs = 0;
  // -1 means not seen yet; each of the three frame fields keeps the latest frame, not the first.
  int downFrame = -1;
  int upFrame = -1;
  int keyFrame = -1;
  float lastX = -1;
  float draw = -1;
  int buttonClicks = 0;  // a Button's onClick called Clicked
  void Clicked() { ++buttonClicks; }
  // One draw from the shared generator puts the seed's effect into the dump, so runs with
  // different seeds can be told apart.
  void Start() override { draw = engine::Random::Range(0.0f, 1000.0f); }
  void Update() override {
    int frame = static_cast<int>(engine::Time::frameCount());
    if (engine::Input::GetMouseButtonDown()) {
      ++downs;
      downFrame = frame;
    }
    if (engine::Input::GetMouseButtonUp()) upFrame = frame;
    // Sampled only while the button is held, so the last held position stays after the release.
    if (engine::Input::GetMouseButton()) lastX = engine::Input::mousePosition().x;
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) keyFrame = frame;
  }
  static void Reflect(engine::Reflection<InputRecorder>& r) {
    r.Field("downs", &InputRecorder::downs);
    r.Field("downFrame", &InputRecorder::downFrame);
    r.Field("upFrame", &InputRecorder::upFrame);
    r.Field("keyFrame", &InputRecorder::keyFrame);
    r.Field("lastX", &InputRecorder::lastX);
    r.Field("draw", &InputRecorder::draw);
    r.Field("buttonClicks", &InputRecorder::buttonClicks);
    r.Method("Clicked", &InputRecorder::Clicked);
  }
};

class Reloader : public engine::Behaviour {
 public:
  int reloadAtFrame = -1;
  // Static, so the count carries on when a reload replaces the component; a test that checks it
  // has to zero it first.
  static inline int loads = 0;
  void Awake() override { ++loads; }
  void Update() override {
    // The comparison is for equality, so the default of -1 matches no frame and the component then
    // never reloads.
    if (static_cast<int>(engine::Time::frameCount()) == reloadAtFrame)
      engine::SceneManager::LoadScene(0);
  }
  static void Reflect(engine::Reflection<Reloader>& r) {
    r.Field("reloadAtFrame", &Reloader::reloadAtFrame);
    r.Static("loads", &Reloader::loads);
  }
};

class Failer : public engine::Behaviour {
 public:
  int failAtFrame = 1;
  void Update() override {
    if (static_cast<int>(engine::Time::frameCount()) == failAtFrame)
      throw std::runtime_error("boom");
  }
  static void Reflect(engine::Reflection<Failer>& r) {
    r.Field("failAtFrame", &Failer::failAtFrame);
  }
};

class AwakeFailer : public engine::Behaviour {
 public:
  void Awake() override { throw std::runtime_error("no set-up"); }
};

class Linker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  static void Reflect(engine::Reflection<Linker>& r) { r.Field("target", &Linker::target); }
};

inline void RegisterAppProbes() {
  engine::RegisterReflected<Linker>();
  engine::RegisterReflected<AwakeFailer>();
  engine::RegisterReflected<Pressable>();
  engine::RegisterReflected<InputRecorder>();
  engine::RegisterReflected<Reloader>();
  engine::RegisterReflected<Failer>();
}

}  // namespace app_probe
