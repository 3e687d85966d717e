// The skin catalogue: what a fresh install wears, unlocks one by one and at random, the chest
// draw, stored choices and a scene reload.
#include "cosmetics/SkinWorld.h"
#include "platform/core/Log.h"

namespace cosmeticstest {
namespace {

using Ids = std::vector<int>;

TEST_F(SkinWorld, FreshInstallWearsItemsZeroAndSortsTheLockedOnes) {
  Build();
  // Creation sorts the items into unlocked, locked and locked gold before the first frame. Hats 2
  // and 5 carry the Gold tag; material 2 stands out by its name.
  EXPECT_EQ(SkinChanger::IdHatUnlock(), Ids{0});
  EXPECT_EQ(SkinChanger::IdHatNotUnlock(), (Ids{1, 3, 4}));
  EXPECT_EQ(SkinChanger::IdHatNotUnlockGold(), (Ids{2, 5}));
  EXPECT_EQ(SkinChanger::IdMaterialUnlock(), Ids{0});
  EXPECT_EQ(SkinChanger::IdMaterialNotUnlock(), (Ids{1, 3}));
  EXPECT_EQ(SkinChanger::IdMaterialNotUnlockGold(), Ids{2});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HatId0"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BodyId0"), 1);
  Frames(1);
  EXPECT_EQ(HatsShown(), Ids{0});
  EXPECT_EQ(body->sharedMaterial()->name(), "Red");
  EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{0, "Red"}})) << "told at start";
}

TEST_F(SkinWorld, StoredChoicesAndUnlocksComeBack) {
  engine::PlayerPrefs::SetInt("HatId", 4);
  engine::PlayerPrefs::SetInt("HatId4", 1);
  engine::PlayerPrefs::SetInt("BodyId", 3);
  engine::PlayerPrefs::SetInt("BodyId3", 1);
  Build();
  Frames(1);
  EXPECT_EQ(SkinChanger::IdHatUnlock(), (Ids{0, 4}));
  // A selector is a position in the unlocked list, not an id: hat 4 is at index 1 of {0, 4},
  // material 3 at index 1 of {0, 3}.
  EXPECT_EQ(SkinChanger::HatSelector(), 1);
  EXPECT_EQ(SkinChanger::BodySelector(), 1);
  EXPECT_EQ(HatsShown(), Ids{4});
  EXPECT_EQ(body->sharedMaterial()->name(), "Green");
}

TEST_F(SkinWorld, StoredIdsOutsideTheCatalogueWearItemZero) {
  engine::PlayerPrefs::SetInt("HatId", 40);
  engine::PlayerPrefs::SetInt("BodyId", -2);
  // Capturing starts before Build() so that no message is missed. Hat ids end at 5 and -2 is below
  // 0, so one line is expected for the hat and one for the body.
  engine::Log::Capture log;
  Build();
  Frames(1);
  EXPECT_EQ(SkinChanger::HatId(), 0);
  EXPECT_EQ(SkinChanger::BodyId(), 0);
  EXPECT_EQ(HatsShown(), Ids{0});
  EXPECT_EQ(log.Count("outside"), 2);
}

TEST_F(SkinWorld, ReloadDoesNotListIdsTwice) {
  Build();
  Frames(1);
  // The lists are static and survive the component. The second Build() scans the same items again,
  // so without a fresh start hat 0 would be listed as {0, 0}.
  world.Destroy(skin->gameObject());
  Frames(1);
  Build();
  EXPECT_EQ(SkinChanger::IdHatUnlock(), Ids{0});
  EXPECT_EQ(SkinChanger::IdHatNotUnlock(), (Ids{1, 3, 4}));
  EXPECT_EQ(SkinChanger::IdMaterialNotUnlockGold(), Ids{2});
}

TEST_F(SkinWorld, RandomHatIsUnlockedStoredWornAndTold) {
  Build();
  Frames(1);
  told.clear();
  int id = SkinChanger::UnlockRandomHat();
  // Hat 0 is unlocked already and -1 reports a failed draw, so a won id starts at 1.
  ASSERT_GE(id, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HatId" + std::to_string(id)), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HatId"), id);
  EXPECT_EQ(HatsShown(), Ids{id});
  EXPECT_EQ(SkinChanger::IdHatUnlock(), (Ids{0, id}));
  auto locked = SkinChanger::IdHatNotUnlock();
  auto gold = SkinChanger::IdHatNotUnlockGold();
  EXPECT_EQ(std::count(locked.begin(), locked.end(), id) + std::count(gold.begin(), gold.end(), id),
            0);
  EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{id, "Red"}}));
}

TEST_F(SkinWorld, RandomUnlocksEmptyBothListsThenFail) {
  Build();
  Frames(1);
  Ids hats, mats;
  for (int i = 0; i < kHats - 1; ++i) hats.push_back(SkinChanger::UnlockRandomHat());
  for (int i = 0; i < 3; ++i) mats.push_back(SkinChanger::UnlockRandomMat());
  std::sort(hats.begin(), hats.end());
  std::sort(mats.begin(), mats.end());
  EXPECT_EQ(hats, (Ids{1, 2, 3, 4, 5})) << "gold hats are drawn even once the others are gone";
  EXPECT_EQ(mats, (Ids{1, 2, 3}));
  engine::Log::Capture log;
  EXPECT_EQ(SkinChanger::UnlockRandomHat(), -1);
  EXPECT_EQ(SkinChanger::UnlockRandomMat(), -1);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(SkinChanger::IdHatUnlock().size(), static_cast<size_t>(kHats));
}

TEST_F(SkinWorld, GoldIsDrawnAboutHalfTheTime) {
  int gold = 0;
  const int runs = 400;
  for (int run = 0; run < runs; ++run) {
    // The previous run stored its hat as unlocked; without the reset the locked lists would shrink
    // from run to run. The model is built once and Awake() repeats the scan.
    engine::PlayerPrefs::Reset();
    if (!skin) Build();
    skin->Awake();  // a fresh scan of an untouched catalogue
    int id = SkinChanger::UnlockRandomHat();
    if (id == 2 || id == 5) ++gold;
  }
  // Gold has two of the five locked hats, so an even share is more than its 2/5 by number. At 400
  // runs the standard deviation is sqrt(0.25 / 400) = 0.025, which makes 0.1 a margin of four.
  EXPECT_NEAR(gold / static_cast<double>(runs), 0.5, 0.1);
}

// One state of the catalogue before a chest draw. A false hatsLocked or matsLocked stores the
// whole kind as unlocked, and the want fields say which chest id must be 0 or more.
struct ChestCase {
  const char* name;
  bool hatsLocked;
  bool matsLocked;
  bool wantHat;
  bool wantMat;
};

class ChestDraw : public SkinWorld, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestDraw, DrawsFromWhatIsStillLocked) {
  const ChestCase& c = GetParam();
  if (!c.hatsLocked)
    for (int i = 1; i < kHats; ++i) engine::PlayerPrefs::SetInt("HatId" + std::to_string(i), 1);
  if (!c.matsLocked)
    for (int i = 1; i < 4; ++i) engine::PlayerPrefs::SetInt("BodyId" + std::to_string(i), 1);
  Build();
  Frames(1);
  // Three materials are locked at the start, so even if a draw uses one up, the third draw still
  // finds one and wantMat holds throughout.
  for (int draw = 0; draw < 3; ++draw) {
    ChestData chest = SkinChanger::GetChestReward();
    EXPECT_EQ(chest.HatId >= 0, c.wantHat);
    EXPECT_EQ(chest.MatId >= 0, c.wantMat);
    if (chest.HatId >= 0) {
      // The chest points at the model's own hat object, not at a copy, and the prize is already
      // worn.
      EXPECT_EQ(chest.HatObj.get(), &skin->hats->GetChild(chest.HatId).gameObject());
      EXPECT_EQ(SkinChanger::HatId(), chest.HatId);
    }
    if (chest.MatId >= 0) {
      EXPECT_EQ(chest.Mat, skin->Mats[static_cast<size_t>(chest.MatId)]);
      EXPECT_EQ(body->sharedMaterial(), chest.Mat);
    }
    if (!c.wantHat && !c.wantMat) {
      EXPECT_FALSE(chest.HatObj);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChestDraw,
                         ::testing::Values(ChestCase{"OnlyHatsLocked", true, false, true, false},
                                           ChestCase{"OnlyMatsLocked", false, true, false, true},
                                           ChestCase{"NothingLocked", false, false, false, false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SkinWorld, ChestWithBothLockedHoldsExactlyOneItem) {
  Build();
  Frames(1);
  // Five hats and three materials are locked, 5 + 3 = 8, so the eighth draw still has an item to
  // give even if the earlier ones used up seven.
  for (int draw = 0; draw < 8; ++draw) {
    ChestData chest = SkinChanger::GetChestReward();
    EXPECT_NE(chest.HatId >= 0, chest.MatId >= 0) << "draw " << draw;
  }
}

TEST_F(SkinWorld, SelectorsPutOnTheUnlockedItemAtThatPosition) {
  engine::PlayerPrefs::SetInt("HatId3", 1);
  engine::PlayerPrefs::SetInt("BodyId2", 1);
  Build();
  Frames(1);
  // Position 1 is hat 3 in {0, 3} and material 2 in {0, 2}. What gets stored is that id, not the
  // position.
  SkinChanger::ChangeHatSelector(1);
  SkinChanger::ChangeMaterialSelector(1);
  EXPECT_EQ(HatsShown(), Ids{3});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HatId"), 3);
  EXPECT_EQ(body->sharedMaterial()->name(), "GoldShiny");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BodyId"), 2);
}

}  // namespace
}  // namespace cosmeticstest
