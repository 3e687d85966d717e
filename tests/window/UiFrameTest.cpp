// A gathered interface frame settled before it is drawn: covered items go, world labels move
// clear of the interface, of the window's edges and of each other, or go when they cannot.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/UiFrame.h"

namespace window_test {
namespace {

using engine::Color;
using engine::backend::PixelRect;
using engine::backend::Settle;
using engine::backend::UiFrame;
using engine::backend::UiItem;

// Gap kept between a moved label and the window's edges. With the 540 by 960 frame used here, a
// settled label lies within x 8 to 532 and its bottom edge goes no lower than 952.
constexpr float kMargin = 8;

// Gives a plain item, with rect as corners x0, y0, x1, y1 rather than a width and height. A text
// item shows its own path, so its text is not empty.
UiItem Item(UiItem::Kind kind, PixelRect r, const std::string& path, bool world = false,
            float alpha = 1) {
  UiItem item;
  item.kind = kind;
  item.rect = r;
  item.path = path;
  item.world = world;
  item.color = {1, 1, 1, alpha};
  if (kind == UiItem::Kind::Text) item.text = path;
  return item;
}

// World text whose depth orders labels against each other: the smaller depth is the nearer object
// and has first claim on its place.
UiItem Label(PixelRect r, const std::string& path, float depth = 10) {
  UiItem item = Item(UiItem::Kind::Text, r, path, true);
  item.depth = depth;
  return item;
}

// Returns the first item with this path, so paths must be unique within a test's frame. The
// pointer leads into f.items: look items up after Settle, and again after any change to the list.
const UiItem* Find(const UiFrame& f, const std::string& path) {
  auto it =
      std::find_if(f.items.begin(), f.items.end(), [&](const UiItem& i) { return i.path == path; });
  return it == f.items.end() ? nullptr : &*it;
}

// The order of items matters: a later item lies over an earlier one, which is how the tests below
// say what covers what.
UiFrame Frame(std::vector<UiItem> items) {
  UiFrame f;
  f.width = 540;
  f.height = 960;
  f.items = std::move(items);
  return f;
}

TEST(UiFrameSettle, ACoverHidesTheLabelAndButtonWhollyUnderItAndNothingElse) {
  // Buy and Cover share one rectangle, so their places in the list alone tell which is on top.
  // Buy/Cost begins at y 765, below the cover's lower edge at 760, and so survives. The cover's
  // alpha of 0.97 is enough to hide what is under it.
  UiFrame f = Frame({Item(UiItem::Kind::Image, {100, 700, 300, 760}, "Buy"),
                     Item(UiItem::Kind::Text, {170, 715, 230, 745}, "Buy/Label"),
                     Item(UiItem::Kind::Text, {170, 765, 230, 790}, "Buy/Cost"),
                     Item(UiItem::Kind::Image, {100, 700, 300, 760}, "Cover", false, 0.97f),
                     Item(UiItem::Kind::Text, {140, 715, 260, 745}, "Cover/Label")});
  Settle(f, kMargin);
  EXPECT_FALSE(Find(f, "Buy"));
  EXPECT_FALSE(Find(f, "Buy/Label")) << "BUY is not drawn under NOT ENOUGH";
  EXPECT_TRUE(Find(f, "Buy/Cost")) << "the price below the button stays";
  EXPECT_TRUE(Find(f, "Cover"));
  EXPECT_TRUE(Find(f, "Cover/Label"));
}

TEST(UiFrameSettle, AFaintShadeOrAnIconHidesNothing) {
  // Both items added after the label enclose it completely, so position alone would let either
  // hide it. The banner fails to because its alpha is only 0.35.
  UiFrame f = Frame({Item(UiItem::Kind::Text, {170, 715, 230, 745}, "Label"),
                     Item(UiItem::Kind::Image, {0, 0, 540, 960}, "Banner", false, 0.35f)});
  UiItem icon = Item(UiItem::Kind::Image, {160, 700, 240, 760}, "Icon");
  // The icon is an opaque image around the label, 160 to 240 against 170 to 230 across. Its sprite
  // sets it apart from the plain cover in the test above.
  icon.sprite = "icon:coin";
  f.items.push_back(icon);
  Settle(f, kMargin);
  EXPECT_TRUE(Find(f, "Label"));
}

TEST(UiFrameSettle, AModalShadeHidesTheWindowAndWorldBelowButNotItsOwnContent) {
  // The pad label, the window and its title stand before the shade in the list and inside its
  // rectangle, so they go although the shade's alpha is only 0.6. The bonus title comes after the
  // shade and stays.
  UiFrame f = Frame({Label({200, 300, 260, 330}, "/Pad/Cost"),
                     Item(UiItem::Kind::Image, {20, 600, 520, 900}, "/UI/GroupUpgrade"),
                     Item(UiItem::Kind::Text, {100, 620, 400, 660}, "/UI/GroupUpgrade/Title"),
                     Item(UiItem::Kind::Shade, {0, 0, 540, 960}, "/UI/Bonus", false, 0.6f),
                     Item(UiItem::Kind::Text, {100, 400, 400, 440}, "/UI/Bonus/Title")});
  Settle(f, kMargin);
  EXPECT_FALSE(Find(f, "/Pad/Cost"));
  EXPECT_FALSE(Find(f, "/UI/GroupUpgrade"));
  EXPECT_FALSE(Find(f, "/UI/GroupUpgrade/Title"));
  EXPECT_TRUE(Find(f, "/UI/Bonus/Title"));
}

struct LabelCase {
  const char* name;
  PixelRect at;
  bool kept;
  // Left empty for a label that goes; the test returns before reading it.
  PixelRect expected;  // where it ends (when kept)
};

class WorldLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(WorldLabel, IsKeptInsideTheWindowAndOffTheCounters) {
  const LabelCase& c = GetParam();
  // The counters across the top, 20..70 pixels down.
  UiFrame f =
      Frame({Label(c.at, "label"), Item(UiItem::Kind::Image, {25, 20, 515, 70}, "/UI/Money")});
  Settle(f, kMargin);
  const UiItem* label = Find(f, "label");
  // Checks presence both ways, so a label that should have gone but stayed fails here too. ASSERT
  // ends the test on a mismatch, before a null label could be read.
  ASSERT_EQ(label != nullptr, c.kept);
  if (!label) return;
  EXPECT_NEAR(label->rect.x0, c.expected.x0, 0.01f);
  EXPECT_NEAR(label->rect.y0, c.expected.y0, 0.01f);
  EXPECT_NEAR(label->rect.x1, c.expected.x1, 0.01f);
  EXPECT_NEAR(label->rect.y1, c.expected.y1, 0.01f);
}

// Moves keep the label's size. From the left, -30 to 70 shifts by 38 to 8 to 108; from the right,
// 580 comes back by 48 to 532; from the bottom, 980 rises by 28 to 952. Under the counters, one
// half line of a 40 pixel label is 20, so its top goes from 50 to 70, where touching the counters'
// edge counts as clear. The label that is too wide measures 800 pixels, while 540 less two margins
// leaves 524.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldLabel,
    ::testing::Values(
        LabelCase{"InTheClearStays", {200, 400, 300, 440}, true, {200, 400, 300, 440}},
        LabelCase{"CutByTheLeftEdgeMovesIn", {-30, 400, 70, 440}, true, {8, 400, 108, 440}},
        LabelCase{"CutByTheRightEdgeMovesIn", {480, 400, 580, 440}, true, {432, 400, 532, 440}},
        LabelCase{"CutByTheBottomMovesUp", {200, 940, 300, 980}, true, {200, 912, 300, 952}},
        // Under the counters' lower edge: moved down in half lines until clear of them.
        LabelCase{"UnderTheCountersMovesDown", {200, 50, 300, 90}, true, {200, 70, 300, 110}},
        LabelCase{"ItsObjectOffScreenGoes", {-200, 400, -100, 440}, false, {}},
        LabelCase{"TooWideToFitGoes", {-100, 400, 700, 440}, false, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(UiFrameSettle, OverlappingWorldLabelsAreSeparatedNearestFirst) {
  // The labels overlap from 210 to 300 across and 410 to 440 down. The far one is listed first, so
  // a pass that went by list order instead of depth would keep the wrong one in place.
  UiFrame f =
      Frame({Label({200, 400, 300, 440}, "far", 30), Label({210, 410, 310, 450}, "near", 10)});
  Settle(f, kMargin);
  const UiItem *near = Find(f, "near"), *far = Find(f, "far");
  ASSERT_TRUE(near && far);
  EXPECT_FLOAT_EQ(near->rect.y0, 410) << "the nearer object keeps its place";
  EXPECT_FALSE(engine::backend::Overlap(near->rect, far->rect));
}

TEST(UiFrameSettle, ALabelWithNoRoomNearItsObjectGoes) {
  // A column of windows around the label leaves no free place within two lines of it.
  UiFrame f = Frame({Label({200, 400, 300, 440}, "label"),
                     Item(UiItem::Kind::Image, {0, 300, 540, 560}, "/UI/Window", false, 0.5f)});
  Settle(f, kMargin);
  EXPECT_FALSE(Find(f, "label"));
  EXPECT_TRUE(Find(f, "/UI/Window"));
}

}  // namespace
}  // namespace window_test
