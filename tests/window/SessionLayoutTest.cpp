// A whole session of the game's own scene on a 540 x 960 window, laid out as the window's
// interface painter lays it out (the frame is settled but not drawn, so no display is
// needed): the first frame, a walk into the fight, each pad's window with money short and
// enough, the bonus chooser, the win popup, the fail window, the skin screen, the prompts
// and an advert. In every state no two texts overlap, none is cut by the window's edge and
// none lies under the counters; a held finger has the joystick drawn under it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Session.h"
#include "army/UnitSpawner.h"
#include "cosmetics/SkinChanger.h"
#include "economy/BonusUI.h"
#include "economy/SpawnerBonuses.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/MenuUI.h"
#include "flow/PlayerUpgradeUI.h"
#include "flow/SkinUI.h"
#include "flow/WinPopup.h"
#include "movement/JoyStick.h"
#include "platform/backend/UiPainter.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/sdk/Ads.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/NoAdsUI.h"
#include "services/RateUsUI.h"
#include "upgrades/SpawnerUpgradeUI.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

using engine::backend::Overlap;
using engine::backend::PathOf;
using engine::backend::UiFrame;
using engine::backend::UiItem;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWidth = 540, kHeight = 960;
const char* const kCounters[] = {"/UI/Money", "/UI/Gems", "/UI/Level"};

bool Below(const std::string& path, const std::string& root) {
  return path == root || path.rfind(root + "/", 0) == 0;
}

class SessionLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    painter.LoadFont(kFont);
    ImGui::GetIO().Fonts->Build();
    marchline::SessionOptions o;
    o.scene = kGame;
    o.dataDir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    session = std::make_unique<marchline::Session>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
  }
  void TearDown() override {
    session.reset();
    ImGui::DestroyContext();
  }

  engine::World& world() { return session->world(); }

  void Frames(int n) {
    std::string error;
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(session->Frame(++frame, 1.0 / 60, error), marchline::Session::FrameResult::Ticked)
          << error;
  }

  const UiFrame& Layout() { return painter.Layout(world(), kWidth, kHeight, nullptr); }

  template <class T>
  T& On(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << path;
    return *c;
  }

  /// The layout rules, for the state `what`.
  void ExpectReadable(const std::string& what) {
    const UiFrame& f = Layout();
    if (const char* dir = std::getenv("LAYOUT_DUMP"))
      std::ofstream(std::string(dir) + "/" + what + ".json") << engine::backend::LayoutJson(f);
    std::vector<std::pair<std::string, const UiItem*>> texts;
    std::vector<engine::backend::PixelRect> counters;
    for (const UiItem& item : f.items) {
      std::string path = PathOf(item);
      for (const char* c : kCounters)
        if (path == c && item.kind == UiItem::Kind::Image) counters.push_back(item.rect);
      if (item.kind == UiItem::Kind::Text) texts.emplace_back(path, &item);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      const auto& [path, t] = texts[i];
      const auto& r = t->rect;
      EXPECT_TRUE(r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= kWidth + 0.5f && r.y1 <= kHeight + 0.5f)
          << what << ": \"" << t->text << "\" (" << path << ") is cut by the window's edge";
      bool counter = false;
      for (const char* c : kCounters) counter = counter || Below(path, c);
      for (const auto& c : counters)
        EXPECT_TRUE(counter || !Overlap(r, c, 1))
            << what << ": \"" << t->text << "\" (" << path << ") lies under the counters";
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(Overlap(r, texts[j].second->rect, 1))
            << what << ": \"" << t->text << "\" (" << path << ") overlaps \""
            << texts[j].second->text << "\" (" << texts[j].first << ")";
    }
  }

  /// The item of `path` in the frame last laid out, or null.
  const UiItem* Drawn(const std::string& path) {
    for (const UiItem& item : painter.frame().items)
      if (PathOf(item) == path) return &item;
    return nullptr;
  }

  engine::backend::UiPainter painter;
  std::unique_ptr<marchline::Session> session;
  long long frame = 0;
};

TEST_F(SessionLayout, AnAutopilotSessionIsReadableThroughItsFightsPadsAndFirstWin) {
  std::ostringstream lines;
  session->Autoplay(lines, 1.0 / 60, 1);
  // About a minute of play: the walk out, fights, pads with their windows, the bonus
  // chooser, the first zone won and its popup.
  for (int step = 0; step < 200 && lines.str().find("zone 1 won") == std::string::npos; ++step) {
    Frames(20);
    ExpectReadable("autopilot, frame " + std::to_string(frame));
    if (!JoyStick::Enabled || !engine::Input::GetMouseButton(0)) continue;
    engine::Vector3 at = On<JoyStick>("/UI/Joystick").start;
    const UiItem* base = Drawn("/UI/Joystick");
    ASSERT_TRUE(base) << "frame " << frame << ": no joystick under the held finger";
    EXPECT_NEAR((base->rect.x0 + base->rect.x1) / 2, at.x, 1) << "frame " << frame;
    EXPECT_NEAR((base->rect.y0 + base->rect.y1) / 2, kHeight - at.y, 1) << "frame " << frame;
  }
  EXPECT_NE(lines.str().find("zone 1 won"), std::string::npos) << lines.str();
  EXPECT_FALSE(Drawn("/UI/Hint/Content/Hand")) << "the first drag ended the hint";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DragHintShown"), 1);
  Frames(150);
  ExpectReadable("win popup");
}

TEST_F(SessionLayout, EveryWindowAndPromptIsReadableInBothStates) {
  Frames(2);
  ExpectReadable("first frame");
  EXPECT_FALSE(Drawn("/UI/Joystick/Handle") && Drawn("/UI/Joystick/Handle")->rect.y1 > 0)
      << "no joystick while no finger is held";
  EXPECT_TRUE(Drawn("/UI/Hint/Content/Hand")) << "a first run shows the drag hint";
  // The enemy tower stands beyond the top of the screen: the arrow points up to it.
  const UiItem* arrow = Drawn("/UI/TowerArrow/Arrow");
  ASSERT_TRUE(arrow);
  EXPECT_NEAR(arrow->angle, 90, 30);
  EXPECT_LT(arrow->rect.y1, kHeight / 2.0f);
  const UiItem* progress = Drawn("/UI/Progress/Fill");
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->fill, 0) << "the zone's tower is whole";
  auto& groups = On<UnitSpawner>("/Zones/Level0/SpawnerPistol0");
  SpawnerUpgradeUI::Instance->Show(groups);
  Frames(1);
  ExpectReadable("group window, money short");
  SpawnerUpgradeUI::Instance->Hide();
  GoldUpgradeUI::Instance->Show();
  Frames(1);
  ExpectReadable("gold window, money short");
  GoldUpgradeUI::Instance->Hide();
  PlayerUpgradeUI::Instance->Show();
  Frames(1);
  ExpectReadable("hero window, gems short");
  world().input().KeyDown(engine::KeyCode::A);
  Frames(2);
  ExpectReadable("hero window, gems enough");
  PlayerUpgradeUI::Instance->Hide();
  GoldUpgradeUI::Instance->Show();
  Frames(1);
  ExpectReadable("gold window, money enough");
  GoldUpgradeUI::Instance->Hide();
  SpawnerUpgradeUI::Instance->Show(groups);
  Frames(1);
  ExpectReadable("group window, money enough");
  SpawnerUpgradeUI::Instance->Upgrade(true);
  Frames(1);
  ExpectReadable("bonus chooser");
  EXPECT_FALSE(Drawn("/UI/GroupUpgrade/Title")) << "one window at a time";
  BonusUI::Instance->HealthUpUI();
  SpawnerUpgradeUI::Instance->Hide();
  if (auto* ads = world().FindSystem<engine::sdk::Ads>(); ads->showing()) ads->CloseShowing();
  Frames(1);
  ExpectReadable("after the bonus");
  EXPECT_FALSE(Drawn("/UI/Bonus")) << "the chooser closed";

  WinPopup::Show();
  Frames(150);
  ExpectReadable("win popup");
  const UiItem* shut = Drawn("/UI/WinPopup/Chest/Box/Lid/Top");
  ASSERT_TRUE(shut);
  EXPECT_EQ(shut->angle, 0) << "the closed lid lies flat";
  EXPECT_FALSE(Drawn("/UI/WinPopup/Chest/Prize/Label"));
  marchline::ScriptEvent click;
  click.kind = marchline::ScriptEvent::Kind::Click;
  click.text = "/UI/WinPopup/Rewarded";
  marchline::Session::ApplyEvent(world(), click);
  for (int i = 0; i < 60 && !Drawn("/UI/WinPopup/Chest/Prize/Label"); ++i) {
    Frames(10);
    Layout();
  }
  Frames(120);  // the opening clip is over
  ExpectReadable("win popup, chest open");
  const UiItem* lid = Drawn("/UI/WinPopup/Chest/Box/Lid/Top");
  ASSERT_TRUE(lid);
  EXPECT_NEAR(lid->angle, -105, 1) << "the watched video swung the lid open";
  const UiItem *prizeHat = Drawn("/UI/WinPopup/Chest/Prize/Hats"),
               *colour = Drawn("/UI/WinPopup/Chest/Prize/MatSample"),
               *front = Drawn("/UI/WinPopup/Chest/Box/Front");
  const UiItem* prize = prizeHat ? prizeHat : colour;
  ASSERT_TRUE(prize && front);
  EXPECT_EQ(prize->kind, UiItem::Kind::Preview) << "it shows the hat or the colour it gave";
  EXPECT_LT(prize->rect.y1, front->rect.y0) << "popped out above the chest";
  const UiItem* ray = Drawn("/UI/WinPopup/Chest/Rays/Ray2");
  ASSERT_TRUE(ray);
  EXPECT_GT(ray->color.a, 0.2f) << "rays faded in behind it";
  WinPopup::_instance->gameObject().SetActive(false);
  RateUsUI::Instance->Show();
  Frames(1);
  ExpectReadable("rate-us prompt");
  RateUsUI::Instance->Close();
  MenuUI::Instance->ShowFail();
  Frames(1);
  ExpectReadable("fail window");
  MenuUI::Instance->failWindow->SetActive(false);
  SkinUI::Instance->ShowUI();
  Frames(1);
  ExpectReadable("skin screen");
  // Every item button shows its item rendered into a tile of the preview atlas; locked ones
  // carry a lock and how they are won, the worn ones a check.
  const UiItem* cap = Drawn("/UI/Skins/HatGrid/Hat0/Preview");
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->kind, UiItem::Kind::Preview);
  // (The chest above may have given a hat or a colour and put it on.)
  auto hat = [](int id) { return "/UI/Skins/HatGrid/Hat" + std::to_string(id); };
  auto mat = [](int id) { return "/UI/Skins/MatGrid/Mat" + std::to_string(id); };
  EXPECT_TRUE(Drawn(hat(SkinChanger::HatId()) + "/Worn"));
  EXPECT_FALSE(Drawn(hat(SkinChanger::HatId()) + "/Lock/Icon"));
  EXPECT_TRUE(Drawn(mat(SkinChanger::BodyId()) + "/Worn"));
  ASSERT_FALSE(SkinChanger::IdHatNotUnlock().empty());
  EXPECT_TRUE(Drawn(hat(SkinChanger::IdHatNotUnlock().front()) + "/Lock/Icon"));
  EXPECT_TRUE(Drawn(hat(SkinChanger::IdHatNotUnlock().front()) + "/Lock/How"));
  EXPECT_FALSE(Drawn(hat(SkinChanger::IdHatNotUnlock().front()) + "/Worn"));
  const engine::backend::PreviewAtlas& atlas = painter.previews();
  ASSERT_TRUE(atlas.placed()) << "the atlas region was packed into the font texture";
  size_t parts = 0;
  for (const auto& list : atlas.instances()) {
    parts += list.size();
    for (const auto& inst : list) {  // each part stands inside the atlas region
      EXPECT_GE(inst.model[12], atlas.x());
      EXPECT_LE(inst.model[12], atlas.x() + engine::backend::PreviewAtlas::kColumns *
                                                engine::backend::PreviewAtlas::kTilePixels);
    }
  }
  EXPECT_GE(parts, 12u) << "six hats (some of two parts) and six figures of two parts";
  SkinUI::Instance->SelectUI();
  NoAdsUI::Instance->ShowNoAds();
  Frames(1);
  ExpectReadable("no-ads window");
  NoAdsUI::Instance->Close();
  world().FindSystem<engine::sdk::Ads>()->ShowInterstitial("marchline-interstitial");
  Frames(1);
  ExpectReadable("advert");
  EXPECT_TRUE(Drawn("advert/close"));

  world().FindSystem<engine::sdk::Ads>()->CloseShowing();
  world().input().KeyDown(engine::KeyCode::B);  // every hostile tower falls
  Frames(2);
  ExpectReadable("towers fallen");
  EXPECT_FALSE(Drawn("/UI/TowerArrow/Arrow"));
  ASSERT_TRUE(Drawn("/UI/Progress/Fill"));
  EXPECT_EQ(Drawn("/UI/Progress/Fill")->fill, 1);
}

}  // namespace
}  // namespace window_test
