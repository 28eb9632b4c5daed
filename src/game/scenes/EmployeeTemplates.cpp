#include "game/scenes/EmployeeTemplates.h"

#include "engine/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/camera/NullifyRotation.h"
#include "game/camera/ReadableSize.h"
#include "game/employees/Destroyable.h"
#include "game/employees/EmployeeAnimationController.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/EmployeeParticles.h"
#include "game/employees/EmployeeParticlesController.h"
#include "game/employees/NavMeshController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"
#include "game/ui/FloatingLabel.h"
#include "game/utils/ui/AnchoredPositionTweener.h"
#include "game/utils/ui/LocalScaleTweener.h"

namespace cubiklo::templates {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
namespace palette = ui::palette;

// ---------------------------------------------------------------------------------------
// The employee

// One table for every employee: the states never change once built.
std::shared_ptr<const engine::Animator::States> AnimationStates() {
  // The first state is where a new employee starts: it walks in from the door.
  return std::make_shared<const engine::Animator::States>(engine::Animator::States{
      {"Walking", 0.8f, true, {}},
      {"Working", 0.6f, true, {}},
      {"Idle", 2.4f, true, {}},
      {"Idle2", 3.0f, true, {}},
      {"Idle3", 4.0f, true, {}},
      {"Jump", kJumpLength, false, {{kJumpScreamAt, "InitScream"}, {kJumpEndAt, "DestroyMe"}}},
      {"Destroy", 0.5f, true, {}},
      {"Run", 0.45f, true, {}},
  });
}

// A burst of `count` tinted quads around the effect's object.
EmployeeParticles& AddBurst(SceneObject& effect, int count, Color tint) {
  for (int i = 0; i < count; ++i) {
    auto& quad = effect.CreateChild("quad").AddComponent<engine::MeshRenderer>();
    quad.model = "particle_quad";
    quad.tint = tint;
  }
  return effect.AddComponent<EmployeeParticles>();
}

// ---------------------------------------------------------------------------------------
// The world-space request UI

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kSignAt{0.0f, 36.0f};
constexpr Vec2 kSignSize{150.0f, 96.0f};
constexpr Vec2 kButtonAt{0.0f, 52.0f};
constexpr Vec2 kButtonSize{96.0f, 80.0f};

// A speech bubble with an icon and an amount: the pay-raise and holiday signs. Its tail
// points down between the two answers at the one who asks. Filled the first time it shows;
// `filled` then gets the sign and its amount's label.
SceneObject& Sign(SceneObject& canvas, const char* name, const char* icon,
                  std::function<void(SceneObject& sign, engine::Text& label)> filled) {
  SceneObject& sign = ui::Element(canvas, name, kCentre, kSignAt, kSignSize);
  sign.SetActive(false);
  sign.FillWhenShown([icon, filled = std::move(filled)](SceneObject& s) {
    ui::AddImage(s, palette::kWhite, "speech_down");
    ui::AddImage(ui::Element(s, "icon", kCentre, {-38.0f, 8.0f}, {44.0f, 44.0f}), palette::kSun, icon);
    engine::Text& label = ui::AddText(ui::Element(s, "Text", kCentre, {22.0f, 8.0f}, {84.0f, 48.0f}), "", 30.0f);
    label.bold = true;
    filled(s, label);
  });
  return sign;
}

// What makes `button` a round button with an icon, bound to `click`.
void IconButtonContent(SceneObject& button, Vec2 size, Color color, const char* icon, std::function<void()> click) {
  ui::AddButton(button, color, "", 20.0f).AddListener(std::move(click));
  ui::AddImage(ui::Element(button, "icon", kCentre, {0.0f, 0.0f}, {size.y * 0.55f, size.y * 0.55f}), palette::kWhite,
               icon);
}

// A round button with an icon, bound to `click`.
SceneObject& IconButton(SceneObject& parent, const char* name, Vec2 position, Vec2 size, Color color, const char* icon,
                        std::function<void()> click) {
  SceneObject& button = ui::Element(parent, name, kCentre, position, size);
  IconButtonContent(button, size, color, icon, std::move(click));
  return button;
}

// The mark of a raise the account cannot pay: the amount in red, and a red tag on the
// bubble's top edge with a short note.
AffordMark CantAfford(SceneObject& sign, engine::Text& amount, Vec2 at, float fontSize) {
  SceneObject& note = ui::Element(sign, "cantAfford", kCentre, at, {fontSize * 6.4f, fontSize * 1.5f});
  ui::AddImage(note, palette::kCoral, "button");
  ui::AddKeyedText(ui::Stretched(note, "Text", 2.0f), "cantAfford", fontSize, palette::kWhite).bold = true;
  note.SetActive(false);
  AffordMark mark;
  mark.amount = amount;
  mark.note = note;
  mark.color = amount.color;
  mark.shortColor = palette::kCoral;
  return mark;
}

// The head button of an episode (back to work, fire): above the head, with a tip pointing
// down at the employee so that in a crowd it is clear whose it is. Filled the first time it
// shows: most employees are never sent back to work or fired.
SceneObject& HeadButton(SceneObject& canvas, const char* name, Color color, const char* icon,
                        std::function<void()> click) {
  SceneObject& button = ui::Element(canvas, name, kCentre, kButtonAt, kButtonSize);
  button.SetActive(false);
  button.FillWhenShown([color, icon, click = std::move(click)](SceneObject& b) {
    IconButtonContent(b, kButtonSize, color, icon, click);
    ui::AddImage(ui::Element(b, "pointer", {0.5f, 0.0f}, {0.0f, -9.0f}, {30.0f, 22.0f}), color, "pointer");
  });
  return button;
}

// A face that pops up after an answer and goes away by itself. Filled the first time it
// shows: a face shows only after an answer given over the head.
SceneObject& Face(SceneObject& canvas, const char* name, const char* sprite) {
  SceneObject& face = ui::Element(canvas, name, kCentre, {0.0f, 40.0f}, {72.0f, 72.0f});
  face.SetActive(false);
  face.FillWhenShown([sprite](SceneObject& f) {
    ui::AddImage(f, palette::kWhite, sprite);
    auto& pop = f.AddComponent<Utils::UI::LocalScaleTweener>();
    pop.initialLocalScale = {0.2f, 0.2f, 0.2f};
    pop.finalLocalScale = Vec3::One();
    pop.tweenerCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.2f, 1.15f}, {0.35f, 1.0f}, {1.0f, 1.0f}});
    pop.duration = 1.2f;
    pop.playOnStart = true;
    pop.disableOnFinished = true;
  });
  return face;
}

// A floating text that rises over the employee.
Utils::UI::AnchoredPositionTweener& Floating(SceneObject& canvas, const char* name, Vec2 from, float rise,
                                             float seconds, engine::Text** label) {
  SceneObject& amount = ui::Element(canvas, name, kCentre, from, {180.0f, 44.0f});
  *label = &ui::AddText(amount, "", 30.0f, palette::kGreen);
  (*label)->bold = true;
  (*label)->outline = palette::kWhite;
  auto& floatUp = amount.AddComponent<Utils::UI::AnchoredPositionTweener>();
  floatUp.initialPosition = {from.x, from.y, 0.0f};
  floatUp.finalPosition = {from.x, from.y + rise, 0.0f};
  floatUp.tweenerCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  floatUp.duration = seconds;
  floatUp.playOnStart = true;
  // Kept clear of the other amounts and of the HUD by the HUD's layout.
  amount.AddComponent<FloatingLabel>();
  amount.SetActive(false);
  return floatUp;
}

}  // namespace

engine::Template Employee(const char* model, const std::shared_ptr<const EmployeeStateGraph>& stateGraph,
                          const EmployeeAIStats& aiStats) {
  return [model, stateGraph, aiStats, states = AnimationStates()](SceneObject& root) {
    root.name = "employee";
    // Update order within a frame: behaviour first, then navigation sees its new target.
    auto& controller = root.AddComponent<EmployeeController>();
    controller.employeeUIControllerPrefab = EmployeeRequestUI();
    controller.employeeCanvas2Prefab = EmployeeBubble();
    auto& machine = root.AddComponent<EmployeeStateController>();
    machine.stateGraph = stateGraph;
    machine.currentState = stateGraph != nullptr ? stateGraph->StartState() : nullptr;
    machine.employeeAIStats = aiStats;
    root.AddComponent<EmployeeMovementController>();
    root.AddComponent<NavMeshController>();
    root.AddComponent<EmployeeAnimationController>();
    auto& particles = root.AddComponent<EmployeeParticlesController>();
    root.AddComponent<Destroyable>();
    root.AddComponent<engine::NavMeshAgent>().radius = 0.1f;
    root.AddComponent<engine::Animator>().ShareStates(states);

    // The model comes first: holidays hide the first renderer among the children.
    root.CreateChild("model").AddComponent<engine::MeshRenderer>().model = model;

    // Sparks over the desk in front of the employee.
    particles.destroyComputerParticles = [](SceneObject& sparks) {
      sparks.name = "sparks";
      sparks.transform.SetLocalPosition({0.0f, 0.45f, 0.3f});
      EmployeeParticles& sparkBurst = AddBurst(sparks, 6, palette::kSun);
      sparkBurst.duration = 0.5f;
      sparkBurst.spread = 0.25f;
      sparkBurst.rise = 0.35f;
    };

    // The puff left at the window; it stays behind on its own and then goes.
    particles.windowParticles = [](SceneObject& puff) {
      puff.name = "windowParticles";
      puff.transform.SetLocalPosition({0.0f, 0.5f, 0.0f});
      EmployeeParticles& puffBurst = AddBurst(puff, 8, Color{1.0f, 1.0f, 1.0f, 0.85f});
      puffBurst.duration = 1.2f;
      puffBurst.spread = 0.45f;
      puffBurst.rise = 0.5f;
      puffBurst.startSize = 0.14f;
      puffBurst.destroyWhenDone = true;
    };
  };
}

std::vector<engine::Template> Employees(const std::shared_ptr<const EmployeeStateGraph>& stateGraph,
                                        const EmployeeAIStats& aiStats) {
  std::vector<engine::Template> models;
  for (const char* model : kEmployeeModels) models.push_back(Employee(model, stateGraph, aiStats));
  return models;
}

engine::Template EmployeeRequestUI() {
  return [](SceneObject& root) {
    root.name = "employeeUI";
    auto& ui = root.AddComponent<EmployeeUIController>();
    engine::Ref<EmployeeUIController> owner(ui);

    // The first child is the canvas over the employee's head; it holds "ahh".
    SceneObject& canvasObject = root.CreateChild("canvas");
    canvasObject.transform.SetLocalPosition({0.0f, 1.05f, 0.0f});
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.size = {220.0f, 220.0f};
    canvas.referenceResolution = canvas.size;
    canvas.worldUnitsPerPixel = 0.004f;
    canvasObject.AddComponent<engine::RectTransform>().Stretch();
    canvasObject.AddComponent<NullifyRotation>();
    canvasObject.AddComponent<ReadableSize>();

    // The scream, the signs, the answers and the head buttons are filled when they first
    // show: at any moment most employees show none of them.
    SceneObject& ahh = ui::Element(canvasObject, "ahh", kCentre, kSignAt, {130.0f, 90.0f});
    ahh.SetActive(false);
    ahh.FillWhenShown([](SceneObject& a) {
      ui::AddImage(a, palette::kWhite, "speech_down");
      ui::AddText(ui::Element(a, "Text", kCentre, {0.0f, 8.0f}, {110.0f, 50.0f}), "AHH!", 30.0f, palette::kCoral).bold =
          true;
    });

    ui.payRaise = Sign(canvasObject, "payRaise", "coin", [owner](SceneObject& sign, engine::Text& label) {
      if (!owner) return;
      owner->payRaiseText = label;
      owner->raiseMark = CantAfford(sign, label, {20.0f, 46.0f}, 17.0f);
    });
    ui.holidays = Sign(canvasObject, "holidays", "palm", [owner](SceneObject&, engine::Text& label) {
      if (owner) owner->holidaysText = label;
    });

    // The answers stand either side of the sign's tail.
    SceneObject& answers = ui::Element(canvasObject, "answerRequest", kCentre, {0.0f, -40.0f}, {170.0f, 60.0f});
    answers.SetActive(false);
    answers.FillWhenShown([owner](SceneObject& a) {
      IconButton(a, "accept", {-50.0f, 0.0f}, {64.0f, 56.0f}, palette::kGreen, "check", [owner] {
        if (owner) owner->AcceptRequest();
      });
      IconButton(a, "decline", {50.0f, 0.0f}, {64.0f, 56.0f}, palette::kCoral, "cross", [owner] {
        if (owner) owner->DeclineRequest();
      });
    });
    ui.answerRequest = answers;

    // Drawn in child order: the faces under the buttons, the amounts over everything.
    ui.happyFace = Face(canvasObject, "happyFace", "face_happy");
    ui.angryFace = Face(canvasObject, "angryFace", "face_angry");

    ui.forceWork = HeadButton(canvasObject, "forceWork", palette::kTeal, "laptop", [owner] {
      if (owner) owner->ForceWork();
    });
    ui.fire = HeadButton(canvasObject, "fire", palette::kCoral, "exit_door", [owner] {
      if (owner) owner->Fire();
    });

    engine::Text* amountLabel = nullptr;
    ui.moneyBalanceChange = Floating(canvasObject, "moneyBalanceChange", {0.0f, 112.0f}, 40.0f, 0.9f, &amountLabel);
    ui.moneyBalanceChangeText = amountLabel;
    ui.greenColor = palette::kGreen;
    ui.redColor = palette::kCoral;

    engine::Text* paidLabel = nullptr;
    auto& paid = Floating(canvasObject, "payRaiseFeedback", {0.0f, 112.0f}, 45.0f, 1.6f, &paidLabel);
    // Nothing hides the paid-raise notice but its own animation.
    paid.disableOnFinished = true;
    paidLabel->color = palette::kCoral;
    ui.payRaiseFeedback = paidLabel;
  };
}

engine::Template EmployeeBubble() {
  return [](SceneObject& root) {
    root.name = "bubble";
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.pivot = {0.5f, 1.0f};
    // One compact row of the request list: the sign on the left, the two answers on the right.
    rect.At({0.0f, EmployeeCanvas2::kHiddenY}, {240.0f, 84.0f});
    auto& bubble = root.AddComponent<EmployeeCanvas2>();
    engine::Ref<EmployeeCanvas2> owner(bubble);

    // The first child holds the pay-raise sign first and the holiday sign second.
    SceneObject& bg = ui::Stretched(root, "bg");
    ui::AddImage(bg, palette::kPanel, "panel", true);
    const auto sign = [&bg](const char* name, const char* icon, engine::Ref<engine::Text>& text) -> SceneObject& {
      SceneObject& s = ui::Element(bg, name, {0.0f, 0.5f}, {64.0f, 0.0f}, {120.0f, 72.0f});
      ui::AddImage(s, palette::kWhite, "speech");
      ui::AddImage(ui::Element(s, "icon", kCentre, {-32.0f, 4.0f}, {40.0f, 40.0f}), palette::kSun, icon);
      engine::Text& label = ui::AddText(ui::Element(s, "Text", kCentre, {20.0f, 4.0f}, {76.0f, 48.0f}), "", 28.0f);
      label.bold = true;
      text = label;
      s.SetActive(false);
      return s;
    };
    bubble.payRaise = sign("payRaise", "coin", bubble.payRaiseText);
    bubble.raiseMark = CantAfford(*bubble.payRaise.Get(), *bubble.payRaiseText.Get(), {20.0f, 34.0f}, 15.0f);
    bubble.holidays = sign("holidays", "palm", bubble.holidaysText);
    IconButton(bg, "accept", {36.0f, 0.0f}, {60.0f, 60.0f}, palette::kGreen, "check", [owner] {
      if (owner) owner->AcceptRequest();
    });
    IconButton(bg, "decline", {88.0f, 0.0f}, {48.0f, 48.0f}, palette::kCoral, "cross", [owner] {
      if (owner) owner->DeclineRequest();
    });
  };
}

}  // namespace cubiklo::templates
