#include "game/scenes/Hud.h"

#include "engine/AnimationCurve.h"
#include "game/bridges/Twitter.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/GameUIController.h"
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

constexpr engine::Color kBarTrack{0.23f, 0.22f, 0.29f, 0.35f};

// A notice that floats from `from` to `to` while fading out, then switches itself off.
Utils::UI::Tweener& FloatAway(SceneObject& notice, Vec2 from, Vec2 to, float seconds) {
  auto& move = notice.AddComponent<Utils::UI::AnchoredPositionTweener>();
  move.playOnStart = true;
  move.disableOnFinished = true;
  move.duration = seconds;
  move.tweenerCurve = engine::AnimationCurve({{0, 0, 2.2f, 2.2f}, {1, 1, 0, 0}});
  move.initialPosition = {from.x, from.y, 0};
  move.finalPosition = {to.x, to.y, 0};
  auto& fade = notice.AddComponent<Utils::UI::ColorAlfaTweener>();
  fade.playOnStart = true;
  fade.duration = seconds;
  fade.tweenerCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.6f, 0, 0, 0}, {1, 1, 0, 0}});
  fade.initialAlpha = 1.0f;
  fade.finalAlpha = 0.0f;
  return move;
}

void BuildMoney(SceneObject& canvas, GameUIController& hud) {
  SceneObject& card = Element(canvas, "money", {0, 1}, {190, -58}, {340, 84});
  AddImage(card, palette::kPanel, "panel");
  AddImage(Element(card, "coin", {0, 0.5f}, {46, 0}, {52, 52}), palette::kSun, "coin");
  engine::Text& money = AddText(Element(card, "Text", {0, 0.5f}, {200, 0}, {250, 64}), "$ 0", 40, palette::kInk, TextAnchor::MiddleLeft);
  money.bold = true;
  hud.moneyLabelText = money;

  // Two-sided bar: the left half counts down to losing, the right half up to the next level.
  SceneObject& bar = Element(canvas, "progress", {0, 1}, {190, -124}, {340, 30});
  AddImage(bar, kBarTrack, "bar");
  SceneObject& fill = Stretched(bar, "fill", 4);
  engine::Image& fillImage = AddImage(fill, palette::kSun, "bar");
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.fillAmount = 0.5f;
  hud.moneyProgressBarImage = fillImage;
  AddImage(Element(bar, "middle", {0.5f, 0.5f}, {0, 0}, {4, 36}), palette::kWhite, "bar");
  AddImage(Element(bar, "lose", {0, 0.5f}, {-22, 0}, {34, 34}), palette::kCoral, "face_angry");
  AddImage(Element(bar, "grow", {1, 0.5f}, {22, 0}, {34, 34}), palette::kGreen, "star");

  SceneObject& shortfall = Element(canvas, "short", {0, 1}, {190, -168}, {340, 44});
  AddImage(shortfall, engine::Color{1, 1, 1, 0.8f}, "panel");
  AddKeyedText(Element(shortfall, "label", {0, 0.5f}, {90, 0}, {160, 40}), "short", 24, palette::kInkSoft, TextAnchor::MiddleLeft);
  hud.shortMoney = AddText(Element(shortfall, "Text", {1, 0.5f}, {-86, 0}, {160, 40}), "0 \uFF04", 26, palette::kTeal,
                           TextAnchor::MiddleRight);

  SceneObject& expand = Element(canvas, "expand", {0, 1}, {190, -222}, {340, 48});
  AddImage(expand, palette::kTeal, "panel");
  AddKeyedText(Element(expand, "label", {0, 0.5f}, {110, 0}, {200, 44}), "expanding", 24, palette::kWhite, TextAnchor::MiddleLeft);
  engine::Text& cost = AddText(Element(expand, "Text", {1, 0.5f}, {-70, 0}, {130, 44}), "-0 $", 26, palette::kWhite, TextAnchor::MiddleRight);
  cost.bold = true;
  hud.expandText = cost;
  hud.expandTweener = FloatAway(expand, {190, -222}, {190, -262}, 2.4f);
}

void BuildDays(SceneObject& canvas, GameUIController& hud) {
  SceneObject& card = Element(canvas, "days", {1, 1}, {-110, -72}, {170, 112});
  AddImage(card, palette::kWhite, "calendar");
  engine::Text& days = AddText(Element(card, "Text", {0.5f, 0.5f}, {0, -4}, {150, 60}), "0", 46, palette::kInk);
  days.bold = true;
  hud.daysPassedLabelText = days;
  AddKeyedText(Element(card, "label", {0.5f, 0}, {0, 16}, {150, 28}), "days", 22, palette::kInkSoft);

  // The sheet of the day that has just ended falls away.
  SceneObject& sheet = Element(canvas, "fallingSheet", {1, 1}, {-110, -72}, {150, 96});
  AddImage(sheet, palette::kWhite, "calendar");
  hud.daysPassedFallingSheetText = AddText(Stretched(sheet, "Text", 16), "0", 40, palette::kInkSoft);
  FloatAway(sheet, {-110, -72}, {-150, -300}, 1.2f);
  auto& spin = sheet.AddComponent<Utils::UI::RotationTweener>();
  spin.playOnStart = true;
  spin.duration = 1.2f;
  spin.tweenerCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  spin.initialRotation = 0.0f;
  spin.finalRotation = 35.0f;
  sheet.SetActive(false);
  hud.daysPassedFallingAnimationObject = sheet;

  SceneObject& tax = Element(canvas, "dailyTax", {1, 1}, {-110, -152}, {170, 44});
  engine::Text& taxText = AddText(tax, "-0 $", 28, palette::kCoral);
  taxText.bold = true;
  hud.dailyTaxText = taxText;
  hud.dailyTaxTweener = FloatAway(tax, {-110, -152}, {-110, -200}, 1.6f);
}

void BuildCandidate(SceneObject& canvas, GameUIController& hud) {
  SceneObject& panel = Element(canvas, "cv", {0.5f, 0}, {0, 112}, {520, 176});
  AddImage(panel, palette::kPanel, "panel", true);
  hud.cvGameObject = panel;
  engine::Text& name = AddText(Element(panel, "name", {0, 1}, {180, -34}, {330, 48}), "CV:", 30, palette::kInk, TextAnchor::MiddleLeft);
  name.bold = true;
  hud.cvNameText = name;
  AddImage(Element(panel, "face", {0, 0.5f}, {40, -6}, {44, 44}), palette::kGreen, "face_happy");
  SceneObject& track = Element(panel, "motivation", {0, 0.5f}, {190, -6}, {270, 26});
  AddImage(track, kBarTrack, "bar");
  engine::Image& bar = AddImage(Stretched(track, "fill", 3), palette::kWhite, "bar_green");
  bar.fillMethod = engine::FillMethod::Horizontal;
  hud.cvMotivationBarImage = bar;
  hud.cvMoneyText = AddText(Element(panel, "cost", {0, 0}, {130, 36}, {220, 44}), "$ 0", 30, palette::kTeal, TextAnchor::MiddleLeft);

  hud.cvAcceptButton = AddButton(Element(panel, "accept", {1, 0.5f}, {-120, 0}, {84, 84}), palette::kGreen, "", 0);
  AddImage(Element(*panel.Find("accept"), "icon", {0.5f, 0.5f}, {0, 0}, {48, 48}), palette::kWhite, "check");
  hud.cvRejectButton = AddButton(Element(panel, "reject", {1, 0.5f}, {-40, 0}, {64, 64}), palette::kCoral, "", 0);
  AddImage(Element(*panel.Find("reject"), "icon", {0.5f, 0.5f}, {0, 0}, {36, 36}), palette::kWhite, "cross");

  SceneObject& notice = Element(canvas, "cvCost", {0.5f, 0}, {0, 230}, {200, 50});
  engine::Text& noticeText = AddText(notice, "-0$", 32, palette::kCoral);
  noticeText.bold = true;
  hud.cvMoneyBalanceText = noticeText;
  FloatAway(notice, {0, 230}, {0, 300}, 1.6f);
  hud.cvMoneyBalanceObject = notice;
}

void BuildGameOver(SceneObject& canvas, GameUIController& hud) {
  SceneObject& panel = Stretched(canvas, "gameOver");
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {640, 440});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -64}, {560, 80}), "gameover", 56, palette::kCoral).bold = true;
  AddKeyedText(Element(card, "reached", {0.5f, 0.5f}, {-150, 40}, {200, 60}), "reached", 30, palette::kInkSoft, TextAnchor::MiddleRight);
  engine::Text& days = AddText(Element(card, "Text", {0.5f, 0.5f}, {0, 40}, {120, 70}), "0", 56, palette::kInk);
  days.bold = true;
  hud.GameOverText = days;
  AddKeyedText(Element(card, "days", {0.5f, 0.5f}, {140, 40}, {180, 60}), "days", 30, palette::kInkSoft, TextAnchor::MiddleLeft);

  hud.gameOverPlayAgainButton = AddButton(Element(card, "playAgain", {0.5f, 0}, {-130, 120}, {230, 80}), palette::kTeal, "playagain", 30);
  hud.gameOverMenuButton = AddButton(Element(card, "menu", {0.5f, 0}, {130, 120}, {230, 80}), palette::kSun, "menu", 30);
  SceneObject& share = Element(card, "share", {0.5f, 0}, {0, 42}, {200, 56});
  engine::Ref<GameUIController> owner(hud);
  AddButton(share, engine::Color::Hex(0x4A9BE0), "", 0).AddListener([owner] {
    if (owner) owner->OnGameOverTweetButtonClick();
  });
  AddText(*share.Find("Text"), "Twitter", 26, palette::kWhite).bold = true;
  hud.gameOverObject = panel;
}

}  // namespace

GameUIController& BuildHud(SceneObject& canvas) {
  auto& hud = canvas.AddComponent<GameUIController>();
  canvas.AddComponent<Twitter>();
  BuildMoney(canvas, hud);
  BuildDays(canvas, hud);
  BuildCandidate(canvas, hud);
  BuildGameOver(canvas, hud);
  return hud;
}

}  // namespace cubiklo
