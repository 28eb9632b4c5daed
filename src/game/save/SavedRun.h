#pragma once
// A run in progress as plain values: what a save file holds (docs/SAVE-FORMAT.md). Capture
// (SaveCapture) fills one from a running world, the codec (SaveCodec) writes and reads it
// as TOML, and the restorer (RunRestorer) builds a game from it.
//
// Floats are kept exactly: the codec writes them as doubles with enough digits to read the
// same bits back, so a run read from a file goes on with the very numbers it stopped with.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ManagementSettings.h"
#include "game/core/Unlocks.h"

namespace cubiklo {

struct SavedVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const SavedVec3&) const = default;
};

struct SavedQuat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
  bool operator==(const SavedQuat&) const = default;
};

// One office fixture by the cell it stands on and, for spots and windows, which of the
// fixture's points it is (an idle object may carry several).
struct SavedCell {
  float x = 0.0f;
  float z = 0.0f;
  int point = 0;
  bool operator==(const SavedCell&) const = default;
};

// The walk of a navigation agent, corner by corner.
struct SavedWalk {
  bool onMesh = false;
  bool stopped = false;
  bool hasDestination = false;
  bool pending = false;
  bool hasPath = false;
  bool arrived = false;
  bool standsOnPolygon = false;  // the agent knows the polygon under it (it stands still)
  float speed = 0.0f;
  float remaining = 0.0f;
  SavedVec3 position;
  SavedVec3 velocity;
  SavedVec3 destination;
  std::vector<SavedVec3> corners;
  std::vector<float> lengthsAfter;  // one per corner
  int nextCorner = 0;
  bool operator==(const SavedWalk&) const = default;
};

// Where an employee goes and what it does on arrival.
enum class SavedPlace : int { None = 0, Desk, Idle, Window, Door };
enum class SavedArrival : int { None = 0, Work, Idle, Idle2, Idle3, Smash, Jump, Away, Leave, Wander };

struct SavedEmployee {
  int number = 0;
  int model = 0;         // which employee template
  bool onRoster = true;  // false: fired or jumping, still walking out
  int desk = -1;         // index in the office's desk list
  std::string state;     // the behaviour machine's state
  float happiness = 0.0f;
  float lastActionTime = 0.0f;
  float nextProcrastinationTime = 0.0f;
  float nextRequestTime = 0.0f;
  bool forceWork = false;
  int request = 0;  // RequestType
  int requestValue = 0;
  int holidayDaysLeft = 0;
  bool releasing = false;
  bool raging = false;
  bool fired = false;
  float sinceLastMoney = 0.0f;
  double nextCheckAt = 0.0;  // when the behaviour machine next checks its transitions
  // Body and walk.
  SavedVec3 position;
  SavedQuat rotation;
  bool visible = true;
  bool walking = true;  // the navigation agent is enabled
  SavedPlace target = SavedPlace::None;
  int targetIndex = -1;  // of the idle spot or window
  int window = -1;       // the window of a jump
  SavedArrival arrival = SavedArrival::None;
  // What the walk heads for, which a rage leaves apart from `target`.
  SavedPlace navTargetPlace = SavedPlace::None;
  int navTargetIndex = -1;
  bool snapped = false;
  bool jumpStarted = false;
  float walkSpeed = 1.0f;
  SavedWalk walk;
  // Animation.
  std::string animation;
  float animationTime = 0.0f;
  std::string previousAnimation;
  float previousAnimationTime = 0.0f;
  float fadeTime = 0.0f;
  float fadeLength = 0.0f;
  int animationEntered = 0;
  // The request on show: over the head (0 none, else RequestType + 1) or in the list.
  int headSign = 0;
  bool forceWorkShown = false;
  bool fireShown = false;
  bool bubbleShown = false;
  bool screamShown = false;
  std::optional<double> screamAt;  // the scream bubble of a jump still to come
  bool operator==(const SavedEmployee&) const = default;
};

struct SavedCandidate {
  std::string name;
  float happiness = 0.0f;
  int moneyCost = 0;
  bool operator==(const SavedCandidate&) const = default;
};

// A sound still playing, which keeps a new one of its kind from starting.
struct SavedSound {
  std::string kind;
  double endsAt = 0.0;
  bool operator==(const SavedSound&) const = default;
};

struct SavedRun {
  static constexpr int kVersion = 1;

  // The world's clocks and generator.
  double time = 0.0;
  double unscaledTime = 0.0;
  std::uint64_t frameCount = 0;
  int speed = 1;
  std::string random;      // the world generator's state
  std::string nameRandom;  // the candidate names' own generator

  // The day clock and the quarter.
  int day = 0;
  double nextDayAt = 0.0;
  int quarterlyEvent = 0;  // drawn for the open panel, or the last one
  bool quarterlyOpen = false;
  std::optional<double> quarterlyPauseAt;  // the panel's pause still on its way
  bool quarterlyPaused = false;

  // Money and the office.
  int money = 0;
  int initialMoney = 0;
  std::int64_t totalChange = 0;
  int negativeDays = 0;
  int officeSize = 0;
  int previousExpandCost = 0;
  // The office began its last growth step at the moment of the save; it is rebuilt one step
  // smaller and that step placed again as it was.
  bool growingNow = false;
  std::vector<SavedCell> desks;  // in the office's desk order
  std::vector<bool> desksFilled;
  std::vector<SavedCell> idleSpots;
  std::vector<SavedCell> windows;

  // Hiring.
  int daysForNextCandidate = 0;
  bool firstCandidateDrawn = false;
  std::optional<SavedCandidate> candidate;
  int hired = 0;  // employees hired so far, the next number less one

  // Standing orders and unlocks.
  ManagementSettings settings;
  Unlocks unlocks;

  std::vector<SavedEmployee> employees;  // in the order they were made
  std::optional<double> audioClock;      // the sound device's own clock, when it keeps one
  std::vector<SavedSound> sounds;
  // The request list from the top, by employee number.
  std::vector<int> bubbleOrder;

  // Whatever the host that plays keeps of its own (the simulator's player); a game ignores it.
  std::map<std::string, std::int64_t> host;

  bool operator==(const SavedRun&) const = default;
};

// What the main menu shows of a saved run without building it.
struct SaveSummary {
  int day = 0;
  int money = 0;
  int employees = 0;
};

}  // namespace cubiklo
