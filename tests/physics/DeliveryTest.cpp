// Who hears a contact: the components of the collider's object and of its body's object, as they
// are when that side's turn comes, even when an earlier callback of the same step changed them;
// the same for any number of worker threads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContactLog.h"
#include "platform/core/TypeOf.h"
#include "platform/core/Workers.h"
#include "platform/physics/PhysicsSystem.h"

using namespace phystest;
using engine::GameObject;
using engine::Vector3;
using engine::World;

namespace {
// Runs `act` the first time its object hears of a trigger named `cue`.
struct Meddler : engine::Behaviour {
  std::string cue;
  std::function<void()> act;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.gameObject().name() != cue || !act) return;
    auto once = std::move(act);
    act = nullptr;
    once();
  }
};

// A kinematic body with a listener and no collider of its own.
GameObject& Body(World& w, const std::string& name, Vector3 at, Log& log) {
  auto& go = w.CreateGameObject(name);
  go.transform().SetPosition(at);
  go.AddComponent<engine::Rigidbody>().isKinematic = true;
  go.AddComponent<ContactLog>(&log);
  return go;
}
}  // namespace

// The sensor was made first, then x, then y: the sensor hears of x, x of the sensor, the sensor
// of y, and y last, after whatever the sensor did on hearing of x.
TEST(Delivery, ALaterSideHearsWithTheComponentsAndBodyItHasWhenItsTurnComes) {
  struct Case {
    const char* what;
    bool yUnderBody;
    std::function<void(GameObject& y, GameObject& body, Log& log)> act;
    Log heard;  // by the listeners on y and on the body
  };
  const Case cases[] = {
      {"nothing changes", true, nullptr, {"body enter sensor"}},
      {"a listener added to y",
       false,
       [](GameObject& y, GameObject&, Log& log) { y.AddComponent<ContactLog>(&log); },
       {"y enter sensor"}},
      {"y moved under a body",
       false,
       [](GameObject& y, GameObject& body, Log&) { y.transform().SetParent(&body.transform()); },
       {"body enter sensor"}},
      {"y's body switched off",
       true,
       [](GameObject&, GameObject& body, Log&) {
         body.GetComponent<engine::Rigidbody>()->SetEnabled(false);
       },
       {}},
      {"y's body moved away from y",
       true,
       [](GameObject& y, GameObject&, Log&) { y.transform().SetParent(nullptr); },
       {}},
      {"y's collider switched off",
       true,
       [](GameObject& y, GameObject&, Log&) {
         y.GetComponent<engine::SphereCollider>()->SetEnabled(false);
       },
       {}},
      {"the sensor switched off",
       true,
       [](GameObject& y, GameObject&, Log&) {
         y.world().Find("sensor")->GetComponent<engine::SphereCollider>()->SetEnabled(false);
       },
       {}},
  };
  for (const Case& c : cases) {
    World world;
    Log log;
    auto& sensor = Sphere(world, "sensor", {0, 0, 0}, 2, true);
    auto& x = Sphere(world, "x", {0.5f, 0, 0}, 0.5f, false);
    auto& y = Sphere(world, "y", {-0.5f, 0, 0}, 0.5f, false);
    auto& body = Body(world, "body", {-0.5f, 0, 0}, log);
    if (c.yUnderBody) y.transform().SetParent(&body.transform());
    auto& meddler = sensor.AddComponent<Meddler>();
    meddler.cue = "x";
    if (c.act) meddler.act = [&] { c.act(y, body, log); };
    Frames(world, 1);
    EXPECT_EQ(Drain(log), c.heard) << c.what;
    (void)x;
  }
}

namespace {
struct Quiet : engine::Behaviour {};
struct Enters : engine::Behaviour {
  void OnTriggerEnter(engine::Collider&) override {}
};
struct EntersToo : Enters {};
struct HidesItsExit : engine::Behaviour {
 private:
  void OnCollisionExit(const engine::Collision&) override {}
};
}  // namespace

TEST(Delivery, OnlyClassesThatOverrideACallbackAreCountedAsHearingIt) {
  using namespace engine;
  const unsigned contacts =
      kCallsTriggerEnter | kCallsTriggerExit | kCallsCollisionEnter | kCallsCollisionExit;
  EXPECT_EQ(TypeOf<Quiet>().callbacks & contacts, 0u);
  EXPECT_EQ(TypeOf<Enters>().callbacks & contacts, kCallsTriggerEnter);
  EXPECT_EQ(TypeOf<EntersToo>().callbacks & contacts, kCallsTriggerEnter) << "inherited";
  EXPECT_EQ(TypeOf<HidesItsExit>().callbacks & contacts, kCallsCollisionExit)
      << "an override that cannot be seen counts";
  EXPECT_EQ(TypeOf<ContactLog>().callbacks & contacts, contacts);
  EXPECT_NE(TypeOf<Rigidbody>().callbacks & kIsPhysicsBody, 0u);
  EXPECT_EQ(TypeOf<SphereCollider>().callbacks & kIsPhysicsBody, 0u);
}

namespace {
// Rows of bodies, each with a listener on its object and a solid child ball, under a row of
// sensors that each reach two balls: far more sides than a worker takes at a time.
Log Rows(int threads) {
  engine::Workers::SetThreads(threads);
  World world;
  Log log;
  for (int i = 0; i < 200; ++i) {
    const float x = 5.0f * static_cast<float>(i);
    Sphere(world, "s" + std::to_string(i), {x + 1.5f, 0, 0}, 1.2f, true, &log);
    for (int side = 0; side < 2; ++side) {
      const Vector3 at(x + 1.5f * static_cast<float>(side), 0, 0);
      auto& body = Body(world, "b" + std::to_string(2 * i + side), at, log);
      auto& ball = Sphere(world, "c" + std::to_string(2 * i + side), at, 0.5f, false);
      ball.transform().SetParent(&body.transform());
    }
  }
  Frames(world, 2);
  return log;
}
}  // namespace

TEST(Delivery, ManyContactsAreHeardTheSameOnAnyNumberOfThreads) {
  const int before = engine::Workers::Threads();
  const Log one = Rows(1);
  EXPECT_EQ(one.size(), 800u) << "each sensor and each body hears of both of its contacts";
  EXPECT_EQ(one.front(), "s0 enter c0");
  EXPECT_EQ(one[1], "b0 enter s0") << "the ball's body hears for it";
  for (int threads : {2, 8}) EXPECT_EQ(Rows(threads), one) << threads << " threads";
  engine::Workers::SetThreads(before);
}
