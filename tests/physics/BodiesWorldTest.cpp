// The bodies' world leaves out per-body work of the step for bodies asleep at rest, and its
// walks over every object skip static colliders asleep: a pile of boxes dropped on the ground
// among posts settles and falls asleep, posts come and go, a kinematic plank sweeps through one
// heap, a box thrown into another wakes part of it, and the rest sleeps on. Every step ends with
// every body exactly where, as fast and as awake as in the library's own world, every object
// with the same island records, and the same pairs held in the same order.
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
  btBoxShape postShape{btVector3(0.2f, 2, 0.2f)};
  btBoxShape plankShape{btVector3(0.3f, 0.4f, 3)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> posts;  // static colliders, asleep
  btRigidBody* plank = nullptr;                           // kinematic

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

  // A box thrown into the first heap, along x or along z.
  void Throw(bool alongX) {
    Add(2, boxShape, alongX ? btVector3(-6, 1.5f, 0) : btVector3(0, 1.5f, -6))
        .setLinearVelocity(alongX ? btVector3(12, 2, 0) : btVector3(0, 2, 12));
  }

  // As PhysicsWorld adds a static collider: asleep before it joins.
  void AddPost(const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&postShape);
    o->getWorldTransform().setOrigin(at);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get());
    posts.push_back(std::move(o));
  }
  void RemovePost(size_t i) {
    world.removeCollisionObject(posts[i].get());
    posts.erase(posts.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // A kinematic plank beside the third heap, pushed through it along z from `step` 200 on.
  void MovePlank(int step) {
    if (!plank) {  // kinematic before it joins, as PhysicsWorld makes one
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &plankShape);
      info.m_startWorldTransform.setIdentity();
      info.m_startWorldTransform.setOrigin(btVector3(24, 0.5f, -6));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      plank = bodies.back().get();
      plank->setCollisionFlags(plank->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      plank->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(plank);
    }
    if (step < 200 || step > 320) return;
    btTransform t = plank->getWorldTransform();
    t.setOrigin(t.getOrigin() + btVector3(0, 0, 0.1f));
    plank->setWorldTransform(t);
  }

  ~Pile() {
    for (auto& p : posts) world.removeCollisionObject(p.get());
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

// Every object's island records, in the worlds' order, and the pairs held, in the cache's order.
void ExpectSameRecords(btCollisionWorld& a, btCollisionWorld& b, const std::string& where) {
  const btCollisionObjectArray &oa = a.getCollisionObjectArray(), &ob = b.getCollisionObjectArray();
  ASSERT_EQ(oa.size(), ob.size()) << where;
  for (int i = 0; i < oa.size(); ++i) {
    const std::string at = where + ", object " + std::to_string(i);
    EXPECT_EQ(oa[i]->getIslandTag(), ob[i]->getIslandTag()) << at;
    EXPECT_EQ(oa[i]->getCompanionId(), ob[i]->getCompanionId()) << at;
    EXPECT_EQ(oa[i]->getHitFraction(), ob[i]->getHitFraction()) << at;
    EXPECT_EQ(oa[i]->getActivationState(), ob[i]->getActivationState()) << at;
  }
  auto held = [](btCollisionWorld& w) {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& pairs = w.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      out.emplace_back(
          static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getWorldArrayIndex(),
          static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)
              ->getWorldArrayIndex());
    return out;
  };
  EXPECT_EQ(held(a), held(b)) << where;
}
}  // namespace

TEST(BodiesWorld, StepsAPileThatSleepsAndWakesExactlyAsTheLibrary) {
  Pile<btDiscreteDynamicsWorld> library;
  Pile<engine::detail::BodiesWorld> ours;
  int mostAsleep = 0, asleepAfterTheThrow = 0, awakeAfterTheThrow = 0;
  for (int step = 0; step < 900; ++step) {
    auto both = [&](auto&& change) {
      change(library);
      change(ours);
    };
    if (step == 0 || step == 150)  // posts in and around the second heap, some at once
      both([&](auto& pile) {
        for (int i = 0; i < 12; ++i)
          pile.AddPost(btVector3(10.5f + 0.5f * static_cast<float>(i % 4), 1,
                                 -1.5f + static_cast<float>(i / 4) + (step ? 3.0f : 0)));
      });
    if (step == 100 || step == 250)  // from the middle of the world's array: it reorders
      both([](auto& pile) {
        pile.RemovePost(3);
        pile.RemovePost(0);
      });
    both([&](auto& pile) { pile.MovePlank(step); });
    if (step == 600 || step == 610)  // the other two heaps sleep on
      both([&](auto& pile) { pile.Throw(step == 600); });
    if (step == 650)  // the second box thrown, last in the array, fills the gap: ahead of the first
      both([](auto& pile) { pile.RemovePost(0); });
    library.world.stepSimulation(1.0f / 50, 0);
    ours.world.stepSimulation(1.0f / 50, 0);
    ExpectSameRecords(library.world, ours.world, "step " + std::to_string(step));
    int asleep = 0, awake = 0;
    for (size_t i = 0; i < library.bodies.size(); ++i) {
      ExpectSame(*library.bodies[i], *ours.bodies[i],
                 "body " + std::to_string(i) + " at step " + std::to_string(step));
      if (library.bodies[i].get() == library.plank) continue;
      const bool sleeping = library.bodies[i]->getActivationState() == ISLAND_SLEEPING;
      asleep += i > 0 && sleeping;
      awake += i > 0 && !sleeping;
    }
    if (HasFailure()) return;
    if (step < 600) mostAsleep = std::max(mostAsleep, asleep);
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
