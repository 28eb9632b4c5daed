// Panels made for a full-size screen on a small one: a card shrinks whole to its canvas, and a
// line of texts and icons hugs its pieces in any language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FitToCanvas.h"
#include "game/ui/FlowRow.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

TEST(FitToCanvasTest, TheFractionThatFits) {
  struct Case {
    Vec2 design, available;
    float fit;
  };
  const Case cases[] = {
      {{900, 680}, {1280, 720}, 1.0f},                // fits: never grows
      {{900, 680}, {640, 360}, (360 - 24) / 680.0f},  // 200 % on a 720-pixel window: the height rules
      {{900, 680}, {480, 360}, (360 - 24) / 680.0f},  // 200 % at 800 x 600
      {{900, 680}, {400, 600}, (400 - 24) / 900.0f},  // a tall window: the width rules
      {{900, 680}, {10, 10}, 0.1f},                   // smaller than its margins
      {{0, 680}, {640, 360}, 1.0f},                   // no design size: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.available.x) + " x " + std::to_string(c.available.y));
    EXPECT_NEAR(FitToCanvas::FitFor(c.design, c.available, 12.0f), c.fit, 1e-5f);
  }
}

// A screen canvas holding a card with a text, the card shrinking to fit.
struct CardScene {
  engine::World world;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* card = nullptr;
  engine::RectTransform* label = nullptr;
  engine::Text* text = nullptr;

  CardScene() {
    SceneObject& root = world.Instantiate(
        [](SceneObject& r) {
          r.AddComponent<engine::Canvas>();
          r.AddComponent<engine::RectTransform>();
          SceneObject& c = r.CreateChild("card");
          c.AddComponent<engine::RectTransform>().At({0, 0}, {900, 680});
          c.AddComponent<FitToCanvas>();
          SceneObject& l = c.CreateChild("label");
          l.AddComponent<engine::RectTransform>().At({0, -200}, {800, 60});
          l.AddComponent<engine::Text>().fontSize = 28.0f;
        },
        nullptr, "canvas");
    canvas = root.GetComponent<engine::Canvas>();
    card = root.Find("card")->GetComponent<engine::RectTransform>();
    label = root.Find("card/label")->GetComponent<engine::RectTransform>();
    text = root.Find("card/label")->GetComponent<engine::Text>();
  }
};

TEST(FitToCanvasTest, TheCardShrinksWholeAndGrowsBack) {
  CardScene s;
  struct Step {
    Vec2 canvas;
    float fit;
  };
  const Step steps[] = {
      {{1280, 720}, 1.0f}, {{640, 360}, (360 - 24) / 680.0f}, {{400, 600}, (400 - 24) / 900.0f}, {{1920, 1080}, 1.0f}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.canvas.x));
    s.canvas->size = step.canvas;
    s.world.Tick(kFrame);
    EXPECT_NEAR(s.card->sizeDelta.x, 900 * step.fit, 1e-3f);
    EXPECT_NEAR(s.card->sizeDelta.y, 680 * step.fit, 1e-3f);
    EXPECT_LE(s.card->sizeDelta.y, step.canvas.y) << "the card is whole";
    EXPECT_NEAR(s.label->anchoredPosition.y, -200 * step.fit, 1e-3f) << "its content moves with it";
    EXPECT_NEAR(s.label->sizeDelta.x, 800 * step.fit, 1e-3f);
    EXPECT_NEAR(s.text->fontSize, 28 * step.fit, 1e-3f) << "and its texts shrink with their boxes";
  }
}

TEST(FlowRowTest, WidthsReadAsTheLanguageDoes) {
  struct Case {
    const char* text;
    float least, most;  // in ems
  };
  const Case cases[] = {
      {"", 0.0f, 0.0f},
      {"和", 1.0f, 1.0f},
      {"他们的要求。", 6.0f, 6.0f},
      {"and", 1.2f, 2.2f},
      {"Your decisions will make them", 13.0f, 18.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float ems = FlowRow::EstimateWidth(c.text, 10.0f) / 10.0f;
    EXPECT_GE(ems, c.least);
    EXPECT_LE(ems, c.most);
  }
}

// A row "text [icon] text" in the widths of two languages: pieces touch, nothing overlaps,
// the line is centred, and a line too long for the row keeps inside it.
TEST(FlowRowTest, PiecesHugEachOtherAndTheLineStaysCentredAndInside) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;  // the two texts around the icon
  };
  const Case cases[] = {
      {"chinese", {"如果心情值太低，", "会做疯狂的事。"}},
      {"english", {"If motivation is too low,", "will do crazy things."}},
      {"too_long", {std::string(60, 'W'), std::string(60, 'W')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World world;
    SceneObject& row = world.Instantiate(
        [](SceneObject& r) {
          r.AddComponent<engine::RectTransform>().At({0, 0}, {820, 58});
          auto& flow = r.AddComponent<FlowRow>();
          for (int i = 0; i < 3; ++i) {
            SceneObject& cell = r.CreateChild("p" + std::to_string(i));
            auto& rect = cell.AddComponent<engine::RectTransform>();
            rect.At({0, 0}, {100, 54});
            FlowRow::Piece piece;
            piece.cell = rect;
            if (i == 1) {
              auto& icon = cell.CreateChild("icon").AddComponent<engine::RectTransform>();
              icon.At({0, 0}, {44, 44});
              piece.icon = icon;
            } else {
              auto& text = cell.AddComponent<engine::Text>();
              text.fontSize = 28.0f;
              piece.text = text;
            }
            flow.pieces.push_back(piece);
          }
        },
        nullptr, "row");
    auto& flow = *row.GetComponent<FlowRow>();
    flow.pieces[0].text->text = c.texts[0];
    flow.pieces[2].text->text = c.texts[1];
    world.Tick(kFrame);
    std::vector<engine::Rect> cells;
    for (const FlowRow::Piece& p : flow.pieces) {
      const engine::RectTransform& r = *p.cell.Get();
      cells.push_back({r.anchoredPosition.x - r.sizeDelta.x / 2, 0, r.sizeDelta.x, 54});
    }
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      EXPECT_NEAR(cells[i].x + cells[i].width, cells[i + 1].x, 1e-3f) << "piece " << i << " touches the next";
    }
    const float left = cells.front().x;
    const float right = cells.back().x + cells.back().width;
    EXPECT_NEAR(left, -right, 1e-3f) << "centred";
    EXPECT_LE(right - left, 820.0f + 1e-3f) << "inside the row";
    EXPECT_NEAR(cells[1].width, 44.0f + 0.25f * 28.0f, 1e-3f) << "the icon keeps its size";
  }
}

}  // namespace
}  // namespace cubiklo
