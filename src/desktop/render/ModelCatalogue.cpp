/*
 * Builds the office's models in code out of simple solids and works out how their parts move at a
 * given moment. The constructor runs the builder functions once and stores each finished model
 * with a rig kind; a builder fills a MeshBuilder in model space and cuts it into named parts with
 * pivots. Pose later finds the stored model by name, picks the clip for the state, wraps or clamps
 * the time and hands it to the pose function for that rig. Those functions address parts by enum
 * index, so the order in which a builder pushes parts must match its enum. People take one more
 * step: an animation gives angles per limb, and PoseFromRig chains them from hips to body to arms
 * and head.
 */
#include "desktop/render/ModelCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace cubiklo::desktop {

using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

// The office's colours, all in one place: warm wood, creamy walls, soft pastels, teal accents.
namespace palette {
constexpr Color kFloorPlankA = Color::Hex(0xEAD3AE);
constexpr Color kFloorPlankB = Color::Hex(0xE0C59B);
constexpr Color kGrout = Color::Hex(0xB49A7A);
constexpr Color kWoodLight = Color::Hex(0xE3C59A);
constexpr Color kWood = Color::Hex(0xC99E70);
constexpr Color kWoodDark = Color::Hex(0x8E6A4A);
constexpr Color kWall = Color::Hex(0xF4EBDD);
constexpr Color kWallTrim = Color::Hex(0xE6D6BE);
constexpr Color kFrameWhite = Color::Hex(0xFBF8F2);
// This glass and the water below are the two colours given an alpha under 1. MeshPass keeps such
// see-through triangles apart and blends them after the opaque ones.
constexpr Color kGlass = Color::Hex(0xBFE4F0, 0.45f);
constexpr Color kWater = Color::Hex(0x9FD4EE, 0.7f);
constexpr Color kTeal = Color::Hex(0x4FA9A0);
constexpr Color kTealDark = Color::Hex(0x2F7F78);
constexpr Color kTealLight = Color::Hex(0x9ED8CF);
constexpr Color kCoral = Color::Hex(0xF08A7A);
constexpr Color kPeach = Color::Hex(0xF7B89A);
constexpr Color kMustard = Color::Hex(0xF2C65E);
constexpr Color kLavender = Color::Hex(0xB7A6D9);
constexpr Color kMint = Color::Hex(0xA8DDB5);
constexpr Color kSky = Color::Hex(0x9CCDE8);
constexpr Color kCharcoal = Color::Hex(0x4A4A55);
constexpr Color kGreyLight = Color::Hex(0xD4D3D8);
constexpr Color kWhite = Color::Hex(0xFAF7F2);
constexpr Color kScreen = Color::Hex(0x6FD3D0);
constexpr Color kScreenLine = Color::Hex(0xDDF7F2);
constexpr Color kLeaf = Color::Hex(0x6DBE72);
constexpr Color kLeafDark = Color::Hex(0x4E9A5A);
constexpr Color kTerracotta = Color::Hex(0xD98B62);
constexpr Color kSoil = Color::Hex(0x6B4A36);
constexpr Color kSand = Color::Hex(0xF3DFA2);
constexpr Color kTrunk = Color::Hex(0xA9784F);
constexpr Color kLeather = Color::Hex(0x7A4B3A);
constexpr Color kLeatherDark = Color::Hex(0x5E3A2E);
constexpr Color kGold = Color::Hex(0xE8C25A);
constexpr Color kInk = Color::Hex(0x33303A);
constexpr Color kBlush = Color::Hex(0xF4A6A0);
constexpr Color kMouth = Color::Hex(0xB5544F);
constexpr Color kSkinLight = Color::Hex(0xF2C9A0);
constexpr Color kSkinTan = Color::Hex(0xD9A27A);
constexpr Color kSkinDeep = Color::Hex(0xA8714F);
constexpr Color kHairBrown = Color::Hex(0x6B4A33);
constexpr Color kHairDark = Color::Hex(0x3B2A22);
constexpr Color kHairBlack = Color::Hex(0x2B2220);
constexpr Color kHairGrey = Color::Hex(0xB9B4AE);
constexpr Color kNavy = Color::Hex(0x3E4A5C);
constexpr Color kTrousers = Color::Hex(0x4A4E5A);
constexpr Color kDenim = Color::Hex(0x5B7FA8);
constexpr Color kShoeBrown = Color::Hex(0x5A3E2E);
}  // namespace palette

namespace pal = palette;

constexpr int kRound = 8;  // sides of round things: faceted on purpose

// Angles are in degrees. A negative Rx swings a hanging limb forward, toward +z, and leans an
// upright back toward -z. In a product such as Rx(a) * Rz(b) the right-hand turn is applied first,
// so swapping the factors changes the pose.
[[nodiscard]] Quat Rx(float deg) { return Quat::AngleAxis(deg, {1, 0, 0}); }
[[nodiscard]] Quat Ry(float deg) { return Quat::AngleAxis(deg, {0, 1, 0}); }
[[nodiscard]] Quat Rz(float deg) { return Quat::AngleAxis(deg, {0, 0, 1}); }

// Callers go on filling the same builder for the next part, so this relies on Take handing over
// what was gathered and leaving the builder empty. The pivot is a model-space point; the vertices
// are not shifted to it.
[[nodiscard]] ModelPart TakePart(std::string name, Vec3 pivot, MeshBuilder& mb) {
  return ModelPart{std::move(name), pivot, mb.Take()};
}

// ---------------------------------------------------------------------------------------------
// Floor and walls

Model BuildFloor() {
  MeshBuilder mb;
  // Dark bed under the planks: the inset edges and plank gaps show it as grout lines.
  mb.Box({-0.5f, -0.05f, -0.5f}, {0.5f, -0.006f, 0.5f}, pal::kGrout);
  constexpr float kInset = 0.49f;
  constexpr float kGap = 0.006f;
  // Four planks and three gaps fill the inset width exactly: (0.98 - 0.018) / 4 = 0.2405. Row 0
  // starts at -0.49 and row 3 runs from 0.2495 to 0.49, so a change to the inset or the gap still
  // ends flush.
  constexpr float kPlank = (2.0f * kInset - 3.0f * kGap) / 4.0f;
  // Every other row is cut once so the joints are staggered like a real plank floor.
  constexpr std::array<float, 4> kCut{0.0f, 0.12f, 0.0f, -0.22f};
  for (int row = 0; row < 4; ++row) {
    const float z0 = -kInset + static_cast<float>(row) * (kPlank + kGap);
    const float z1 = z0 + kPlank;
    // The two tones swap from row to row, and a cut row uses both, so pieces that meet at a joint
    // differ in colour.
    const Color a = row % 2 == 0 ? pal::kFloorPlankA : pal::kFloorPlankB;
    const Color b = row % 2 == 0 ? pal::kFloorPlankB : pal::kFloorPlankA;
    const float cut = kCut[static_cast<size_t>(row)];
    // Zero in the table means an uncut row, so the exact comparison is intended; a joint at
    // exactly x = 0 cannot be asked for this way.
    if (cut == 0.0f) {
      mb.Box({-kInset, -0.04f, z0}, {kInset, 0.0f, z1}, a);
    } else {
      // Half the gap is taken from each side of the cut. For 0.12 the pieces end at 0.117 and
      // 0.123, which leaves the same 0.006 line of grout as between rows.
      mb.Box({-kInset, -0.04f, z0}, {cut - kGap * 0.5f, 0.0f, z1}, a);
      mb.Box({cut + kGap * 0.5f, -0.04f, z0}, {kInset, 0.0f, z1}, b);
    }
  }
  Model m{"floor", {}};
  m.parts.push_back(TakePart("floor", {}, mb));
  return m;
}

// Walls stand along the tile's -x edge and run along z; the room lies on the +x side, so the inner
// faces have the larger x.
constexpr float kWallOuter = -0.5f;
constexpr float kWallInner = -0.42f;
constexpr float kWallFace = -0.425f;  // the plaster sits a little behind base board and trim
constexpr float kWallHeight = 1.0f;
constexpr float kBaseTop = 0.08f;
constexpr float kTrimBottom = 0.96f;

// A piece of wall between z0..z1 and y0..y1, with base board and top trim where it reaches them.
void AddWallBlock(MeshBuilder& mb, float z0, float z1, float y0, float y1) {
  // Each of the three layers is clipped to y0..y1. The piece under a window, 0 to 0.46, gets a
  // base board up to 0.08 and plaster above it; the piece over a window, 0.9 to 1, gets plaster up
  // to 0.96 and then trim.
  if (y0 < kBaseTop) {
    mb.Box({kWallOuter, y0, z0}, {kWallInner, std::min(y1, kBaseTop), z1}, pal::kWood);
  }
  const float bodyBottom = std::max(y0, kBaseTop);
  const float bodyTop = std::min(y1, kTrimBottom);
  // A piece lying wholly within the base board or the trim has no plaster. Without this test its
  // box would have its top below its bottom.
  if (bodyTop > bodyBottom) {
    mb.Box({kWallOuter, bodyBottom, z0}, {kWallFace, bodyTop, z1}, pal::kWall);
  }
  if (y1 > kTrimBottom) {
    mb.Box({kWallOuter, std::max(y0, kTrimBottom), z0}, {kWallInner, y1, z1}, pal::kWallTrim);
  }
}

Model BuildWall() {
  MeshBuilder mb;
  AddWallBlock(mb, -0.5f, 0.5f, 0.0f, kWallHeight);
  Model m{"wall", {}};
  m.parts.push_back(TakePart("wall", {}, mb));
  return m;
}

// Indices into the parts of the window wall, in the order BuildWindowWall pushes them. PoseWindow
// writes to the sashes through them.
enum WindowPart : size_t { kWindowFrame, kSashLeft, kSashRight };

constexpr float kWindowHalfWidth = 0.3f;
// The sill sits above everyone's head, so a swinging sash never meets the person at the window.
constexpr float kWindowBottom = 0.48f;
constexpr float kWindowTop = 0.9f;
constexpr float kFrame = 0.02f;
constexpr float kSashOpenDegrees = 75.0f;

// One casement: white frame round a glass pane, hinged on its inner face at hingeZ.
ModelPart BuildSash(std::string name, float hingeZ, float meetingZ) {
  MeshBuilder mb;
  // The hinge may be on either side of the meeting edge, so the ends are sorted first. The left
  // sash comes in as -0.28 and 0, the right one as 0.28 and 0, and both give boxes with their
  // corners in rising order.
  const float z0 = std::min(hingeZ, meetingZ);
  const float z1 = std::max(hingeZ, meetingZ);
  const float y0 = kWindowBottom + kFrame;
  const float y1 = kWindowTop - kFrame;
  constexpr float kX0 = -0.47f;
  constexpr float kX1 = -0.45f;
  constexpr float kBar = 0.018f;
  mb.Box({kX0, y0, z0}, {kX1, y0 + kBar, z1}, pal::kFrameWhite);
  mb.Box({kX0, y1 - kBar, z0}, {kX1, y1, z1}, pal::kFrameWhite);
  // The uprights fit between the bottom and top bars instead of running past them, so no two bars
  // share a front face at the corners.
  mb.Box({kX0, y0 + kBar, z0}, {kX1, y1 - kBar, z0 + kBar}, pal::kFrameWhite);
  mb.Box({kX0, y0 + kBar, z1 - kBar}, {kX1, y1 - kBar, z1}, pal::kFrameWhite);
  mb.Box({-0.463f, y0 + kBar, z0 + kBar}, {-0.457f, y1 - kBar, z1 - kBar}, pal::kGlass);
  // Handle on the room side, by the meeting edge.
  const float handleZ = meetingZ + (hingeZ < meetingZ ? -0.02f : 0.02f);
  const float handleY = (kWindowBottom + kWindowTop) * 0.5f;
  mb.Box({kX1, handleY - 0.02f, handleZ - 0.006f}, {-0.44f, handleY + 0.02f, handleZ + 0.006f}, pal::kGreyLight);
  // The pivot lies on the room-side face at the hinge, which makes the sash swing clear of the
  // frame into the room. Its height has no effect, because PoseWindow turns sashes about the
  // vertical axis alone.
  return TakePart(std::move(name), {kX1, y0, hingeZ}, mb);
}

Model BuildWindowWall() {
  MeshBuilder mb;
  constexpr float w = kWindowHalfWidth;
  AddWallBlock(mb, -0.5f, -w, 0.0f, kWallHeight);
  AddWallBlock(mb, w, 0.5f, 0.0f, kWallHeight);
  // The wall below stops 0.02 short of the opening, at 0.46, and the sill board fills that strip
  // up to 0.48.
  AddWallBlock(mb, -w, w, 0.0f, kWindowBottom - 0.02f);
  AddWallBlock(mb, -w, w, kWindowTop, kWallHeight);
  // Sill board, a little wider than the opening.
  mb.Box({kWallOuter, kWindowBottom - 0.02f, -w - 0.02f}, {kWallInner, kWindowBottom, w + 0.02f}, pal::kFrameWhite);
  // Fixed frame lining the opening.
  mb.Box({-0.48f, kWindowBottom, -w}, {-0.44f, kWindowBottom + kFrame, w}, pal::kFrameWhite);
  mb.Box({-0.48f, kWindowTop - kFrame, -w}, {-0.44f, kWindowTop, w}, pal::kFrameWhite);
  mb.Box({-0.48f, kWindowBottom + kFrame, -w}, {-0.44f, kWindowTop - kFrame, -w + kFrame}, pal::kFrameWhite);
  mb.Box({-0.48f, kWindowBottom + kFrame, w - kFrame}, {-0.44f, kWindowTop - kFrame, w}, pal::kFrameWhite);
  Model m{"window_wall", {}};
  m.parts.push_back(TakePart("wall", {}, mb));
  // The hinges are moved in by the frame thickness, to z = -0.28 and 0.28, so the closed sashes
  // sit inside the fixed frame and meet at z = 0.
  m.parts.push_back(BuildSash("sash_left", -w + kFrame, 0.0f));
  m.parts.push_back(BuildSash("sash_right", w - kFrame, 0.0f));
  return m;
}

// Indices into the door's parts in push order; PoseDoor turns the leaf through the second one.
enum DoorPart : size_t { kDoorFrame, kDoorLeaf };

constexpr float kDoorHalfWidth = 0.3f;
constexpr float kDoorHeight = 0.8f;
constexpr float kCasing = 0.03f;
constexpr float kDoorOpenDegrees = 95.0f;

Model BuildDoor() {
  MeshBuilder mb;
  constexpr float w = kDoorHalfWidth;
  constexpr float c = kCasing;
  constexpr float headTop = kDoorHeight + c;
  // The wall keeps clear of the casing as well as the doorway: with a half width of 0.3 and a
  // casing of 0.03 the side pieces end at z = -0.33 and 0.33, and the piece above starts at 0.83.
  AddWallBlock(mb, -0.5f, -w - c, 0.0f, kWallHeight);
  AddWallBlock(mb, w + c, 0.5f, 0.0f, kWallHeight);
  AddWallBlock(mb, -w - c, w + c, headTop, kWallHeight);
  // Casing round the opening, outside the 0.6 clear width so the doorway stays full size.
  mb.Box({kWallOuter, 0.0f, -w - c}, {kWallInner, kDoorHeight, -w}, pal::kWood);
  mb.Box({kWallOuter, 0.0f, w}, {kWallInner, kDoorHeight, w + c}, pal::kWood);
  mb.Box({kWallOuter, kDoorHeight, -w - c}, {kWallInner, headTop, w + c}, pal::kWood);
  Model m{"door", {}};
  m.parts.push_back(TakePart("frame", {}, mb));

  // Leaf hinged at -z, swinging into the room (+x).
  constexpr float kX0 = -0.48f;
  constexpr float kX1 = -0.44f;
  // A gap of 0.005 at each side keeps the leaf's edges off the casing, so the closed door does not
  // share faces with it.
  constexpr float z0 = -w + 0.005f;
  constexpr float z1 = w - 0.005f;
  mb.Box({kX0, 0.005f, z0}, {kX1, kDoorHeight - 0.005f, z1}, pal::kTeal);
  // The raised panels go on both faces. Each box is built from x to x + 0.006, so the outer one
  // must start 0.006 behind the leaf to end exactly at its surface.
  for (const float x : {kX1, kX0 - 0.006f}) {
    mb.Box({x, 0.08f, z0 + 0.06f}, {x + 0.006f, 0.36f, z1 - 0.06f}, pal::kTealLight);
    mb.Box({x, 0.44f, z0 + 0.06f}, {x + 0.006f, 0.72f, z1 - 0.06f}, pal::kTealLight);
  }
  // The handles sit near the +z edge, opposite the hinge; the two boxes are the room side and the
  // far side.
  mb.Box({kX1, 0.38f, 0.22f}, {-0.425f, 0.41f, 0.26f}, pal::kGold);
  mb.Box({-0.495f, 0.38f, 0.22f}, {kX0, 0.41f, 0.26f}, pal::kGold);
  // The hinge line is the room-side corner of the leaf at its -z end. With the leaf reaching from
  // there toward +z, the positive turn in PoseDoor brings it into the room.
  m.parts.push_back(TakePart("door_leaf", {kX1, 0.0f, z0}, mb));
  return m;
}

// ---------------------------------------------------------------------------------------------
// People

enum class Look { Tie, LongHair, CapHoodie, Boss };

// Filled by position in the constructor and in BuildBossCorner. Six of the fields are colours, so
// a changed field order would still compile and quietly dress people wrongly. The accent colours
// the tie, the bow, or the hood, pocket and cap, depending on the look.
struct PersonStyle {
  Look look = Look::Tie;
  Color skin = pal::kSkinLight;
  Color hair = pal::kHairBrown;
  Color top = pal::kSky;
  Color bottom = pal::kTrousers;
  Color shoes = pal::kShoeBrown;
  Color accent = pal::kCoral;
};

// Body measurements shared by geometry and animation: feet at 0, hips at 0.12, about 0.45 tall.
constexpr Vec3 kHip{0.0f, 0.12f, 0.0f};
constexpr float kLegX = 0.031f;
// LowestFootPoint turns this box to find how deep a swung leg reaches, so it has to enclose what
// AddLeg draws. Its bottom at -0.12 is the hip height negated, which puts the soles at 0 when
// standing.
constexpr Vec3 kLegMin{-0.026f, -0.12f, -0.03f};  // leg and shoe box, relative to the hip joint
constexpr Vec3 kLegMax{0.026f, 0.005f, 0.045f};
constexpr float kShoulderX = 0.085f;
constexpr float kShoulderY = 0.255f;
constexpr float kNeckY = 0.27f;
// Lifts the hip joint from 0.12 to 0.29, which is 0.03 above the chair seat at 0.26. A thigh is
// 0.024 thick on either side of its middle, so a raised leg rests just over the cushion.
constexpr float kSitLift = 0.17f;  // hips onto the desk chair's seat

// The order is that of BuildPersonParts. kPersonParts is the count and sizes PersonRig::part. The
// head must stay last, because BuildBossCorner joins everything before kHead into one part.
enum PersonPart : size_t { kLegsL, kLegsR, kBody, kArmL, kArmR, kHead, kPersonParts };

void AddLeg(MeshBuilder& mb, float side, const PersonStyle& s) {
  // Side 1 is +x, which is the person's left, since the face looks toward +z.
  const float x = side * kLegX;
  mb.Box({x - 0.023f, 0.025f, -0.024f}, {x + 0.023f, kHip.y + kLegMax.y, 0.024f}, s.bottom);
  mb.Box({x + kLegMin.x, 0.0f, kLegMin.z}, {x + kLegMax.x, 0.03f, kLegMax.z}, s.shoes);
}

void AddBody(MeshBuilder& mb, const PersonStyle& s) {
  if (s.look == Look::LongHair) {
    // Skirt instead of trouser hips.
    mb.Frustum({0, 0.1f, 0}, 0.075f, 0.064f, 0.06f, kRound, s.bottom);
  } else {
    mb.Box({-0.062f, 0.105f, -0.04f}, {0.062f, 0.15f, 0.04f}, s.bottom);
  }
  // The front of the torso is at z = 0.042. Clothing details start on that plane and stand out
  // from it by a few thousandths, so they never lie level with the shirt.
  mb.Box({-0.065f, 0.15f, -0.042f}, {0.065f, 0.275f, 0.042f}, s.top);
  switch (s.look) {
    case Look::Tie:
    case Look::Boss: {
      const Color shirt = s.look == Look::Boss ? pal::kWhite : s.top;
      if (s.look == Look::Boss) {
        // Open jacket over a white shirt.
        mb.Box({-0.03f, 0.16f, 0.042f}, {0.03f, 0.274f, 0.045f}, shirt);
      }
      // The tie reaches z = 0.049 and its knot 0.051, in front of the boss's white shirt at 0.045;
      // a thinner tie would vanish behind that shirt.
      mb.Box({-0.011f, 0.17f, 0.042f}, {0.011f, 0.255f, 0.049f}, s.accent);
      mb.Box({-0.016f, 0.255f, 0.042f}, {0.016f, 0.272f, 0.051f}, s.accent);
      break;
    }
    case Look::LongHair:
      // A bow on the blouse.
      mb.Octahedron({-0.014f, 0.255f, 0.046f}, {0.014f, 0.01f, 0.006f}, s.accent);
      mb.Octahedron({0.014f, 0.255f, 0.046f}, {0.014f, 0.01f, 0.006f}, s.accent);
      break;
    case Look::CapHoodie:
      mb.Box({-0.055f, 0.235f, -0.072f}, {0.055f, 0.3f, -0.035f}, s.accent);  // hood
      mb.Box({-0.042f, 0.16f, 0.042f}, {0.042f, 0.205f, 0.048f}, s.accent);   // pocket
      mb.Box({-0.02f, 0.22f, 0.042f}, {-0.014f, 0.265f, 0.046f}, pal::kWhite);
      mb.Box({0.014f, 0.22f, 0.042f}, {0.02f, 0.265f, 0.046f}, pal::kWhite);
      break;
  }
}

void AddArm(MeshBuilder& mb, float side, const PersonStyle& s) {
  const float x = side * kShoulderX;
  // The sleeve's inner side is at 0.0675 and the torso ends at 0.065, so a hanging arm does not
  // touch it. The forearm below is slimmer and runs 0.002 up into the sleeve, which closes the
  // joint between the two.
  mb.Box({x - 0.0175f, 0.16f, -0.018f}, {x + 0.0175f, 0.27f, 0.018f}, s.top);
  mb.Box({x - 0.0145f, 0.13f, -0.016f}, {x + 0.0145f, 0.162f, 0.016f}, s.skin);
}

void AddHead(MeshBuilder& mb, const PersonStyle& s) {
  // The head starts at 0.27 while the torso reaches 0.275; this small overlap hides the join at
  // the neck.
  mb.Box({-0.08f, kNeckY, -0.072f}, {0.08f, 0.43f, 0.072f}, s.skin);
  for (const float side : {-1.0f, 1.0f}) {
    // The corners are chosen per side rather than multiplied by it: mirroring 0.08..0.089 by -1
    // would put the larger x first.
    mb.Box({side > 0 ? 0.08f : -0.089f, 0.33f, -0.012f}, {side > 0 ? 0.089f : -0.08f, 0.37f, 0.012f}, s.skin);
    const float ex = side * 0.032f;
    mb.Box({ex - 0.009f, 0.355f, 0.072f}, {ex + 0.009f, 0.382f, 0.078f}, pal::kInk);
    const float cx = side * 0.055f;
    mb.Box({cx - 0.011f, 0.324f, 0.072f}, {cx + 0.011f, 0.338f, 0.075f}, pal::kBlush);
  }
  mb.Box({-0.018f, 0.313f, 0.072f}, {0.018f, 0.321f, 0.076f}, pal::kMouth);

  switch (s.look) {
    case Look::Tie:
      // Hair stands about 0.005 outside the skull on each side and covers its top at 0.43, so no
      // skin shows through it. The other looks follow the same pattern with their own shapes.
      mb.Box({-0.085f, 0.42f, -0.078f}, {0.085f, 0.455f, 0.078f}, s.hair);
      mb.Box({-0.085f, 0.34f, -0.078f}, {0.085f, 0.42f, -0.06f}, s.hair);
      mb.Box({-0.085f, 0.38f, -0.06f}, {-0.078f, 0.42f, 0.03f}, s.hair);
      mb.Box({0.078f, 0.38f, -0.06f}, {0.085f, 0.42f, 0.03f}, s.hair);
      // Side-parted fringe.
      mb.Box({-0.085f, 0.405f, 0.06f}, {0.03f, 0.42f, 0.08f}, s.hair);
      break;
    case Look::LongHair:
      mb.Box({-0.086f, 0.415f, -0.08f}, {0.086f, 0.452f, 0.075f}, s.hair);
      mb.Box({-0.08f, 0.2f, -0.084f}, {0.08f, 0.42f, -0.055f}, s.hair);
      mb.Box({-0.088f, 0.26f, -0.08f}, {-0.078f, 0.42f, 0.02f}, s.hair);
      mb.Box({0.078f, 0.26f, -0.08f}, {0.088f, 0.42f, 0.02f}, s.hair);
      mb.Box({-0.086f, 0.4f, 0.06f}, {0.086f, 0.418f, 0.078f}, s.hair);
      break;
    case Look::CapHoodie:
      mb.Box({-0.086f, 0.37f, -0.078f}, {0.086f, 0.42f, 0.02f}, s.hair);
      mb.Box({-0.084f, 0.42f, -0.078f}, {0.084f, 0.46f, 0.075f}, s.accent);
      mb.Box({-0.06f, 0.42f, 0.075f}, {0.06f, 0.432f, 0.1f}, s.accent);
      mb.Box({-0.008f, 0.46f, -0.008f}, {0.008f, 0.468f, 0.008f}, pal::kWhite);
      break;
    case Look::Boss:
      // Bald on top, grey at the sides, a moustache and round-ish glasses.
      mb.Box({-0.086f, 0.33f, -0.078f}, {-0.078f, 0.4f, 0.02f}, s.hair);
      mb.Box({0.078f, 0.33f, -0.078f}, {0.086f, 0.4f, 0.02f}, s.hair);
      mb.Box({-0.086f, 0.33f, -0.08f}, {0.086f, 0.4f, -0.07f}, s.hair);
      mb.Box({-0.03f, 0.322f, 0.072f}, {0.03f, 0.334f, 0.08f}, s.hair);
      mb.Box({-0.06f, 0.365f, 0.078f}, {0.06f, 0.371f, 0.082f}, pal::kInk);
      break;
  }
}

// Each limb is cut off with the joint it turns about: hips for the legs and the body, shoulders
// for the arms, neck for the head. All vertices stay in standing position, and the push order
// defines the PersonPart indices.
std::vector<ModelPart> BuildPersonParts(const PersonStyle& s) {
  MeshBuilder mb;
  std::vector<ModelPart> parts;
  parts.reserve(kPersonParts);
  AddLeg(mb, 1.0f, s);
  parts.push_back(TakePart("legs_l", {kLegX, kHip.y, 0}, mb));
  AddLeg(mb, -1.0f, s);
  parts.push_back(TakePart("legs_r", {-kLegX, kHip.y, 0}, mb));
  AddBody(mb, s);
  parts.push_back(TakePart("body", kHip, mb));
  AddArm(mb, 1.0f, s);
  parts.push_back(TakePart("arm_l", {kShoulderX, kShoulderY, 0}, mb));
  AddArm(mb, -1.0f, s);
  parts.push_back(TakePart("arm_r", {-kShoulderX, kShoulderY, 0}, mb));
  AddHead(mb, s);
  parts.push_back(TakePart("head", {0, kNeckY, 0}, mb));
  return parts;
}

Model BuildEmployee(std::string name, const PersonStyle& s) { return Model{std::move(name), BuildPersonParts(s)}; }

// ---------------------------------------------------------------------------------------------
// Furniture

// Office chair on five castors, seat top at seatY, centred on (0, centreZ); the seat faces +z.
void AddOfficeChair(MeshBuilder& mb, float centreZ, float seatY, float halfWidth, float depth, Color cushion,
                    Color frame) {
  const Vec3 base{0.0f, 0.0f, centreZ};
  for (int i = 0; i < 5; ++i) {
    // Five legs 72 degrees apart, the first turned by 18. The placement set here applies to the
    // shapes that follow, so it has to be reset before the upright column is added.
    mb.Place(Ry(72.0f * static_cast<float>(i) + 18.0f), base);
    mb.Box({-0.01f, 0.02f, 0.0f}, {0.01f, 0.036f, 0.11f}, frame);
    mb.Box({-0.012f, 0.0f, 0.095f}, {0.012f, 0.02f, 0.115f}, pal::kInk);
  }
  mb.ResetPlacement();
  // The column starts at 0.02 and is seatY - 0.06 tall. For a seat at 0.26 it ends at 0.22, which
  // is 0.005 inside the cushion whose underside is at 0.215.
  mb.Cylinder(base + Vec3{0, 0.02f, 0}, 0.016f, seatY - 0.06f, kRound, frame);
  mb.Box({-halfWidth, seatY - 0.045f, centreZ - depth * 0.5f}, {halfWidth, seatY, centreZ + depth * 0.5f}, cushion);
  const float backZ = centreZ - depth * 0.5f - 0.01f;
  mb.Box({-0.015f, seatY - 0.05f, backZ - 0.02f}, {0.015f, seatY + 0.05f, backZ}, frame);
  // Back leans a little: nobody sits bolt upright.
  mb.Place(Rx(-5.0f), {0.0f, seatY, backZ});
  // Given relative to the hinge at seat height behind the cushion, so the lean turns the back
  // about its lower edge and not about the floor.
  mb.Box({-halfWidth + 0.005f, 0.01f, -0.025f}, {halfWidth - 0.005f, 0.2f, 0.0f}, cushion);
  mb.ResetPlacement();
}

void AddMonitor(MeshBuilder& mb, float topY, float z) {
  mb.Box({-0.06f, topY, z - 0.04f}, {0.06f, topY + 0.01f, z + 0.06f}, pal::kCharcoal);
  mb.Box({-0.015f, topY + 0.01f, z + 0.03f}, {0.015f, topY + 0.08f, z + 0.05f}, pal::kCharcoal);
  mb.Box({-0.16f, topY + 0.06f, z}, {0.16f, topY + 0.26f, z + 0.03f}, pal::kCharcoal);
  // Screen faces -z, toward whoever sits at the desk; a few lines of code glow on it.
  mb.Box({-0.145f, topY + 0.075f, z - 0.005f}, {0.145f, topY + 0.245f, z}, pal::kScreen);
  constexpr std::array<float, 4> kLine{0.18f, 0.12f, 0.2f, 0.08f};
  for (size_t i = 0; i < kLine.size(); ++i) {
    // Lines run downward in steps of 0.035, from 0.215 to 0.11 above the desk, inside a screen
    // that spans 0.075 to 0.245. Odd lines are indented by 0.03.
    const float y = topY + 0.215f - 0.035f * static_cast<float>(i);
    const float x0 = -0.125f + (i % 2 == 1 ? 0.03f : 0.0f);
    mb.Box({x0, y, z - 0.008f}, {x0 + kLine[i], y + 0.012f, z - 0.005f}, pal::kScreenLine);
  }
}

void AddMug(MeshBuilder& mb, Vec3 base, Color color) {
  mb.Cylinder(base, 0.024f, 0.05f, kRound, color);
  // The handle starts at 0.022, just inside the cup's radius of 0.024, so the two are joined.
  mb.Box(base + Vec3{0.022f, 0.012f, -0.006f}, base + Vec3{0.036f, 0.04f, 0.006f}, color);
}

void AddPlant(MeshBuilder& mb, Vec3 base, float potRadius, float potHeight, float leafSize) {
  mb.Frustum(base, potRadius * 0.8f, potRadius, potHeight, kRound, pal::kTerracotta);
  mb.Cylinder(base + Vec3{0, potHeight, 0}, potRadius * 0.85f, 0.006f, kRound, pal::kSoil);
  // The main leaf is centred 0.9 leaf sizes above the pot and reaches 1.1 down, so its tip dips
  // into the soil and the crown never floats. The smaller leaves scale with the same size.
  const Vec3 heart = base + Vec3{0, potHeight + leafSize * 0.9f, 0};
  mb.Octahedron(heart, Vec3{leafSize, leafSize * 1.1f, leafSize}, pal::kLeaf);
  mb.Octahedron(heart + Vec3{leafSize * 0.35f, leafSize * 0.9f, -leafSize * 0.2f},
                Vec3{leafSize * 0.6f, leafSize * 0.8f, leafSize * 0.6f}, pal::kLeafDark);
  mb.Octahedron(heart + Vec3{-leafSize * 0.3f, leafSize * 0.5f, leafSize * 0.35f},
                Vec3{leafSize * 0.55f, leafSize * 0.7f, leafSize * 0.55f}, pal::kLeafDark);
}

// Tiny palm tree on a sand mound: the desk's "gone on holiday" sign.
ModelPart BuildHolidayCartel(Vec3 base) {
  MeshBuilder mb;
  mb.Frustum(base, 0.05f, 0.032f, 0.02f, kRound, pal::kSand);
  Vec3 p = base + Vec3{0, 0.015f, 0};
  // Tilt of each trunk piece from upright, not added to the one before; rising values give the
  // trunk its curve.
  constexpr std::array<float, 3> kBend{4.0f, 9.0f, 14.0f};
  for (const float bend : kBend) {
    const Quat tilt = Rz(bend);
    mb.Place(tilt, p);
    mb.Frustum({}, 0.011f, 0.009f, 0.05f, 6, pal::kTrunk);
    // Moves on along the tilted piece by 0.048 although it is 0.05 long. The next piece therefore
    // starts slightly inside this one and no crack shows at the bend.
    p = p + tilt * Vec3{0, 0.048f, 0};
  }
  for (int i = 0; i < 6; ++i) {
    // Each frond points along +z and is first tipped down by 28 degrees, then turned round the
    // trunk. In the other order all six would tip about the same axis and some would point upward.
    mb.Place(Ry(60.0f * static_cast<float>(i)) * Rx(28.0f), p);
    mb.Box({-0.014f, -0.004f, 0.0f}, {0.014f, 0.002f, 0.065f}, i % 2 == 0 ? pal::kLeaf : pal::kLeafDark);
  }
  mb.ResetPlacement();
  // p is already a model-space point, so the coconuts need the placement reset first; otherwise
  // they would be moved a second time.
  mb.Octahedron(p + Vec3{0.0f, -0.012f, 0.012f}, {0.01f, 0.01f, 0.01f}, pal::kWoodDark);
  mb.Octahedron(p + Vec3{0.012f, -0.012f, -0.006f}, {0.01f, 0.01f, 0.01f}, pal::kWoodDark);
  return TakePart("holidayCartel", base, mb);
}

constexpr float kDeskTop = 0.42f;
constexpr float kChairZ = -0.25f;
constexpr float kChairSeat = 0.26f;

Model BuildDesk() {
  MeshBuilder mb;
  mb.Box({-0.35f, kDeskTop - 0.03f, -0.1f}, {0.35f, kDeskTop, 0.3f}, pal::kWoodLight);
  mb.Box({-0.34f, 0.0f, -0.07f}, {-0.31f, kDeskTop - 0.03f, 0.28f}, pal::kWood);
  mb.Box({0.31f, 0.0f, -0.07f}, {0.34f, kDeskTop - 0.03f, 0.28f}, pal::kWood);
  mb.Box({-0.31f, 0.12f, 0.25f}, {0.31f, kDeskTop - 0.03f, 0.27f}, pal::kWood);
  // Drawers on the right, fronts toward the seat.
  mb.Box({0.16f, 0.04f, 0.0f}, {0.31f, kDeskTop - 0.03f, 0.25f}, pal::kWood);
  // Two drawer fronts, 0.06 to 0.2 and 0.22 to 0.36, both under the desk top whose underside is at
  // 0.39. Their handles stand out further toward the seat.
  for (const float y : {0.06f, 0.22f}) {
    mb.Box({0.17f, y, -0.006f}, {0.3f, y + 0.14f, 0.0f}, pal::kWoodLight);
    mb.Box({0.21f, y + 0.1f, -0.014f}, {0.26f, y + 0.115f, -0.006f}, pal::kCharcoal);
  }
  AddMonitor(mb, kDeskTop, 0.17f);
  mb.Box({-0.11f, kDeskTop, -0.095f}, {0.11f, kDeskTop + 0.012f, -0.025f}, pal::kGreyLight);
  mb.Box({-0.1f, kDeskTop + 0.012f, -0.088f}, {0.1f, kDeskTop + 0.016f, -0.032f}, pal::kWhite);
  mb.Box({0.15f, kDeskTop, -0.08f}, {0.18f, kDeskTop + 0.014f, -0.04f}, pal::kWhite);
  AddMug(mb, {-0.25f, kDeskTop, 0.0f}, pal::kCoral);
  mb.Box({-0.31f, kDeskTop, 0.11f}, {-0.2f, kDeskTop + 0.012f, 0.26f}, pal::kWhite);
  mb.Box({-0.3f, kDeskTop + 0.012f, 0.12f}, {-0.21f, kDeskTop + 0.016f, 0.25f}, pal::kMint);

  Model m{"desk", {}};
  m.parts.push_back(TakePart("desk", {}, mb));
  // The chair and the holiday sign become parts of their own, after the desk, so they can be told
  // apart from it by name or index.
  AddOfficeChair(mb, kChairZ, kChairSeat, 0.09f, 0.16f, pal::kTeal, pal::kCharcoal);
  m.parts.push_back(TakePart("chair", {0, 0, kChairZ}, mb));
  m.parts.push_back(BuildHolidayCartel({0.255f, kDeskTop, 0.16f}));
  return m;
}

// A fixed pose baked into a person's vertices (the boss never stands up).
void BakePose(ModelPart& part, const PartPose& pose) {
  // Moves the vertices about the part's pivot and leaves the pivot itself unchanged. Normals get
  // the rotation alone, so this suits poses with a scale of 1, which is what the calls below pass.
  for (Vertex& v : part.vertices) {
    const Vec3 p = pose.Apply(part.pivot, {v.px, v.py, v.pz});
    const Vec3 n = pose.rotation * Vec3{v.nx, v.ny, v.nz};
    v.px = p.x, v.py = p.y, v.pz = p.z;
    v.nx = n.x, v.ny = n.y, v.nz = n.z;
  }
}

// A motion without scale: a point p goes to rotation * p + offset. It is what a child part
// inherits from its parent.
struct Rigid {
  Quat rotation;
  Vec3 offset;
};

// How a part moves against its parent, about its own pivot. The default is the rest pose.
struct LocalPose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

// Places a part below its parent: local pose about its own pivot, then the parent's motion.
// Returns the model-space pose and the rigid motion its own children inherit (not its scale).
std::pair<PartPose, Rigid> Chain(const Rigid& parent, Vec3 pivot, const LocalPose& local) {
  const Quat r = parent.rotation * local.rotation;
  // The pivot is shifted in the parent's frame and then carried along by the parent, so a child
  // stays attached at its joint. The pose stores how far the pivot travelled from its rest place.
  const Vec3 movedPivot = parent.rotation * (pivot + local.translation) + parent.offset;
  const PartPose pose{movedPivot - pivot, r, local.scale};
  // The offset is chosen so that the pivot lands on movedPivot. With a still parent, a pivot at
  // (0, 0.12, 0) and a turn of Rx(90), the offset is (0, 0.12, -0.12), and applying it to the
  // pivot gives (0, 0.12, 0) again.
  return {pose, Rigid{r, movedPivot - r * pivot}};
}

// Push order of the parts in BuildBossCorner. PoseBoss moves the last two.
enum BossPart : size_t { kBossDesk, kBossChair, kBossPlant, kBossFigure, kBossHead };

constexpr float kBossSeat = 0.28f;
constexpr float kBossChairZ = -0.2f;

Model BuildBossCorner() {
  MeshBuilder mb;
  // Rug under the executive desk.
  mb.Box({-0.42f, 0.001f, -0.42f}, {0.42f, 0.006f, 0.42f}, pal::kPeach);
  // The inner field's top at 0.008 is above the border's at 0.006, so the two colours never
  // compete at the same depth.
  mb.Box({-0.36f, 0.006f, -0.36f}, {0.36f, 0.008f, 0.36f}, pal::kCoral);
  mb.Box({-0.4f, kDeskTop - 0.035f, 0.02f}, {0.4f, kDeskTop, 0.34f}, pal::kWoodDark);
  mb.Box({-0.34f, kDeskTop, 0.06f}, {0.34f, kDeskTop + 0.004f, 0.3f}, pal::kTealDark);
  mb.Box({-0.39f, 0.0f, 0.03f}, {-0.24f, kDeskTop - 0.035f, 0.33f}, pal::kWood);
  mb.Box({0.24f, 0.0f, 0.03f}, {0.39f, kDeskTop - 0.035f, 0.33f}, pal::kWood);
  mb.Box({-0.24f, 0.1f, 0.3f}, {0.24f, kDeskTop - 0.035f, 0.33f}, pal::kWood);
  // The x values are the middles of the two drawer blocks, which run from 0.24 to 0.39 on either
  // side.
  for (const float x : {-0.315f, 0.315f}) {
    for (const float y : {0.08f, 0.22f}) {
      mb.Box({x - 0.06f, y, 0.024f}, {x + 0.06f, y + 0.12f, 0.03f}, pal::kWoodLight);
      mb.Box({x - 0.02f, y + 0.05f, 0.016f}, {x + 0.02f, y + 0.065f, 0.024f}, pal::kGold);
    }
  }
  // Laptop toward the boss, nameplate and phone.
  mb.Box({-0.12f, kDeskTop + 0.004f, 0.08f}, {0.12f, kDeskTop + 0.014f, 0.22f}, pal::kGreyLight);
  mb.Place(Rx(-12.0f), {0.0f, kDeskTop + 0.014f, 0.22f});
  mb.Box({-0.12f, 0.0f, -0.008f}, {0.12f, 0.16f, 0.0f}, pal::kGreyLight);
  mb.Box({-0.108f, 0.012f, -0.011f}, {0.108f, 0.148f, -0.008f}, pal::kScreen);
  mb.ResetPlacement();
  mb.Wedge({-0.09f, kDeskTop + 0.004f, 0.26f}, {0.09f, kDeskTop + 0.05f, 0.32f}, pal::kGold);
  mb.Box({0.2f, kDeskTop + 0.004f, 0.12f}, {0.28f, kDeskTop + 0.03f, 0.2f}, pal::kInk);
  AddMug(mb, {-0.25f, kDeskTop + 0.004f, 0.12f}, pal::kTealLight);
  // Cabinet with a trophy in the back corner.
  mb.Box({-0.45f, 0.0f, -0.45f}, {-0.28f, 0.32f, -0.3f}, pal::kWood);
  mb.Box({-0.44f, 0.16f, -0.305f}, {-0.29f, 0.165f, -0.3f}, pal::kWoodDark);
  mb.Box({-0.39f, 0.32f, -0.4f}, {-0.34f, 0.34f, -0.35f}, pal::kWoodDark);
  mb.Frustum({-0.365f, 0.34f, -0.375f}, 0.008f, 0.008f, 0.04f, 6, pal::kGold);
  mb.Frustum({-0.365f, 0.38f, -0.375f}, 0.012f, 0.028f, 0.04f, kRound, pal::kGold);
  Model m{"boss_corner", {}};
  m.parts.push_back(TakePart("desk", {}, mb));

  // Leather armchair.
  AddOfficeChair(mb, kBossChairZ, kBossSeat, 0.13f, 0.24f, pal::kLeather, pal::kCharcoal);
  // The armrests start at the cushion's half width of 0.13, so they lie flush against it; the
  // start is chosen per side to keep the smaller x first.
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = side > 0 ? 0.13f : -0.16f;
    mb.Box({x0, kBossSeat - 0.04f, kBossChairZ - 0.1f}, {x0 + 0.03f, kBossSeat + 0.08f, kBossChairZ + 0.1f},
           pal::kLeatherDark);
  }
  mb.Place(Rx(-8.0f), {0.0f, kBossSeat, kBossChairZ - 0.13f});
  mb.Box({-0.135f, 0.16f, -0.03f}, {0.135f, 0.33f, 0.0f}, pal::kLeatherDark);
  mb.ResetPlacement();
  m.parts.push_back(TakePart("chair", {0, 0, kBossChairZ}, mb));

  AddPlant(mb, {0.36f, 0.0f, -0.36f}, 0.06f, 0.14f, 0.07f);
  m.parts.push_back(TakePart("plant", {0.36f, 0.0f, -0.36f}, mb));

  // The boss sits in the armchair, leaning back, hands toward the desk.
  PersonStyle boss{Look::Boss, pal::kSkinLight, pal::kHairGrey, pal::kNavy, pal::kNavy, pal::kInk, pal::kTeal};
  std::vector<ModelPart> person = BuildPersonParts(boss);
  // The trousers' underside is at 0.105 when standing, so a lift of 0.28 - 0.105 = 0.175 sets it
  // on the seat. The figure also moves back to the chair's z.
  const Rigid seat{Quat{}, Vec3{0.0f, kBossSeat - 0.105f, kBossChairZ}};
  const auto [bodyPose, bodyMotion] = Chain(seat, kHip, {{}, Rx(-6.0f), {1, 1, 1}});
  // Legs follow the seat and not the body, so the body's backward lean does not raise them.
  BakePose(person[kLegsL], Chain(seat, person[kLegsL].pivot, {{}, Rx(-80.0f), {1, 1, 1}}).first);
  BakePose(person[kLegsR], Chain(seat, person[kLegsR].pivot, {{}, Rx(-80.0f), {1, 1, 1}}).first);
  BakePose(person[kBody], bodyPose);
  // Arms inherit the body's -6 degrees and add -55, so they end up about 61 degrees forward of
  // hanging.
  BakePose(person[kArmL], Chain(bodyMotion, person[kArmL].pivot, {{}, Rx(-55.0f) * Rz(-10.0f), {1, 1, 1}}).first);
  BakePose(person[kArmR], Chain(bodyMotion, person[kArmR].pivot, {{}, Rx(-55.0f) * Rz(10.0f), {1, 1, 1}}).first);
  // The head's 6 degrees cancel the body's -6, so the boss leans back but looks straight ahead.
  const auto [headPose, headMotion] = Chain(bodyMotion, person[kHead].pivot, {{}, Rx(6.0f), {1, 1, 1}});
  BakePose(person[kHead], headPose);

  // The joined figure pivots where the hips ended up, at (0, 0.295, -0.2), rather than at the
  // standing hip height.
  ModelPart figure{"boss", bodyPose.Apply(kHip, kHip), {}};
  for (size_t i = kLegsL; i < kHead; ++i) {
    figure.vertices.insert(figure.vertices.end(), person[i].vertices.begin(), person[i].vertices.end());
  }
  m.parts.push_back(std::move(figure));
  ModelPart head = std::move(person[kHead]);
  head.name = "boss_head";
  // Baking moved the vertices but not the pivot, so it is carried to the seated neck here for
  // PoseBoss to turn the head about. This has to come after BakePose, which still needs the
  // standing pivot.
  head.pivot = headMotion.rotation * head.pivot + headMotion.offset;
  m.parts.push_back(std::move(head));
  return m;
}

Model BuildSofa() {
  MeshBuilder mb;
  for (const float x : {-0.43f, -0.19f}) {
    for (const float z : {-0.37f, 0.33f}) {
      mb.Box({x, 0.0f, z}, {x + 0.04f, 0.03f, z + 0.04f}, pal::kWoodDark);
    }
  }
  mb.Box({-0.44f, 0.03f, -0.38f}, {-0.16f, 0.14f, 0.38f}, pal::kTealDark);
  // The two seat cushions stop at z = -0.004 and 0.004, which leaves a narrow seam between them;
  // the back cushions repeat it.
  mb.Box({-0.38f, 0.14f, -0.33f}, {-0.16f, 0.2f, -0.004f}, pal::kTeal);
  mb.Box({-0.38f, 0.14f, 0.004f}, {-0.16f, 0.2f, 0.33f}, pal::kTeal);
  mb.Box({-0.45f, 0.03f, -0.38f}, {-0.38f, 0.42f, 0.38f}, pal::kTealDark);
  mb.Box({-0.38f, 0.2f, -0.33f}, {-0.345f, 0.37f, -0.004f}, pal::kTeal);
  mb.Box({-0.38f, 0.2f, 0.004f}, {-0.345f, 0.37f, 0.33f}, pal::kTeal);
  mb.Box({-0.45f, 0.03f, -0.4f}, {-0.16f, 0.3f, -0.33f}, pal::kTealDark);
  mb.Box({-0.45f, 0.03f, 0.33f}, {-0.16f, 0.3f, 0.4f}, pal::kTealDark);
  // Scatter cushions, tipped against the back.
  mb.Place(Rz(-18.0f), {-0.34f, 0.2f, 0.22f});
  mb.Box({0.0f, 0.0f, -0.07f}, {0.035f, 0.13f, 0.07f}, pal::kCoral);
  mb.Place(Rz(-14.0f), {-0.34f, 0.2f, -0.24f});
  mb.Box({0.0f, 0.0f, -0.06f}, {0.03f, 0.11f, 0.06f}, pal::kMustard);
  mb.ResetPlacement();
  Model m{"sofa", {}};
  m.parts.push_back(TakePart("sofa", {}, mb));
  return m;
}

Model BuildWaterCooler() {
  MeshBuilder mb;
  mb.Box({-0.44f, 0.0f, -0.09f}, {-0.26f, 0.32f, 0.09f}, pal::kWhite);
  mb.Box({-0.445f, 0.0f, -0.095f}, {-0.255f, 0.02f, 0.095f}, pal::kGreyLight);
  mb.Box({-0.26f, 0.03f, -0.07f}, {-0.255f, 0.12f, 0.07f}, pal::kGreyLight);    // cup cupboard
  mb.Box({-0.27f, 0.14f, -0.055f}, {-0.252f, 0.155f, 0.055f}, pal::kCharcoal);  // drip tray
  mb.Box({-0.27f, 0.215f, -0.045f}, {-0.252f, 0.245f, -0.015f}, pal::kSky);
  mb.Box({-0.27f, 0.215f, 0.015f}, {-0.252f, 0.245f, 0.045f}, pal::kCoral);
  // Upturned bottle.
  const Vec3 c{-0.35f, 0.32f, 0.0f};
  // The bottle's pieces are stacked without gaps: each starts where the one below ends, at 0,
  // 0.03, 0.065 and 0.225 above the cabinet, and touching ends share a radius.
  mb.Cylinder(c, 0.03f, 0.03f, kRound, pal::kWater);
  mb.Frustum(c + Vec3{0, 0.03f, 0}, 0.03f, 0.075f, 0.035f, kRound, pal::kWater);
  mb.Cylinder(c + Vec3{0, 0.065f, 0}, 0.075f, 0.16f, kRound, pal::kWater);
  mb.Frustum(c + Vec3{0, 0.225f, 0}, 0.075f, 0.05f, 0.025f, kRound, pal::kWater);
  Model m{"water_cooler", {}};
  m.parts.push_back(TakePart("water_cooler", {}, mb));
  return m;
}

Model BuildPlantShelf() {
  MeshBuilder mb;
  constexpr float kTop = 0.62f;
  mb.Box({-0.45f, 0.0f, -0.35f}, {-0.3f, kTop, -0.33f}, pal::kWood);
  mb.Box({-0.45f, 0.0f, 0.33f}, {-0.3f, kTop, 0.35f}, pal::kWood);
  mb.Box({-0.45f, 0.0f, -0.33f}, {-0.44f, kTop, 0.33f}, pal::kWoodDark);
  // The last board is placed by its underside, so its top is level with the sides at 0.62, the
  // height on which the plants stand.
  for (const float y : {0.0f, 0.2f, 0.4f, kTop - 0.02f}) {
    mb.Box({-0.44f, y, -0.33f}, {-0.3f, y + 0.02f, 0.33f}, pal::kWoodLight);
  }
  // Rows of books, spines out; one leans on the end of its row.
  constexpr std::array<Color, 6> kSpines{pal::kCoral, pal::kTeal, pal::kMustard, pal::kLavender, pal::kMint, pal::kSky};
  // The tallest book is 0.16 and the space between boards is 0.18, so no book cuts into the board
  // above.
  constexpr std::array<float, 7> kHeights{0.15f, 0.13f, 0.16f, 0.12f, 0.14f, 0.155f, 0.125f};
  constexpr std::array<float, 2> kShelves{0.02f, 0.22f};
  for (size_t shelf = 0; shelf < kShelves.size(); ++shelf) {
    float z = -0.32f + 0.02f * static_cast<float>(shelf);
    for (size_t i = 0; i < 8; ++i) {
      // The second shelf starts three steps further along the tables, so it does not repeat the
      // first. k reaches 10, past the end of both tables, hence the remainders below.
      const size_t k = i + shelf * 3;
      const float width = 0.028f + 0.006f * static_cast<float>(k % 3);
      const float height = kHeights[k % kHeights.size()];
      mb.Box({-0.43f, kShelves[shelf], z}, {-0.32f, kShelves[shelf] + height, z + width}, kSpines[k % kSpines.size()]);
      // Widths vary from 0.028 to 0.04 with 0.002 between books. On the first shelf eight of them
      // take up 0.282, so the row ends at about -0.038.
      z += width + 0.002f;
    }
    mb.Place(Rx(-20.0f), {-0.43f, kShelves[shelf], z + 0.004f});
    mb.Box({0.0f, 0.0f, 0.0f}, {0.11f, 0.13f, 0.03f}, kSpines[(shelf + 4) % kSpines.size()]);
    mb.ResetPlacement();
  }
  // Middle-top shelf: a box file and a small globe-ish ornament.
  mb.Box({-0.43f, 0.42f, -0.3f}, {-0.33f, 0.55f, -0.2f}, pal::kTealDark);
  mb.Octahedron({-0.375f, 0.47f, 0.2f}, {0.045f, 0.045f, 0.045f}, pal::kSky);
  mb.Box({-0.39f, 0.42f, 0.185f}, {-0.36f, 0.43f, 0.215f}, pal::kWoodDark);
  // On top: the plant and a little cactus.
  AddPlant(mb, {-0.375f, kTop, 0.18f}, 0.055f, 0.09f, 0.06f);
  mb.Frustum({-0.375f, kTop, -0.2f}, 0.03f, 0.035f, 0.04f, kRound, pal::kPeach);
  mb.Frustum({-0.375f, kTop + 0.04f, -0.2f}, 0.018f, 0.014f, 0.07f, 6, pal::kLeafDark);
  mb.Box({-0.38f, kTop + 0.07f, -0.18f}, {-0.37f, kTop + 0.1f, -0.17f}, pal::kLeafDark);
  Model m{"plant_shelf", {}};
  m.parts.push_back(TakePart("plant_shelf", {}, mb));
  return m;
}

Model BuildParticleQuad() {
  MeshBuilder mb;
  mb.Quad({}, 1.0f, 1.0f, pal::kWhite);
  Model m{"particle_quad", {}};
  m.parts.push_back(TakePart("quad", {}, mb));
  return m;
}

// ---------------------------------------------------------------------------------------------
// Animation

constexpr std::array<AnimationClip, 8> kPersonClips{{
    {"Walking", 0.8f, true},
    {"Working", 0.6f, true},
    {"Idle", 2.4f, true},
    {"Idle2", 3.0f, true},
    {"Idle3", 4.0f, true},
    {"Jump", 1.0f, false},
    {"Destroy", 0.5f, true},
    {"Run", 0.45f, true},
}};
// Pose accepts a state only if its name is in the model's clip table, and the duration given here
// is what the pose function receives as d.
constexpr std::array<AnimationClip, 1> kBossClips{{{"Idle", 3.0f, true}}};
constexpr std::array<AnimationClip, 2> kWindowClips{{{"Open", 0.4f, false}, {"Close", 0.4f, false}}};
// PoseDoor has its own fixed times that end at 1.2, so this duration must be changed together with
// them.
constexpr std::array<AnimationClip, 1> kDoorClips{{{"Door", 1.2f, false}}};

[[nodiscard]] float Smooth(float x) {
  // The input is clamped, so times before or after a movement give exactly 0 or 1. The curve is
  // flat at both ends: 0.25 gives about 0.156 and 0.5 gives 0.5.
  const float t = engine::Clamp01(x);
  return t * t * (3.0f - 2.0f * t);
}
// 0 -> 1 over [a, b].
[[nodiscard]] float Ramp(float t, float a, float b) { return Smooth((t - a) / (b - a)); }
// Up over [a, b], held, down over [c, d].
[[nodiscard]] float Envelope(float t, float a, float b, float c, float d) {
  // Needs a < b <= c < d, because Ramp divides by the length of each slope. With 0, 0.6, 2.2 and 3
  // the value is 0.5 at t = 0.3, 1 at t = 1 and 0.5 again at t = 2.6.
  return Ramp(t, a, b) * (1.0f - Ramp(t, c, d));
}
// k whole cycles per clip, so looping clips wrap without a jump.
[[nodiscard]] float Wave(float t, float duration, int k) {
  return std::sin(2.0f * engine::kPi * static_cast<float>(k) * t / duration);
}

// One moment of a person's animation, as offsets from the standing pose. Whatever an animation
// leaves unset stays at rest; PoseFromRig turns the whole into part poses.
struct PersonRig {
  LocalPose root;  // whole figure, about the hips
  std::array<LocalPose, kPersonParts> part{};
};

PersonRig Walking(float t, float d, float swing, float lean, float bob) {
  PersonRig r;
  const float s = Wave(t, d, 1);
  // The body rises twice per cycle, highest when the legs pass each other and lowest at full
  // stride. At t = 0 the swing is 0 and the bob full; a quarter cycle later it is the other way
  // round.
  r.root.translation.y = bob * (0.5f + 0.5f * std::cos(4.0f * engine::kPi * t / d));
  r.part[kLegsL].rotation = Rx(-swing * s);
  r.part[kLegsR].rotation = Rx(swing * s);
  // Each arm swings against the leg on its side. The lean is subtracted because arms inherit it
  // from the body; without that a runner's arms would hang 14 degrees off.
  r.part[kArmL].rotation = Rx(swing * s - lean) * Rz(4.0f);
  r.part[kArmR].rotation = Rx(-swing * s - lean) * Rz(-4.0f);
  r.part[kBody].rotation = Ry(5.0f * s) * Rx(lean);
  // Takes back 60 percent of the lean, so at 14 degrees the head is left tilted 5.6 degrees.
  r.part[kHead].rotation = Ry(-4.0f * s) * Rx(-lean * 0.6f);
  return r;
}

PersonRig Working(float t, float d) {
  PersonRig r;
  // Lifts the whole figure by the sitting height; the legs are then swung forward from the raised
  // hips.
  r.root.translation.y = kSitLift;
  // Feet dangle under the desk; hands tap at the keyboard, one after the other.
  r.part[kLegsL].rotation = Rx(-85.0f + 4.0f * Wave(t, d, 1));
  r.part[kLegsR].rotation = Rx(-85.0f - 4.0f * Wave(t, d, 1));
  r.part[kBody].rotation = Rx(12.0f);
  // Three taps per clip, added to one arm and taken from the other. With the body's 12 degree lean
  // the arms hold about 103 degrees from hanging, a little above level.
  const float tap = 6.0f * Wave(t, d, 3);
  r.part[kArmL].rotation = Rx(-115.0f + tap) * Rz(-6.0f);
  r.part[kArmR].rotation = Rx(-115.0f - tap) * Rz(6.0f);
  r.part[kHead].rotation = Rx(-8.0f + 2.0f * Wave(t, d, 2)) * Ry(3.0f * Wave(t, d, 1));
  return r;
}

PersonRig Breathing(float t, float d) {
  PersonRig r;
  const float b = Wave(t, d, 1);
  r.part[kBody].translation.y = 0.004f * b;
  // The chest widens without growing taller. Chain does not pass scale on, so arms and head keep
  // their size, but they do rise and fall with the body's shift.
  r.part[kBody].scale = {1.0f + 0.015f * b, 1.0f, 1.0f + 0.015f * b};
  r.part[kArmL].rotation = Rz(3.0f + 2.0f * b);
  r.part[kArmR].rotation = Rz(-3.0f - 2.0f * b);
  r.part[kHead].rotation = Rx(-2.0f * b) * Rz(2.0f * Wave(t, d, 1));
  return r;
}

PersonRig Stretching(float t, float d) {
  PersonRig r;
  // The envelope is 0 at both ends of the clip, and the wiggle is multiplied by it, so the loop
  // starts and ends standing still.
  const float e = Envelope(t, 0.0f, 0.6f, 2.2f, d);
  const float wiggle = 4.0f * e * Wave(t, d, 4);
  r.part[kBody].translation.y = 0.008f * e;
  r.part[kBody].rotation = Rx(-6.0f * e) * Rz(wiggle * 0.5f);
  r.part[kArmL].rotation = Rx(-170.0f * e) * Rz(12.0f * e + wiggle);
  r.part[kArmR].rotation = Rx(-170.0f * e) * Rz(-12.0f * e + wiggle);
  r.part[kHead].rotation = Rx(-15.0f * e);
  return r;
}

PersonRig LookingAround(float t, float d) {
  PersonRig r;
  // A hand shades the eyes while the head sweeps left and right.
  const float e = Envelope(t, 0.0f, 0.5f, d - 0.5f, d);
  const float sweep = Wave(t, d, 1);
  r.part[kBody].rotation = Ry(12.0f * sweep);
  // The head's turn adds to the body's, giving up to 62 degrees to each side.
  r.part[kHead].rotation = Ry(50.0f * sweep) * Rx(-5.0f * e);
  r.part[kArmR].rotation = Rx(-150.0f * e) * Rz(-25.0f * e);
  r.part[kArmL].rotation = Rz(25.0f * e);
  return r;
}

PersonRig Jump(float t) {
  PersonRig r;
  // Crouches fully by 0.28 and straightens by 0.4, then dips to 0.6 on landing at 0.86 and is
  // upright at 1.0.
  const float crouch = Ramp(t, 0.0f, 0.28f) * (1.0f - Ramp(t, 0.28f, 0.4f)) +
                       0.6f * Ramp(t, 0.78f, 0.86f) * (1.0f - Ramp(t, 0.86f, 1.0f));
  // The flight lasts from 0.36 to 0.8. The parabola below is 0 at both ends and reaches 1 halfway,
  // at t = 0.58.
  const float u = engine::Clamp01((t - 0.36f) / 0.44f);
  const float air = 4.0f * u * (1.0f - u);
  constexpr float kHeight = 0.13f;
  constexpr float kSquash = 0.25f;
  // Shortened legs under a lowered body keep the feet on the floor while crouching.
  r.root.translation.y = kHeight * air - kSquash * kHip.y * crouch;
  r.root.rotation = Rx(8.0f * air);
  // At full crouch the hip drops by 0.25 * 0.12 = 0.03 and the leg shrinks to 0.75 of its 0.12, or
  // 0.09, so the soles stay at 0. Both must use the same squash.
  const Vec3 legScale{1.0f, 1.0f - kSquash * crouch, 1.0f};
  r.part[kLegsL] = {{}, Rx(-30.0f * air), legScale};
  r.part[kLegsR] = {{}, Rx(15.0f * air), legScale};
  r.part[kBody].rotation = Rx(18.0f * crouch - 8.0f * air);
  r.part[kArmL].rotation = Rx(45.0f * crouch - 160.0f * air) * Rz(10.0f * air);
  r.part[kArmR].rotation = Rx(45.0f * crouch - 160.0f * air) * Rz(-10.0f * air);
  r.part[kHead].rotation = Rx(10.0f * crouch - 10.0f * air);
  return r;
}

PersonRig Destroy(float t) {
  PersonRig r;
  // Slow wind-up over the head, a fast smash, a small recoil: and again.
  const float raise = Ramp(t, 0.0f, 0.3f);
  const float smash = engine::Clamp01((t - 0.3f) / 0.08f);
  const float recoil = Ramp(t, 0.38f, 0.5f);
  // Goes from -40 to -175 degrees by 0.3, down to -30 at 0.38 and back to -40 at 0.5, so the loop
  // closes. Squaring the smash makes the arms speed up toward the blow.
  const float angle = -40.0f - 135.0f * raise + 145.0f * smash * smash - 10.0f * recoil;
  // Peaks at the moment of the blow and fades with the recoil; it drives the small dip of body and
  // head.
  const float impact = smash * (1.0f - recoil);
  r.part[kLegsL].rotation = Rz(6.0f);
  r.part[kLegsR].rotation = Rz(-6.0f);
  r.part[kBody].translation.y = -0.008f * impact;
  r.part[kBody].rotation = Rx(10.0f + 8.0f * impact);
  r.part[kArmL].rotation = Rx(angle) * Rz(8.0f);
  r.part[kArmR].rotation = Rx(angle) * Rz(-8.0f);
  r.part[kHead].rotation = Rx(-5.0f + 10.0f * impact);
  return r;
}

// Lowest point of a swung leg below its hip joint, to keep shoes out of the floor.
[[nodiscard]] float LowestFootPoint(const Quat& legRotation) {
  // Tries the eight corners of the leg box, with one bit of i choosing each axis. The result is
  // never above the joint; an unturned leg gives -0.12.
  float lowest = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) != 0 ? kLegMax.x : kLegMin.x, (i & 2) != 0 ? kLegMax.y : kLegMin.y,
                      (i & 4) != 0 ? kLegMax.z : kLegMin.z};
    lowest = std::min(lowest, (legRotation * corner).y);
  }
  return lowest;
}

void PoseFromRig(PersonRig rig, const Model& model, std::vector<PartPose>& out) {
  const float lowest = std::min(LowestFootPoint(rig.part[kLegsL].rotation), LowestFootPoint(rig.part[kLegsR].rotation));
  // Squashed legs are skipped because LowestFootPoint measures them at full length. A crouching
  // jump would be lifted off the floor, though it already keeps its own feet down.
  const bool legsScaled = rig.part[kLegsL].scale.y != 1.0f || rig.part[kLegsR].scale.y != 1.0f;
  if (!legsScaled) {
    // Raises the figure, never lowers it. In a walk at full swing the rear shoe reaches 0.1271
    // below a hip at 0.12, so the root goes up by 0.0071.
    rig.root.translation.y += std::max(0.0f, -(kHip.y + rig.root.translation.y + lowest));
  }
  const Vec3 hip = model.parts[kBody].pivot;
  // Turns the figure about the hips instead of the floor: the offset is chosen so that the hip
  // moves by the root translation alone.
  const Rigid root{rig.root.rotation, hip + rig.root.translation - rig.root.rotation * hip};
  const auto [bodyPose, bodyMotion] = Chain(root, hip, rig.part[kBody]);
  out[kBody] = bodyPose;
  // Legs hang from the root and the parts below it hang from the body, so bending forward carries
  // arms and head along but leaves the feet where they are.
  for (const size_t leg : {kLegsL, kLegsR}) {
    out[leg] = Chain(root, model.parts[leg].pivot, rig.part[leg]).first;
  }
  for (const size_t upper : {kArmL, kArmR, kHead}) {
    out[upper] = Chain(bodyMotion, model.parts[upper].pivot, rig.part[upper]).first;
  }
}

void PosePerson(const Model& model, std::string_view state, float t, float d, std::vector<PartPose>& out) {
  // The names must match kPersonClips. Walking and running share one function with different
  // swing, lean and bob; a name not matched here leaves the rest poses in place.
  if (state == "Walking") return PoseFromRig(Walking(t, d, 28.0f, 0.0f, 0.006f), model, out);
  if (state == "Run") return PoseFromRig(Walking(t, d, 50.0f, 14.0f, 0.018f), model, out);
  if (state == "Working") return PoseFromRig(Working(t, d), model, out);
  if (state == "Idle") return PoseFromRig(Breathing(t, d), model, out);
  if (state == "Idle2") return PoseFromRig(Stretching(t, d), model, out);
  if (state == "Idle3") return PoseFromRig(LookingAround(t, d), model, out);
  if (state == "Jump") return PoseFromRig(Jump(t), model, out);
  if (state == "Destroy") return PoseFromRig(Destroy(t), model, out);
}

void PoseBoss(float t, float d, std::vector<PartPose>& out) {
  const float b = Wave(t, d, 1);
  // Figure and head are separate parts with no parent between them, so both need the same rise or
  // the neck would open.
  out[kBossFigure].translation.y = 0.003f * b;
  out[kBossHead].translation.y = 0.003f * b;
  out[kBossHead].rotation = Ry(15.0f * b) * Rx(4.0f * Wave(t, d, 2));
}

void PoseWindow(std::string_view state, float t, float d, std::vector<PartPose>& out) {
  // Closing is opening played backward, so it starts at the 75 degrees where opening stopped. The
  // sashes turn in opposite directions because their hinges face each other, and both swing into
  // the room.
  const float open = state == "Open" ? Ramp(t, 0.0f, d) : 1.0f - Ramp(t, 0.0f, d);
  out[kSashLeft].rotation = Ry(kSashOpenDegrees * open);
  out[kSashRight].rotation = Ry(-kSashOpenDegrees * open);
}

void PoseDoor(float t, std::vector<PartPose>& out) {
  // Swing open fast, hold while someone walks through, fall shut with a little bounce.
  float angle = kDoorOpenDegrees * Ramp(t, 0.0f, 0.3f);
  // Later blocks replace the angle set earlier, so their order matters. The door holds 95 degrees
  // from 0.3 to 0.75, then falls faster and faster, and is shut at 1.1.
  if (t > 0.75f) {
    const float u = engine::Clamp01((t - 0.75f) / 0.35f);
    angle = kDoorOpenDegrees * (1.0f - u * u);
  }
  if (t > 1.1f) {
    // A single half wave: 4 degrees at 1.15 and closed again at 1.2, the pose that is then held.
    angle = 4.0f * std::sin(engine::kPi * engine::Clamp01((t - 1.1f) / 0.1f));
  }
  out[kDoorLeaf].rotation = Ry(angle);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ModelCatalogue::ModelCatalogue() {
  // Stores a model with the rig that decides its clips and pose function. Names must be unique,
  // since a lookup stops at the first match, and the order of these calls is the order Names
  // returns.
  auto add = [this](Model model, Rig rig) { entries_.push_back({std::move(model), rig}); };
  add(BuildFloor(), Rig::None);
  add(BuildDesk(), Rig::None);
  add(BuildWall(), Rig::None);
  add(BuildWindowWall(), Rig::Window);
  add(BuildDoor(), Rig::Door);
  add(BuildBossCorner(), Rig::Boss);
  add(BuildSofa(), Rig::None);
  add(BuildWaterCooler(), Rig::None);
  add(BuildPlantShelf(), Rig::None);
  // Style values are given in field order: look, skin, hair, top, bottom, shoes, accent.
  add(BuildEmployee("employee_a", {Look::Tie, pal::kSkinLight, pal::kHairBrown, pal::kSky, pal::kTrousers,
                                   pal::kShoeBrown, pal::kCoral}),
      Rig::Person);
  add(BuildEmployee("employee_b", {Look::LongHair, pal::kSkinTan, pal::kHairDark, pal::kLavender, pal::kTeal, pal::kInk,
                                   pal::kMustard}),
      Rig::Person);
  add(BuildEmployee("employee_c", {Look::CapHoodie, pal::kSkinDeep, pal::kHairBlack, pal::kMustard, pal::kDenim,
                                   pal::kWhite, pal::kTeal}),
      Rig::Person);
  add(BuildParticleQuad(), Rig::None);
}

const ModelCatalogue::Entry* ModelCatalogue::FindEntry(std::string_view name) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.model.name == name; });
  // An unknown name gives null, which callers here test before use. The pointer refers to the
  // stored entry and not to a copy.
  return it != entries_.end() ? &*it : nullptr;
}

const Model* ModelCatalogue::Find(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e != nullptr ? &e->model : nullptr;
}

std::vector<std::string_view> ModelCatalogue::Names() const {
  std::vector<std::string_view> names;
  names.reserve(entries_.size());
  // The views point at the stored names, so they are good only as long as the catalogue lives.
  for (const Entry& e : entries_) names.emplace_back(e.model.name);
  return names;
}

std::span<const AnimationClip> ModelCatalogue::Clips(const Model& model) const {
  const Entry* e = FindEntry(model.name);
  // Looked up by the model's name, so a copy of a model gets the same clips. An unknown model is
  // treated like one without a rig and gets an empty span. The spans refer to constant tables and
  // do not depend on the catalogue.
  switch (e != nullptr ? e->rig : Rig::None) {
    case Rig::Person:
      return kPersonClips;
    case Rig::Boss:
      return kBossClips;
    case Rig::Window:
      return kWindowClips;
    case Rig::Door:
      return kDoorClips;
    case Rig::None:
      break;
  }
  return {};
}

void ModelCatalogue::Pose(const Model& model, std::string_view state, float stateTime,
                          std::vector<PartPose>& out) const {
  // The list is sized and set to rest poses before anything else, so each early return below still
  // leaves a usable result. The pose functions rely on this size when they write by index.
  out.assign(model.parts.size(), PartPose{});
  const Entry* e = FindEntry(model.name);
  // A model that shares a name but has a different number of parts stays at rest, since the enum
  // indices might run past the end of its list.
  if (e == nullptr || e->model.parts.size() != model.parts.size()) return;
  const std::span<const AnimationClip> clips = Clips(e->model);
  const auto clip = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == state; });
  if (clip == clips.end()) return;

  // A clip that loops wraps; one that plays once holds its last pose. Bad times read as 0.
  float t = std::isfinite(stateTime) && stateTime > 0.0f ? stateTime : 0.0f;
  // After 2 seconds, Walking with 0.8 wraps to 0.4, while Jump with 1.0 stays at 1.0. A looping
  // time never reaches the duration itself.
  t = clip->loop ? std::fmod(t, clip->duration) : std::min(t, clip->duration);
  switch (e->rig) {
    case Rig::Person:
      PosePerson(e->model, state, t, clip->duration, out);
      break;
    case Rig::Boss:
      PoseBoss(t, clip->duration, out);
      break;
    case Rig::Window:
      PoseWindow(state, t, clip->duration, out);
      break;
    case Rig::Door:
      PoseDoor(t, out);
      break;
    // Not reached in practice: a model without a rig has no clips and has already returned above.
    case Rig::None:
      break;
  }
}

}  // namespace cubiklo::desktop
