// The bodies' world leaves out per-body work of the step for bodies asleep at rest: a pile of
// boxes dropped on the ground settles and falls asleep, a box thrown into it wakes part of it,
// and the rest sleeps on. Every step ends with every body exactly where, as fast and as awake as
// in the library's own world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/bullet/BodiesWorld.h"

namespace bodies_world_test {

namespace {
// A library world of one kind, its ground and its boxes, all made the same way.
template <class WorldType>
struct Pile {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(30, 1, 30)};
  btBoxShape boxShape{btVector3(0.4f, 0.3f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  Pile() {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(0, groundShape, btVector3(0, -1, 0));
    for (int i = 0; i < 40; ++i)  // three heaps, far enough apart to make islands of their own
      Add(1, boxShape,
          btVector3(static_cast<float>(i % 3) * 12 + 0.13f * static_cast<float>(i % 5),
                    0.5f + 0.7f * static_cast<float>(i / 3), 0.11f * static_cast<float>(i % 7)));
  }

  btRigidBody& Add(float mass, btCollisionShape& shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }

  // A box thrown along x into the first heap.
  void Throw() { Add(2, boxShape, btVector3(-6, 1.5f, 0)).setLinearVelocity(btVector3(12, 2, 0)); }

  ~Pile() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Poses, velocities and sleep states, bit for bit.
void ExpectSame(const btRigidBody& a, const btRigidBody& b, const std::string& where) {
  EXPECT_TRUE(SameBits(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)))
      << where;
  EXPECT_TRUE(SameBits(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3))) << where;
  EXPECT_TRUE(SameBits(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)))
      << where;
  EXPECT_EQ(a.getActivationState(), b.getActivationState()) << where;
}
}  // namespace

TEST(BodiesWorld, StepsAPileThatSleepsAndWakesExactlyAsTheLibrary) {
  Pile<btDiscreteDynamicsWorld> library;
  Pile<engine::detail::BodiesWorld> ours;
  int mostAsleep = 0, asleepAfterTheThrow = 0, awakeAfterTheThrow = 0;
  for (int step = 0; step < 900; ++step) {
    if (step == 600) {  // into the first heap; the other two sleep on
      library.Throw();
      ours.Throw();
    }
    library.world.stepSimulation(1.0f / 50, 0);
    ours.world.stepSimulation(1.0f / 50, 0);
    int asleep = 0, awake = 0;
    for (size_t i = 0; i < library.bodies.size(); ++i) {
      ExpectSame(*library.bodies[i], *ours.bodies[i],
                 "body " + std::to_string(i) + " at step " + std::to_string(step));
      const bool sleeping = library.bodies[i]->getActivationState() == ISLAND_SLEEPING;
      asleep += i > 0 && sleeping;
      awake += i > 0 && !sleeping;
    }
    if (HasFailure()) return;
    mostAsleep = std::max(mostAsleep, asleep);
    if (step > 600 && awake > awakeAfterTheThrow) {
      awakeAfterTheThrow = awake;
      asleepAfterTheThrow = asleep;
    }
  }
  EXPECT_EQ(mostAsleep, 40) << "the whole pile fell asleep before the throw";
  EXPECT_GT(awakeAfterTheThrow, 5) << "the thrown box woke its heap";
  EXPECT_GT(asleepAfterTheThrow, 20) << "the other heaps slept on meanwhile";
}

}  // namespace bodies_world_test
