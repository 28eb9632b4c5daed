/*
 * Builds the in-game display in code. BuildHud first adds the components to the canvas, then
 * passes each one to a builder that creates its scene objects and stores references to them in the
 * component's fields. After that the components drive what is shown, and the code here runs only
 * when a button or slider calls one of its listeners. Those listeners hold an engine::Ref and test
 * it before each call, so a click that arrives after its component is gone does nothing. Some
 * parts start switched off, and the edge controls are also handed to the camera when there is one.
 */
#include "game/scenes/Hud.h"

#include "engine/AnimationCurve.h"
#include "engine/ui/ClosablePanel.h"
#include "engine/ui/Slider.h"
#include "game/bridges/Twitter.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/PauseMenuPanel.h"
#include "game/scenes/SpeedStrip.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/CandidatePanel.h"
#include "game/ui/FloatingLabelLayout.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GameUIController.h"
#include "game/ui/HudDisplay.h"
#include "game/ui/RequestList.h"
#include "game/ui/StandingOrderControls.h"
#include "game/utils/ui/AnchoredPositionTweener.h"
#include "game/utils/ui/ColorAlfaTweener.h"
#include "game/utils/ui/RotationTweener.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;
using namespace ui;

// Shared by the money bar, the candidate's motivation bar and both sliders, so a change here shows
// in all of them.
constexpr engine::Color kBarTrack{0.23f, 0.22f, 0.29f, 0.35f};
// Used both to place the daily cost and as the start of its tween, so the notice does not jump
// when it begins to move.
constexpr Vec2 kTaxAt{-70, -152};

// A notice that floats from `from` to `to` while fading out, then switches itself off.
Utils::UI::Tweener& FloatAway(SceneObject& notice, Vec2 from, Vec2 to, float seconds) {
  // Callers pass as `from` the same position they gave the element; with a different one the
  // notice would jump on its first frame.
  auto& move = notice.AddComponent<Utils::UI::AnchoredPositionTweener>();
  move.playOnStart = true;
  // Only the move switches the notice off. The fade below runs for the same number of seconds, so
  // it is not cut short and no invisible notice is left active.
  move.disableOnFinished = true;
  move.duration = seconds;
  // Steep at the start and flat at the end: the notice leaves quickly and settles into its last
  // position.
  move.tweenerCurve = engine::AnimationCurve({{0, 0, 2.2f, 2.2f}, {1, 1, 0, 0}});
  move.initialPosition = {from.x, from.y, 0};
  move.finalPosition = {to.x, to.y, 0};
  auto& fade = notice.AddComponent<Utils::UI::ColorAlfaTweener>();
  fade.playOnStart = true;
  fade.duration = seconds;
  // The curve stays at 0 until 0.6 of the time, so the notice keeps full alpha first and fades
  // only in the last 40%. With 2.4 seconds it is opaque for 1.44 and fades over the remaining
  // 0.96.
  fade.tweenerCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.6f, 0, 0, 0}, {1, 1, 0, 0}});
  fade.initialAlpha = 1.0f;
  fade.finalAlpha = 0.0f;
  // The move is returned because it decides when the notice ends. Callers that need to control the
  // notice keep it; the others keep the notice's object instead.
  return move;
}

// Stacks the money card, the two-sided bar, the shortfall row and one shared place for the
// expansion and debt rows down the top left corner, centred on x 190.
void BuildMoney(SceneObject& canvas, HudDisplay& hud) {
  SceneObject& card = Element(canvas, "money", {0, 1}, {190, -58}, {340, 84});
  AddImage(card, palette::kPanel, "panel");
  AddImage(Element(card, "coin", {0, 0.5f}, {46, 0}, {52, 52}), palette::kSun, "coin");
  engine::Text& money =
      AddText(Element(card, "Text", {0, 0.5f}, {200, 0}, {250, 64}), "$ 0", 40, palette::kInk, TextAnchor::MiddleLeft);
  money.bold = true;
  hud.moneyLabelText = money;

  // Two-sided bar: the left half counts down to losing, the right half up to the next level.
  SceneObject& bar = Element(canvas, "progress", {0, 1}, {190, -124}, {280, 30});
  AddImage(bar, kBarTrack, "bar");
  SceneObject& fill = Stretched(bar, "fill", 4);
  engine::Image& fillImage = AddImage(fill, palette::kSun, "bar");
  // The fill is cut horizontally and starts at half, which puts its edge under the white mark in
  // the middle: neither losing nor growing.
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.fillAmount = 0.5f;
  hud.moneyProgressBarImage = fillImage;
  AddImage(Element(bar, "middle", {0.5f, 0.5f}, {0, 0}, {4, 36}), palette::kWhite, "bar");
  // The two end icons stand outside the bar. Each centre is 24 from the bar's end and each icon is
  // 34 wide, which leaves a gap of 24 - 17 = 7.
  AddImage(Element(bar, "lose", {0, 0.5f}, {-24, 0}, {34, 34}), palette::kCoral, "face_angry");
  AddImage(Element(bar, "grow", {1, 0.5f}, {24, 0}, {34, 34}), palette::kGreen, "star");

  SceneObject& shortfall = Element(canvas, "short", {0, 1}, {190, -168}, {340, 44});
  AddImage(shortfall, engine::Color{1, 1, 1, 0.8f}, "panel");
  AddKeyedText(Element(shortfall, "label", {0, 0.5f}, {90, 0}, {160, 40}), "short", 24, palette::kInkSoft,
               TextAnchor::MiddleLeft);
  hud.shortMoney = AddText(Element(shortfall, "Text", {1, 0.5f}, {-86, 0}, {160, 40}), "0 \uFF04", 26, palette::kTeal,
                           TextAnchor::MiddleRight);

  SceneObject& expand = Element(canvas, "expand", {0, 1}, {190, -222}, {340, 48});
  AddImage(expand, palette::kTeal, "panel");
  AddKeyedText(Element(expand, "label", {0, 0.5f}, {110, 0}, {200, 44}), "expanding", 24, palette::kWhite,
               TextAnchor::MiddleLeft);
  engine::Text& cost = AddText(Element(expand, "Text", {1, 0.5f}, {-70, 0}, {130, 44}), "-0 $", 26, palette::kWhite,
                               TextAnchor::MiddleRight);
  cost.bold = true;
  hud.expandText = cost;
  // Rises 40 units in 2.4 seconds. The display keeps the tweener, not the object, as its handle on
  // this notice.
  hud.expandTweener = FloatAway(expand, {190, -222}, {190, -262}, 2.4f);

  // While in debt, how many days of the most allowed have begun in debt (an expansion, which
  // shares the place, never comes while in debt).
  SceneObject& debt = Element(canvas, "debt", {0, 1}, {190, -222}, {340, 44});
  AddImage(debt, palette::kCoral, "panel");
  AddKeyedText(Element(debt, "label", {0, 0.5f}, {110, 0}, {200, 40}), "debt", 24, palette::kWhite,
               TextAnchor::MiddleLeft);
  engine::Text& debtDays = AddText(Element(debt, "Text", {1, 0.5f}, {-70, 0}, {130, 40}), "0 / 0", 26, palette::kWhite,
                                   TextAnchor::MiddleRight);
  debtDays.bold = true;
  hud.debtPanel = debt;
  hud.debtDaysText = debtDays;
  // Starts hidden, since it lies on the same spot as the expansion notice and the two would
  // overlap.
  debt.SetActive(false);
}

// The calendar card stays in place, while a second sheet with its own text lies exactly over it
// and is the one that flies off. The two day texts are separate fields, so the sheet can carry a
// different number from the card.
void BuildDays(SceneObject& canvas, HudDisplay& hud) {
  SceneObject& card = Element(canvas, "days", {1, 1}, {-110, -72}, {170, 112});
  AddImage(card, palette::kWhite, "calendar");
  engine::Text& days = AddText(Element(card, "Text", {0.5f, 0.5f}, {0, 2}, {150, 56}), "0", 46, palette::kInk);
  days.bold = true;
  hud.daysPassedLabelText = days;
  // Above the fold the sheet's picture draws at its foot.
  AddKeyedText(Element(card, "label", {0.5f, 0}, {0, 28}, {150, 26}), "days", 22, palette::kInkSoft);

  // The sheet of the day that has just ended is torn off and flies out past the window's
  // corner, away from the day's cost under the calendar.
  SceneObject& sheet = Element(canvas, "fallingSheet", {1, 1}, {-110, -72}, {150, 96});
  AddImage(sheet, palette::kWhite, "calendar");
  hud.daysPassedFallingSheetText = AddText(Stretched(sheet, "Text", 16), "0", 40, palette::kInkSoft);
  // Starts on the card and ends with its centre 130 right of the window's corner. The 150 by 96
  // sheet reaches at most about 89 from its centre when turned, so it is wholly outside by the
  // end.
  FloatAway(sheet, {-110, -72}, {130, 20}, 1.2f);
  auto& spin = sheet.AddComponent<Utils::UI::RotationTweener>();
  spin.playOnStart = true;
  // Must match the 1.2 seconds of the flight above: the move switches the sheet off when it ends,
  // and a longer spin would be cut short.
  spin.duration = 1.2f;
  spin.tweenerCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  spin.initialRotation = 0.0f;
  spin.finalRotation = -35.0f;
  // Off from the start, or its playOnStart tweeners would tear off a sheet before a day has ended.
  sheet.SetActive(false);
  // The whole object is stored because move, fade and spin all sit on it and have to run together.
  hud.daysPassedFallingAnimationObject = sheet;

  // The day's cost: in the corner between the speed strip, the calendar and the request list.
  SceneObject& tax = Element(canvas, "dailyTax", {1, 1}, {kTaxAt.x, kTaxAt.y}, {100, 40});
  engine::Text& taxText = AddText(tax, "-0 $", 28, palette::kCoral);
  taxText.bold = true;
  taxText.outline = palette::kWhite;
  hud.dailyTaxText = taxText;
  // Sinks 18 units, from -152 to -170, where the money notices rise: the calendar is above it.
  hud.dailyTaxTweener = FloatAway(tax, kTaxAt, {kTaxAt.x, kTaxAt.y - 18}, 1.6f);
}

void BuildCandidate(SceneObject& canvas, CandidatePanel& hud) {
  // The element is placed by its centre, hence half the height on top of kBottom to put the lower
  // edge at kBottom.
  SceneObject& panel = Element(canvas, "cv", {0.5f, 0}, {0, CandidatePanel::kBottom + CandidatePanel::kHeight / 2},
                               {CandidatePanel::kWidth, CandidatePanel::kHeight});
  AddImage(panel, palette::kPanel, "panel", true);
  hud.cvGameObject = panel;
  engine::Text& name =
      AddText(Element(panel, "name", {0, 1}, {180, -34}, {330, 48}), "CV:", 30, palette::kInk, TextAnchor::MiddleLeft);
  name.bold = true;
  hud.cvNameText = name;
  AddImage(Element(panel, "face", {0, 0.5f}, {40, -6}, {44, 44}), palette::kGreen, "face_happy");
  SceneObject& track = Element(panel, "motivation", {0, 0.5f}, {190, -6}, {270, 26});
  AddImage(track, kBarTrack, "bar");
  engine::Image& bar = AddImage(Stretched(track, "fill", 3), palette::kWhite, "bar_green");
  bar.fillMethod = engine::FillMethod::Horizontal;
  hud.cvMotivationBarImage = bar;
  engine::Text& cost =
      AddText(Element(panel, "cost", {0, 0}, {95, 36}, {150, 44}), "$ 0", 30, palette::kTeal, TextAnchor::MiddleLeft);
  hud.cvMoneyText = cost;
  SceneObject& tooDear = Element(panel, "cantAfford", {0, 0}, {215, 36}, {170, 40});
  AddKeyedText(tooDear, "cantAfford", 22, palette::kCoral, TextAnchor::MiddleLeft).bold = true;
  // Hidden to agree with the teal the cost text starts in; the note belongs with the coral state.
  tooDear.SetActive(false);
  // The mark ties the cost text to its note and holds both colours. Its `color` has to equal the
  // one the text was created with, or the cost would change shade at the first update.
  hud.costMark.amount = cost;
  hud.costMark.note = tooDear;
  hud.costMark.color = palette::kTeal;
  hud.costMark.shortColor = palette::kCoral;

  hud.cvAcceptButton = AddButton(Element(panel, "accept", {1, 0.5f}, {-120, 0}, {84, 84}), palette::kGreen, "", 0);
  // The lookup goes by the name given one line up and its result is dereferenced unchecked, so
  // rename both together.
  AddImage(Element(*panel.Find("accept"), "icon", {0.5f, 0.5f}, {0, 0}, {48, 48}), palette::kWhite, "check");
  hud.cvRejectButton = AddButton(Element(panel, "reject", {1, 0.5f}, {-40, 0}, {64, 64}), palette::kCoral, "", 0);
  AddImage(Element(*panel.Find("reject"), "icon", {0.5f, 0.5f}, {0, 0}, {36, 36}), palette::kWhite, "cross");

  // A child of the canvas, not of the panel, so it can go on floating after the candidate's panel
  // has been switched off.
  SceneObject& notice = Element(canvas, "cvCost", {0.5f, 0}, {0, 230}, {200, 50});
  engine::Text& noticeText = AddText(notice, "-0$", 32, palette::kCoral);
  noticeText.bold = true;
  hud.cvMoneyBalanceText = noticeText;
  FloatAway(notice, {0, 230}, {0, 300}, 1.6f);
  hud.cvMoneyBalanceObject = notice;
}

void BuildGameOver(SceneObject& canvas, GameOverPanel& hud) {
  SceneObject& panel = Stretched(canvas, "gameOver");
  // Square corners, so that the dim cover reaches into the corners of the window.
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {640, 440});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -64}, {560, 80}), "gameover", 56, palette::kCoral).bold = true;
  // A run only ends one way; the player is told which.
  AddKeyedText(Element(card, "reason", {0.5f, 0.5f}, {0, 100}, {560, 40}), "lostDebt", 26, palette::kInkSoft);
  AddKeyedText(Element(card, "reached", {0.5f, 0.5f}, {-150, 40}, {200, 60}), "reached", 30, palette::kInkSoft,
               TextAnchor::MiddleRight);
  // Number and words form one line at the same height: "reached" is aligned right and "days" left,
  // so both lean towards the number whatever their length in the language shown.
  engine::Text& days = AddText(Element(card, "Text", {0.5f, 0.5f}, {0, 40}, {120, 70}), "0", 56, palette::kInk);
  days.bold = true;
  hud.GameOverText = days;
  AddKeyedText(Element(card, "days", {0.5f, 0.5f}, {140, 40}, {180, 60}), "days", 30, palette::kInkSoft,
               TextAnchor::MiddleLeft);

  // These two buttons are only stored, with no listener attached here; the share button below gets
  // its listener on the spot and is not stored.
  hud.gameOverPlayAgainButton =
      AddButton(Element(card, "playAgain", {0.5f, 0}, {-130, 120}, {230, 80}), palette::kTeal, "playagain", 30);
  hud.gameOverMenuButton =
      AddButton(Element(card, "menu", {0.5f, 0}, {130, 120}, {230, 80}), palette::kSun, "menu", 30);
  SceneObject& share = Element(card, "share", {0.5f, 0}, {0, 42}, {200, 56});
  engine::Ref<GameOverPanel> owner(hud);
  AddButton(share, engine::Color::Hex(0x4A9BE0), "", 0).AddListener([owner] {
    if (owner) owner->OnGameOverTweetButtonClick();
  });
  // AddButton makes a "Text" child even for an empty key. The caption is plain text, not a
  // language key, because the name is the same in every language.
  AddText(*share.Find("Text"), "Twitter", 26, palette::kWhite).bold = true;
  hud.gameOverObject = panel;
}

// A rounded button with an icon and a keyed caption under it.
engine::Button& IconButton(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, engine::Color color,
                           const char* sprite, const char* key) {
  SceneObject& o = Element(parent, name, anchor, at, size);
  engine::Button& button = AddButton(o, color, "", 0);
  // With a caption the icon moves up 20 to make room. On a button 96 high it covers 52 to 84 from
  // the bottom and the caption 4 to 52, so they just meet; a lower button would make them overlap.
  // Without a key the icon is centred.
  AddImage(Element(o, "icon", {0.5f, 0.5f}, {0, key != nullptr ? 20.0f : 0.0f}, {32, 32}), palette::kWhite, sprite);
  // Two lines fit under the icon ("Work / intensity") at a size that reads.
  if (key != nullptr)
    AddKeyedText(Element(o, "caption", {0.5f, 0}, {0, 28}, {size.x - 10, 48}), key, 19, palette::kWhite).bold = true;
  return button;
}

// Wraps an action in the check that its component still exists, so the action can take a plain
// reference. Both the reference and the action are copied into the listener, which outlives the
// builder's locals.
template <class T, class F>
void Bind(engine::Button& button, const engine::Ref<T>& hud, F action) {
  button.AddListener([hud, action] {
    if (hud) action(*hud.Get());
  });
}

// Returns the slider without a listener; the caller attaches one and stores the slider. The fill
// starts empty.
engine::Slider& AddSlider(SceneObject& parent, Vec2 at, engine::Color color) {
  SceneObject& o = Element(parent, "slider", {0.5f, 0}, at, {220, 36});
  AddImage(o, kBarTrack, "bar");
  auto& slider = o.AddComponent<engine::Slider>();
  engine::Image& fill = AddImage(Stretched(o, "fill", 4), color, "bar");
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  return slider;
}

// Each of the three groups gets two objects in one place: the controls, and an unlock button that
// opens the instructions. Both start switched off and are stored in the group's entry. The request
// list is built here too, as the fourth edge control. `camera` may be null, and then only the
// hand-over at the end is skipped.
void BuildControls(SceneObject& canvas, StandingOrderControls& hud, CameraManager* camera) {
  const engine::Ref<StandingOrderControls> self(hud);

  // Work intensity: three levels across the top, behind their unlock button.
  SceneObject& top = Element(canvas, "topGameobject", {0.5f, 1}, {0, -58}, {430, 96});
  AddImage(top, palette::kPanel, "panel", true);
  AddKeyedText(Element(top, "title", {0, 0.5f}, {62, 0}, {110, 84}), "intensity", 22, palette::kInk);
  const char* levelKeys[] = {"low", "normal", "high"};
  const engine::Color levelColors[] = {palette::kGreen, palette::kSun, palette::kCoral};
  // Level buttons are 80 wide at steps of 88: centres at 170, 258 and 346, with gaps of 8. The
  // last one ends at 386, inside the card's 430.
  for (int i = 0; i < 3; ++i) {
    SceneObject& level =
        Element(top, std::string("level") + std::to_string(i + 1), {0, 0.5f}, {170.0f + 88.0f * i, 0}, {80, 80});
    engine::Button& button = AddButton(level, levelColors[i], levelKeys[i], 22);
    SceneObject& mark = Element(level, "mark", {1, 1}, {-8, -8}, {30, 30});
    AddImage(mark, palette::kWhite, "check");
    mark.SetActive(false);
    // Levels count from 1 while the loop counts from 0. `i` is captured by value, as a reference
    // would dangle once the loop is over.
    Bind(button, self, [i](StandingOrderControls& h) { h.changeWorkLevel(i + 1); });
    // Appended in order, so entry 0 is level 1. A second build on the same component would add
    // three more.
    hud.levels.emplace_back(level);
  }
  top.SetActive(false);
  hud.group(ControlGroup::Intensity).controls = top;

  // Automatic raises: a slider for the largest raise granted without asking.
  SceneObject& bottom = Element(canvas, "bottomGameobject", {0, 0}, {150, 84}, {260, 130});
  AddImage(bottom, palette::kPanel, "panel", true);
  AddKeyedText(Element(bottom, "title", {0.5f, 1}, {-30, -28}, {180, 48}), "approve", 22, palette::kInk);
  hud.riseMoney = AddText(Element(bottom, "value", {1, 1}, {-40, -28}, {70, 44}), "0", 28, palette::kSun);
  engine::Slider& riseSlider = AddSlider(bottom, {0, 34}, palette::kSun);
  // Written out because Bind takes a Button and an action without a value, while a slider passes
  // its new value on.
  riseSlider.AddListener([self](float v) {
    if (self) self->changeYellowSlider(v);
  });
  hud.riseSlider = riseSlider;
  bottom.SetActive(false);
  hud.group(ControlGroup::Raises).controls = bottom;

  // Automatic hiring: a slider for the highest cost hired without asking.
  SceneObject& left = Element(canvas, "leftGameobject", {0, 0.5f}, {150, 40}, {260, 130});
  AddImage(left, palette::kPanel, "panel", true);
  AddKeyedText(Element(left, "title", {0.5f, 1}, {-30, -28}, {180, 48}), "hire", 22, palette::kInk);
  hud.recruitMoney = AddText(Element(left, "value", {1, 1}, {-40, -28}, {70, 44}), "0", 28, palette::kCoral);
  engine::Slider& recruitSlider = AddSlider(left, {0, 34}, palette::kCoral);
  recruitSlider.AddListener([self](float v) {
    if (self) self->changeRedSlider(v);
  });
  hud.recruitSlider = recruitSlider;
  left.SetActive(false);
  hud.group(ControlGroup::Hiring).controls = left;

  // The unlock buttons stand where their groups will be; they come on at office size 5.
  engine::Button& topUnlock =
      IconButton(canvas, "topButton", {0.5f, 1}, {0, -58}, {150, 96}, palette::kTeal, "lock", "intensity");
  // The click grants nothing yet: it opens the instructions for this group, which hold the button
  // to unlock it.
  Bind(topUnlock, self, [](StandingOrderControls& h) { h.showInstructions(ControlGroup::Intensity); });
  engine::Button& bottomUnlock =
      IconButton(canvas, "bottomButton", {0, 0}, {100, 84}, {150, 96}, palette::kSun, "lock", "approve");
  Bind(bottomUnlock, self, [](StandingOrderControls& h) { h.showInstructions(ControlGroup::Raises); });
  engine::Button& leftUnlock =
      IconButton(canvas, "leftButton", {0, 0.5f}, {100, 40}, {150, 96}, palette::kCoral, "lock", "hire");
  Bind(leftUnlock, self, [](StandingOrderControls& h) { h.showInstructions(ControlGroup::Hiring); });
  hud.group(ControlGroup::Intensity).unlock = topUnlock.gameObject();
  hud.group(ControlGroup::Raises).unlock = bottomUnlock.gameObject();
  hud.group(ControlGroup::Hiring).unlock = leftUnlock.gameObject();

  // The request list: shown while some kind of request still needs the player. It hangs from
  // below the calendar and is as tall as the rows it shows.
  SceneObject& right = Element(canvas, "right", {1, 1}, {-150, -RequestList::kTop}, {270, 2 * RequestList::kPadding});
  auto& frame = *right.GetComponent<engine::RectTransform>();
  // With the pivot on the top edge, a change of height moves only the lower edge. With a centred
  // pivot, a growing list would also push up into the calendar. It also makes the position above
  // mean the top edge.
  frame.pivot = {0.5f, 1.0f};
  engine::Image& backdrop = AddImage(right, engine::Color{1, 1, 1, 0.35f}, "panel");
  hud.right = right;
  SceneObject& list = Element(right, "showUnified", {0.5f, 1}, {0, -RequestList::kPadding}, {250, 10});
  hud.showUnified = list;
  Element(right, "hideUnified", {0.5f, 1}, {0, -RequestList::kPadding}, {250, 10}).SetActive(false);
  auto& rows = right.AddComponent<RequestList>();
  rows.list = list;
  rows.frame = frame;
  rows.backdrop = backdrop;
  engine::Ref<RequestList> scroller(rows);
  // The return type has to be spelled out: without it the lambda would deduce a plain Button and
  // return a copy. Capturing `right` by reference is fine, as the lambda is used only inside this
  // function.
  const auto arrow = [&right](const char* name, Vec2 anchor, float y, const char* sprite) -> engine::Button& {
    SceneObject& o = Element(right, name, anchor, {0, y}, {230, 40});
    engine::Button& button = AddButton(o, palette::kInkSoft, "", 0);
    AddImage(Element(o, "icon", {0, 0.5f}, {26, 0}, {26, 26}), palette::kWhite, sprite);
    AddText(*o.Find("Text"), "", 22, palette::kWhite).bold = true;
    o.SetActive(false);
    return button;
  };
  // The arrow is 40 high, so its centre lies 20 below the padding and its top edge is level with
  // the first row.
  engine::Button& up = arrow("moreAbove", {0.5f, 1}, -RequestList::kPadding - 20, "arrow_up");
  up.AddListener([scroller] {
    if (scroller) scroller->ScrollUp();
  });
  // Anchored to the frame's bottom edge, so it moves along when the list changes height.
  engine::Button& down = arrow("moreBelow", {0.5f, 0}, RequestList::kPadding + 20, "arrow_down");
  down.AddListener([scroller] {
    if (scroller) scroller->ScrollDown();
  });
  rows.moreAbove = up.gameObject();
  rows.moreBelow = down.gameObject();
  // The arrow was already switched off when it was made; this lookup relies on Find reaching the
  // children of an inactive object.
  rows.moreAboveText = up.gameObject().Find("Text")->GetComponent<engine::Text>();
  rows.moreBelowText = down.gameObject().Find("Text")->GetComponent<engine::Text>();

  // Hides the edge objects themselves. The controls of the three groups were hidden one by one
  // above, so at the start none of the edges shows anything.
  for (SceneObject* edge : {&topUnlock.gameObject(), &bottomUnlock.gameObject(), &leftUnlock.gameObject(), &right})
    edge->SetActive(false);
  if (camera != nullptr) {
    camera->topButton = topUnlock.gameObject();
    camera->bottomButton = bottomUnlock.gameObject();
    camera->leftButton = leftUnlock.gameObject();
    camera->right = right;
  }
}

void BuildPause(SceneObject& canvas, HudDisplay& hud) {
  // No caption key, so the icon sits in the centre. The button ends 200 from the right edge and
  // the calendar begins at 195, which leaves 5 between them.
  engine::Button& pause =
      IconButton(canvas, "pause", {1, 1}, {-236, -60}, {72, 72}, palette::kInkSoft, "pause", nullptr);
  Bind(pause, engine::Ref<HudDisplay>(hud), [](HudDisplay& h) { h.pauseButton(); });
}

// One panel serves all three groups, with a page for each; every page starts hidden, and so does
// the panel.
void BuildInstructions(SceneObject& canvas, StandingOrderControls& hud) {
  const engine::Ref<StandingOrderControls> self(hud);
  SceneObject& panel = Stretched(canvas, "instructions");
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  SceneObject& bg = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {760, 480});
  AddImage(bg, palette::kPanel, "panel", true);
  SceneObject& title = Element(bg, "title", {0.5f, 1}, {0, -56}, {600, 80});
  AddKeyedText(Stretched(title, "Text"), "intensity", 38, palette::kInk).bold = true;

  // Page 1: what each intensity does with holiday requests.
  SceneObject& page1 = Element(bg, "instructions1", {0.5f, 0.5f}, {0, 20}, {680, 220});
  // The same keys and colours as the level buttons in BuildControls. Change both places together,
  // or the explanation will not match the buttons.
  const char* levelKeys[] = {"low", "normal", "high"};
  const engine::Color levelColors[] = {palette::kGreen, palette::kSun, palette::kCoral};
  for (int i = 0; i < 3; ++i) {
    SceneObject& row =
        Element(page1, std::string("row") + std::to_string(i + 1), {0.5f, 1}, {0, -36.0f - 72.0f * i}, {660, 64});
    SceneObject& chip = Element(row, "level", {0, 0.5f}, {50, 0}, {90, 56});
    AddImage(chip, levelColors[i], "button");
    AddKeyedText(Stretched(chip, "Text", 4), levelKeys[i], 22, palette::kWhite);
    AddKeyedText(Element(row, "Text", {0, 0.5f}, {380, 0}, {540, 60}),
                 std::string("instructions") + std::to_string(i + 1), 24, palette::kInk, TextAnchor::MiddleLeft);
  }
  page1.SetActive(false);
  // Pages 2 and 3: the sliders, and how to switch them off again.
  for (int page = 2; page <= 3; ++page) {
    // Object names count pages, language keys count texts. Page 1 uses the keys instructions1 to
    // instructions3 for its rows, so pages 2 and 3 take instructions4 and instructions5, hence
    // page + 2.
    SceneObject& p = Element(bg, "instructions" + std::to_string(page), {0.5f, 0.5f}, {0, 20}, {680, 220});
    AddKeyedText(Element(p, "Text", {0.5f, 1}, {0, -70}, {640, 130}), "instructions" + std::to_string(page + 2), 24,
                 palette::kInk);
    // How to switch the order off again: a plain note, as the panel itself cancels nothing.
    SceneObject& cancel = Element(p, "cancel", {0.5f, 0}, {0, 30}, {640, 44});
    AddKeyedText(cancel, "sliderOff", 22, palette::kInkSoft);
    p.SetActive(false);
  }

  SceneObject& play = Element(bg, "playVideo", {0.5f, 0}, {-110, 64}, {220, 80});
  // The button says what it does on the desktop: it unlocks the group.
  AddButton(play, palette::kTeal, "unlock", 30);
  SceneObject& close = Element(bg, "close", {0.5f, 0}, {130, 64}, {180, 80});
  engine::Button& closeButton = AddButton(close, palette::kCoral, "", 0);
  AddImage(Element(close, "icon", {0.5f, 0.5f}, {0, 0}, {36, 36}), palette::kWhite, "cross");
  Bind(closeButton, self, [](StandingOrderControls& h) { h.closeInstructions(); });
  panel.AddComponent<engine::ClosablePanel>().closeButton = closeButton;
  panel.SetActive(false);
  // Only the panel is stored. The title, the pages and the unlock button have no field of their
  // own here, so their names are the way to reach them from the panel.
  hud.instructions = panel;
}

}  // namespace

// All components are added before any builder runs, because the builders write into their fields.
// The references taken here are used after further components have been added, so AddComponent
// must not move existing ones.
GameUIController& BuildHud(SceneObject& canvas, CameraManager* camera) {
  auto& hud = canvas.AddComponent<GameUIController>();
  // The parts start in this order, so each hears the managers' events where the HUD always has.
  auto& display = canvas.AddComponent<HudDisplay>();
  auto& candidate = canvas.AddComponent<CandidatePanel>();
  auto& gameOver = canvas.AddComponent<GameOverPanel>();
  auto& orders = canvas.AddComponent<StandingOrderControls>();
  hud.display = display;
  hud.candidatePanel = candidate;
  hud.gameOverPanel = gameOver;
  hud.standingOrders = orders;
  // The standing orders need the candidate panel as well, so they get a direct link besides the
  // controller's.
  orders.candidatePanel = candidate;
  canvas.AddComponent<Twitter>();
  canvas.AddComponent<FloatingLabelLayout>();
  BuildMoney(canvas, display);
  BuildDays(canvas, display);
  BuildCandidate(canvas, candidate);
  BuildControls(canvas, orders, camera);
  BuildPause(canvas, display);
  BuildSpeedStrip(canvas);
  // The covers that stretch over the whole canvas are built after the cards and edge controls they
  // lie over; keep new controls above this point.
  BuildInstructions(canvas, orders);
  BuildGameOver(canvas, gameOver);
  BuildPauseMenu(canvas);
  return hud;
}

}  // namespace cubiklo
