// Scenarios for values the interface keeps in range: slider values and image fill amounts,
// set from code or from scene data.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using namespace engine;

// Five sets are made but four reports are expected: 150 is clamped to 100, so the set to 100 that
// follows changes nothing and the listener stays quiet. Comparison is therefore with the kept
// value, not with the number passed in.
TEST(Slider, KeepsTheValueInRangeAndReportsOnlyRealChanges) {
  World world;
  auto& s = world.CreateGameObject("Multiplier").AddComponent<Slider>();
  // The upper bound is moved before the listener is attached, so seen starts empty and records
  // just the steps below.
  s.SetMaxValue(100);
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  struct Step {
    float set, kept;
  };
  const Step steps[] = {{50, 50}, {150, 100}, {100, 100}, {-5, 0}, {37.5f, 37.5f}};
  for (const Step& st : steps) {
    s.SetValue(st.set);
    EXPECT_FLOAT_EQ(s.value(), st.kept) << "set " << st.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{50, 100, 0, 37.5f})) << "setting the same value is silent";
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.375f);

  s.SetMaxValue(20);
  EXPECT_FLOAT_EQ(s.value(), 20) << "a bound moved past the value brings it along";
  s.SetMinValue(30);
  EXPECT_FLOAT_EQ(s.value(), 20) << "min above max: the value stays between the two";
  EXPECT_EQ(seen.back(), 20);

  // Lowering the minimum first makes the range valid again; the new maximum then pulls the value
  // from 20 to 10 and reports it. That 10 is the last entry the silent set below must leave in
  // place.
  s.SetMinValue(0);
  s.SetMaxValue(10);
  s.wholeNumbers = true;
  s.SetValueWithoutNotify(3.6f);
  EXPECT_FLOAT_EQ(s.value(), 4);
  EXPECT_EQ(seen.back(), 10) << "without notify";
}

TEST(Image, FillAmountIsKeptWithinZeroAndOne) {
  World world;
  auto& bar = world.CreateGameObject("HpBar").AddComponent<Image>();
  // Both ends are listed as well as values beyond them, so a fill of exactly 0 or 1 must survive
  // unchanged.
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {2, 1}, {1, 1}, {0, 0}};
  for (auto [set, kept] : cases) {
    bar.SetFillAmount(set);
    EXPECT_FLOAT_EQ(bar.fillAmount(), kept) << "set " << set;
  }
}

// Loaded fields get the same limits as the setters: a fill of 3 becomes 1 and a slider value of
// 250 becomes its maximum of 100.
TEST(InterfaceValues, OutOfRangeSceneDataIsBroughtInsideWhenTheElementWakes) {
  RegisterEngineComponents();
  World world;
  const char* scene = R"({"format": "marchline-scene/1", "name": "ui", "objects": [
    {"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 3, "color": [1, 0, 0, 1]}}]},
    {"name": "Multiplier", "components": [{"type": "Slider", "fields":
      {"minValue": 0, "maxValue": 100, "value": 250}}]}]})";
  LoadResult r = SceneLoader::LoadText(world, scene, "/tmp/ui-values.json");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FLOAT_EQ(world.Find("Bar")->GetComponent<Image>()->fillAmount(), 1);
  EXPECT_EQ(world.Find("Bar")->GetComponent<Image>()->color, Color::red());
  EXPECT_FLOAT_EQ(world.Find("Multiplier")->GetComponent<Slider>()->value(), 100);
}
