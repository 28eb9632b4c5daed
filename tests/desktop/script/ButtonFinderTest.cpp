/*
 * Builds small scenes by hand and checks which button ButtonFinder picks for a label or a path,
 * which texts count as a button's labels, and where in the window its centre lies. The cases fix
 * an order of preference: screen canvases before world ones, then the higher sorting order, then
 * what is drawn later within one canvas. They fill the fixture's own world through MakeCanvas and
 * MakeButton and mostly ask through Found, which turns the answer into a path. The last case loads
 * the real main menu instead and follows the play button's label through the language changes.
 */
#include <gtest/gtest.h>

#include "desktop/script/ButtonFinder.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

using engine::Button;
using engine::SceneObject;

// Canvases and buttons built by hand, so each case sets up exactly the order it is about.
class ButtonFinderTest : public ::testing::Test {
 protected:
  // Each canvas becomes a root object of the active scene, so the order of the calls is the scene
  // order that the sorting cases play against. The scene keeps the object; callers only hold a
  // reference.
  SceneObject& MakeCanvas(const std::string& name, int order,
                          engine::RenderMode mode = engine::RenderMode::ScreenSpace) {
    SceneObject& root = world.activeScene()->CreateObject(name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    canvas.renderMode = mode;
    root.AddComponent<engine::RectTransform>().Stretch();
    return root;
  }
  // A button with its label on a child, as the game's builders make them.
  Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label) {
    // The button sits on this object and its text one level below, so a path such as "Canvas/play"
    // names the button while "Canvas/play/Text" names only its label.
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>();
    Button& button = object.AddComponent<Button>();
    SceneObject& text = object.CreateChild("Text");
    text.AddComponent<engine::RectTransform>().Stretch();
    text.AddComponent<engine::Text>().text = label;
    return button;
  }
  // Many cases give several buttons the same label, so the answer is compared by path, which tells
  // them apart and reads well when a comparison fails. A null result becomes "none".
  [[nodiscard]] std::string Found(std::string_view label, bool includeHidden = false) const {
    const Button* button = ButtonFinder::ByLabel(world, label, includeHidden);
    return button != nullptr ? button->gameObject().Path() : "none";
  }

  // GoogleTest makes a new fixture object for each test, so every case starts with a world of its
  // own and no canvas from another one.
  engine::World world;
};

// The canvases are made in the order 0, 10, 5, so the right answer is neither the first nor the
// last one made. Only a comparison of sortingOrder gives High.
TEST_F(ButtonFinderTest, TheHighestCanvasWinsWhateverTheSceneOrder) {
  SceneObject& low = MakeCanvas("Low", 0);
  SceneObject& high = MakeCanvas("High", 10);
  SceneObject& middle = MakeCanvas("Middle", 5);
  MakeButton(low, "ok", "OK");
  MakeButton(middle, "ok", "OK");
  MakeButton(high, "ok", "OK");
  EXPECT_EQ(Found("OK"), "High/ok");
  // Only the root is switched off, yet the button below it must drop out too. The search then
  // falls to order 5, not to 0.
  high.SetActive(false);
  EXPECT_EQ(Found("OK"), "Middle/ok");
}

TEST_F(ButtonFinderTest, InOneCanvasLaterSiblingsAndChildrenAreOnTop) {
  SceneObject& canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas, "first", "OK");
  Button& second = MakeButton(canvas, "second", "OK");
  EXPECT_EQ(Found("OK"), "Canvas/second");
  // A button inside another button's object is drawn over it.
  MakeButton(second.gameObject(), "inner", "OK");
  EXPECT_EQ(Found("OK"), "Canvas/second/inner");
}

// Bubble is made first and has order 100 against Hud's 0, so it would win if orders were compared
// across render modes. The mode has to be compared before the order.
TEST_F(ButtonFinderTest, ScreenCanvasesComeBeforeWorldCanvasesOfAnyOrder) {
  MakeButton(MakeCanvas("Bubble", 100, engine::RenderMode::WorldSpace), "ok", "OK");
  MakeButton(MakeCanvas("Hud", 0), "ok", "OK");
  EXPECT_EQ(Found("OK"), "Hud/ok");
}

// The outermost canvas decides the rank: the button under Nested counts with Outer's 1 and so
// loses to Other's 2.
TEST_F(ButtonFinderTest, ANestedCanvasIsPartOfItsParentsTree) {
  SceneObject& outer = MakeCanvas("Outer", 1);
  SceneObject& nested = outer.CreateChild("Nested");
  nested.AddComponent<engine::Canvas>().sortingOrder = 99;
  MakeButton(nested, "ok", "OK");
  MakeButton(MakeCanvas("Other", 2), "ok", "OK");
  // Were the nested canvas sorted on its own, its 99 would put it first.
  EXPECT_EQ(Found("OK"), "Other/ok");
}

TEST_F(ButtonFinderTest, HiddenButtonsAreSkippedUnlessAskedFor) {
  SceneObject& canvas = MakeCanvas("Canvas", 0);
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*hide)(Button&);
  };
  const Case cases[] = {
      {"inactive", [](Button& b) { b.gameObject().SetActive(false); }},
      {"locked", [](Button& b) { b.interactable = false; }},
      {"disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  // The buttons of earlier rounds stay in the canvas. Each case uses its name as the label as
  // well, so a leftover button cannot answer for the current one.
  for (const Case& c : cases) {
    Button& button = MakeButton(canvas, c.name, c.name);
    c.hide(button);
    EXPECT_FALSE(ButtonFinder::Visible(button)) << c.name;
    EXPECT_EQ(Found(c.name), "none") << c.name;
    // With includeHidden set, the same button is found again, which shows that it was skipped for
    // being hidden and not for a wrong label. The std::string is needed because two C strings
    // cannot be added.
    EXPECT_EQ(Found(c.name, true), std::string("Canvas/") + c.name) << c.name;
  }
  // A visible button under a hidden one with the same label is the one found.
  MakeButton(canvas, "shown", "locked");
  EXPECT_EQ(Found("locked"), "Canvas/shown");
}

TEST_F(ButtonFinderTest, LabelsAreTheShownTextsTrimmed) {
  SceneObject& canvas = MakeCanvas("Canvas", 0);
  Button& button = MakeButton(canvas, "play", "  PLAY\n");
  SceneObject& badge = button.gameObject().CreateChild("badge");
  badge.AddComponent<engine::Text>().text = "NEW";
  SceneObject& tip = button.gameObject().CreateChild("tip");
  tip.AddComponent<engine::Text>().text = "hidden tip";
  // There are two ways for a text not to be shown: here its whole object is inactive, while "off"
  // below keeps an active object and has only the Text component disabled. Neither may count as a
  // label.
  tip.SetActive(false);
  SceneObject& off = button.gameObject().CreateChild("off");
  off.AddComponent<engine::Text>().text = "switched off";
  off.GetComponent<engine::Text>()->SetEnabled(false);

  // PLAY comes first because MakeButton created its text child before the badge was added.
  EXPECT_EQ(ButtonFinder::Labels(button), (std::vector<std::string>{"PLAY", "NEW"}));
  // The label asked for is trimmed as well, so " PLAY " matches, and any one of a button's labels
  // is enough to find it.
  for (const char* label : {"PLAY", " PLAY ", "NEW"}) EXPECT_EQ(Found(label), "Canvas/play") << label;
  // A match needs the whole label in the same case: "PLA" is only a prefix, and "play" is the
  // object's name, which the label search does not look at.
  for (const char* label : {"PLA", "play", "hidden tip", "switched off", ""}) EXPECT_EQ(Found(label), "none") << label;
}

TEST_F(ButtonFinderTest, ByPathNamesWhatIsWrong) {
  SceneObject& canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas, "play", "PLAY");
  struct Case {
    const char* path;
    bool found;
    const char* why;
  };
  const Case cases[] = {{"Canvas/play", true, ""},
                        {"Canvas/nope", false, "no object at Canvas/nope"},
                        {"Canvas/play/Text", false, "Canvas/play/Text is not a button"},
                        {"Canvas", false, "Canvas is not a button"}};
  for (const Case& c : cases) {
    // Made anew for each case, so a reason left over from an earlier path cannot pass for this
    // one. On success it must stay empty.
    std::string why;
    EXPECT_EQ(ButtonFinder::ByPath(world, c.path, why) != nullptr, c.found) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

TEST_F(ButtonFinderTest, ScreenCentreIsInWindowPixelsWithYDown) {
  SceneObject& canvas = MakeCanvas("Canvas", 0);
  Button& button = MakeButton(canvas, "corner", "OK");
  // 100 x 50 units, its bottom-left corner at (100, 100) from the canvas's bottom-left.
  button.gameObject().GetComponent<engine::RectTransform>()->Anchor({0, 0}, {0, 0}).At({150, 125}, {100, 50});
  // The window is twice the canvas in both directions, so the centre (150, 125) becomes (300, 250)
  // in pixels from the bottom-left. Counted from the top, y is 1440 - 250 = 1190.
  canvas.GetComponent<engine::Canvas>()->size = {1280, 720};
  const std::optional<engine::Vec2> centre = ButtonFinder::ScreenCentre(button, {2560, 1440});
  // An ASSERT, because the next lines dereference the optional.
  ASSERT_TRUE(centre);
  EXPECT_FLOAT_EQ(centre->x, 300.0f);
  EXPECT_FLOAT_EQ(centre->y, 1440.0f - 250.0f);

  // A button on a world-space canvas gets no centre at all, so callers have to handle an empty
  // result.
  Button& far = MakeButton(MakeCanvas("Bubble", 0, engine::RenderMode::WorldSpace), "ok", "OK");
  EXPECT_FALSE(ButtonFinder::ScreenCentre(far, {1280, 720}));
}

// The real menu: the play button is found by what it says in each language.
class ButtonFinderMenuTest : public testsupport::GameFixture {
 protected:
  // The current language is a global that outlives the test, so it is put back for whichever test
  // runs next in this process.
  void TearDown() override { languages::currentLanguage = languages::CN; }
};

TEST_F(ButtonFinderMenuTest, ThePlayButtonReadsItsLabelInEachLanguage) {
  StartGame();
  LoadMainMenu();
  for (const int language : {languages::CN, languages::EN, languages::TW}) {
    // The variable is set before the event is raised, so a listener that reads it already sees the
    // new language. TW comes last in the loop, which is why the English label must find nothing
    // afterwards.
    languages::currentLanguage = language;
    languages::changeLanguages.Raise(language);
    const std::string label = languages::getText(language, "play");
    const Button* button = ButtonFinder::ByLabel(*world, label);
    ASSERT_NE(button, nullptr) << label;
    EXPECT_EQ(button->gameObject().Path(), "Canvas/play") << label;
  }
  // What the other languages call it is not on the screen now.
  EXPECT_EQ(ButtonFinder::ByLabel(*world, languages::getText(languages::EN, "play")), nullptr);
}

}  // namespace
}  // namespace cubiklo::desktop
