/*
 * Turns a SavedRun into TOML text and back. On the way out, Document builds one tree of tables and
 * Encode formats it; on the way in, Parse makes a tree from the text and ReadDocument pulls each
 * value through a Reader that checks its type and range. A failed check throws FormatError, which
 * Decode catches and hands back as text, so a caller gets a whole run or a message and no
 * half-filled run. The two directions share nothing but their key names, so a key added or renamed
 * on one side must be changed on the other too.
 */
#include "game/save/SaveCodec.h"

#include <toml++/toml.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace cubiklo {
namespace {

// A decoding failure: "key: reason".
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------
// Writing

toml::array Vec(const SavedVec3& v) { return toml::array{double{v.x}, double{v.y}, double{v.z}}; }
// Component order is x, y, z, w, the order in which Reader::Quat takes them back. Widening a float
// to double is exact, so narrowing it again on load gives the same float.
toml::array Quat(const SavedQuat& q) { return toml::array{double{q.x}, double{q.y}, double{q.z}, double{q.w}}; }

// Each cell becomes a short list, for example [1.5, -2.0, 0], with the point as a whole number.
// ReadCells insists on exactly these three entries in this order.
toml::array Cells(const std::vector<SavedCell>& cells) {
  toml::array list;
  for (const SavedCell& c : cells) list.push_back(toml::array{double{c.x}, double{c.z}, c.point});
  return list;
}

// Corners and lengths_after are parallel lists, one length per corner. ReadWalk refuses a walk
// whose two lists differ in size, so anything that shortens one must shorten the other.
toml::table WalkTable(const SavedWalk& w) {
  toml::array corners;
  for (const SavedVec3& c : w.corners) corners.push_back(Vec(c));
  toml::array lengths;
  // Stored as doubles because TOML has a single floating-point type, of 64 bits.
  for (const float l : w.lengthsAfter) lengths.push_back(double{l});
  return toml::table{{"on_mesh", w.onMesh},
                     {"stopped", w.stopped},
                     {"has_destination", w.hasDestination},
                     {"pending", w.pending},
                     {"has_path", w.hasPath},
                     {"arrived", w.arrived},
                     {"stands_on_polygon", w.standsOnPolygon},
                     {"speed", double{w.speed}},
                     {"remaining", double{w.remaining}},
                     {"position", Vec(w.position)},
                     {"velocity", Vec(w.velocity)},
                     {"destination", Vec(w.destination)},
                     {"corners", std::move(corners)},
                     {"lengths_after", std::move(lengths)},
                     {"next_corner", w.nextCorner}};
}

// Every key here except scream_at is required by ReadEmployee. Places and arrivals are stored as
// the number of their enumerator, so reordering those enums changes the meaning of saves already
// written.
toml::table EmployeeTable(const SavedEmployee& e) {
  toml::table t{{"number", e.number},
                {"model", e.model},
                {"on_roster", e.onRoster},
                {"desk", e.desk},
                {"state", e.state},
                {"happiness", double{e.happiness}},
                {"last_action_time", double{e.lastActionTime}},
                {"next_procrastination_time", double{e.nextProcrastinationTime}},
                {"next_request_time", double{e.nextRequestTime}},
                {"force_work", e.forceWork},
                {"request", e.request},
                {"request_value", e.requestValue},
                {"holiday_days_left", e.holidayDaysLeft},
                {"releasing", e.releasing},
                {"raging", e.raging},
                {"fired", e.fired},
                {"since_last_money", double{e.sinceLastMoney}},
                {"next_check_at", e.nextCheckAt},
                {"position", Vec(e.position)},
                {"rotation", Quat(e.rotation)},
                {"visible", e.visible},
                {"walking", e.walking},
                {"target", static_cast<int>(e.target)},
                {"target_index", e.targetIndex},
                {"window", e.window},
                {"arrival", static_cast<int>(e.arrival)},
                {"walk_target", static_cast<int>(e.navTargetPlace)},
                {"walk_target_index", e.navTargetIndex},
                {"snapped", e.snapped},
                {"jump_started", e.jumpStarted},
                {"walk_speed", double{e.walkSpeed}},
                {"animation", e.animation},
                {"animation_time", double{e.animationTime}},
                {"previous_animation", e.previousAnimation},
                {"previous_animation_time", double{e.previousAnimationTime}},
                {"fade_time", double{e.fadeTime}},
                {"fade_length", double{e.fadeLength}},
                {"animation_entered", e.animationEntered},
                {"head_sign", e.headSign},
                {"force_work_shown", e.forceWorkShown},
                {"fire_shown", e.fireShown},
                {"bubble_shown", e.bubbleShown},
                {"scream_shown", e.screamShown}};
  // TOML has no null, so an empty optional is expressed by leaving the key out; the reader asks
  // Has before reading it.
  if (e.screamAt) t.insert("scream_at", *e.screamAt);
  t.insert("walk", WalkTable(e.walk));
  return t;
}

// Lists are inserted even when they are empty, because the reader treats a missing list as an
// error. Only pause_at, candidate, scream_at and sound_clock may be absent. The order of the
// inserts does not set the order in the text, since a toml::table keeps its keys sorted.
toml::table Document(const SavedRun& run) {
  toml::table doc;
  doc.insert("version", SavedRun::kVersion);
  // TOML integers are signed 64-bit, hence the cast of the frame count; the reader accepts 0 to
  // INT64_MAX for it, so the value survives the trip within that range.
  doc.insert("clock", toml::table{{"time", run.time},
                                  {"unscaled_time", run.unscaledTime},
                                  {"frame", static_cast<std::int64_t>(run.frameCount)},
                                  {"speed", run.speed},
                                  {"day", run.day},
                                  {"next_day_at", run.nextDayAt}});
  // Both values travel as strings that nothing here looks into; the reader checks only that they
  // are strings.
  doc.insert("random", toml::table{{"world", run.random}, {"names", run.nameRandom}});
  toml::table quarter{{"event", run.quarterlyEvent}, {"open", run.quarterlyOpen}, {"paused", run.quarterlyPaused}};
  if (run.quarterlyPauseAt) quarter.insert("pause_at", *run.quarterlyPauseAt);
  doc.insert("quarter", std::move(quarter));
  doc.insert("money", toml::table{{"balance", run.money},
                                  {"initial", run.initialMoney},
                                  {"total_change", run.totalChange},
                                  {"negative_days", run.negativeDays}});
  // One flag per desk, in the order of the desks list. The reader pairs them by position and
  // refuses lists of different length.
  toml::array filled;
  for (const bool f : run.desksFilled) filled.push_back(f);
  doc.insert("office", toml::table{{"size", run.officeSize},
                                   {"previous_expand_cost", run.previousExpandCost},
                                   {"growing_now", run.growingNow},
                                   {"desks", Cells(run.desks)},
                                   {"desks_filled", std::move(filled)},
                                   {"idle_spots", Cells(run.idleSpots)},
                                   {"windows", Cells(run.windows)}});
  toml::table hiring{
      {"days_for_next", run.daysForNextCandidate}, {"first_drawn", run.firstCandidateDrawn}, {"hired", run.hired}};
  // With nobody waiting, the whole candidate table is left out rather than written with blank
  // fields.
  if (run.candidate) {
    hiring.insert("candidate", toml::table{{"name", run.candidate->name},
                                           {"happiness", double{run.candidate->happiness}},
                                           {"cost", run.candidate->moneyCost}});
  }
  doc.insert("hiring", std::move(hiring));
  const ManagementSettings& s = run.settings;
  doc.insert("orders", toml::table{{"work_level", s.workLevel},
                                   {"holiday_next", s.isHoliday},
                                   {"auto_recruit", s.isAutoRecruit},
                                   {"recruit_money", s.recruitMoney},
                                   {"auto_raise", s.isAutoRise},
                                   {"raise_money", s.riseMoney},
                                   {"event_in_force", s.randomEvent}});
  doc.insert("unlocks",
             toml::table{
                 {"intensity", run.unlocks.intensity}, {"raises", run.unlocks.raises}, {"hiring", run.unlocks.hiring}});
  toml::array employees;
  for (const SavedEmployee& e : run.employees) employees.push_back(EmployeeTable(e));
  doc.insert("employee", std::move(employees));
  toml::array bubbles;
  // The order of this list is kept as it stands in the run, and loading appends the numbers in the
  // same order.
  for (const int number : run.bubbleOrder) bubbles.push_back(number);
  doc.insert("request_list", std::move(bubbles));
  toml::array sounds;
  for (const SavedSound& s2 : run.sounds) sounds.push_back(toml::table{{"kind", s2.kind}, {"ends_at", s2.endsAt}});
  doc.insert("sound", std::move(sounds));
  if (run.audioClock) doc.insert("sound_clock", *run.audioClock);
  toml::table host;
  // The keys of this table are not fixed: whatever the map holds is written, and ReadDocument
  // takes back every key it finds, provided its value is a whole number.
  for (const auto& [key, value] : run.host) host.insert(key, value);
  doc.insert("host", std::move(host));
  return doc;
}

// ---------------------------------------------------------------------------------------
// Reading

class Reader {
 public:
  // Holds a pointer to the table, not a copy, so the parsed document must outlive every Reader
  // made from it. The path in where is copied, and is empty for the top level.
  Reader(const toml::table& table, std::string where) : table_(&table), where_(std::move(where)) {}

  // All typed getters go through here, which makes every key required unless the caller has asked
  // Has first.
  [[nodiscard]] const toml::node& Node(std::string_view key) const {
    const toml::node* node = table_->get(key);
    if (node == nullptr) throw FormatError(Name(key) + " is missing");
    return *node;
  }
  [[nodiscard]] bool Has(std::string_view key) const { return table_->get(key) != nullptr; }

  // value_exact does no conversion, so 3.0 or true is refused where 3 is expected. Both bounds are
  // inclusive.
  [[nodiscard]] std::int64_t Int64(std::string_view key, std::int64_t min, std::int64_t max) const {
    const auto value = Node(key).value_exact<std::int64_t>();
    if (!value) throw FormatError(Name(key) + " is not a whole number");
    if (*value < min || *value > max) throw FormatError(Name(key) + " is out of range");
    return *value;
  }
  [[nodiscard]] int Int(std::string_view key, int min = INT_MIN, int max = INT_MAX) const {
    // The cast cannot lose anything: the bounds are ints, so Int64 has already refused a value
    // such as 3000000000.
    return static_cast<int>(Int64(key, min, max));
  }
  // Lets infinity and NaN through, as TOML can spell both; Time and ToFloat apply their own limits
  // afterwards.
  [[nodiscard]] double Double(std::string_view key) const { return AsDouble(Node(key), Name(key)); }
  [[nodiscard]] double Time(std::string_view key) const {
    const double value = Double(key);
    // Zero is a valid time; infinity, NaN and negative values are not.
    if (!std::isfinite(value) || value < 0.0) throw FormatError(Name(key) + " is not a time");
    return value;
  }
  [[nodiscard]] float Float(std::string_view key) const { return ToFloat(Double(key), Name(key)); }
  [[nodiscard]] bool Bool(std::string_view key) const {
    const auto value = Node(key).value_exact<bool>();
    if (!value) throw FormatError(Name(key) + " is not true or false");
    return *value;
  }
  [[nodiscard]] std::string String(std::string_view key) const {
    const auto value = Node(key).value_exact<std::string>();
    if (!value) throw FormatError(Name(key) + " is not a string");
    return *value;
  }
  // The new Reader carries the longer path, so errors deep in the document name their place: from
  // employee[2], through walk, a lost speed reads "employee[2].walk.speed is missing".
  [[nodiscard]] Reader Table(std::string_view key) const {
    const toml::table* table = Node(key).as_table();
    if (table == nullptr) throw FormatError(Name(key) + " is not a table");
    return Reader(*table, Name(key));
  }
  [[nodiscard]] const toml::array& Array(std::string_view key) const {
    const toml::array* array = Node(key).as_array();
    if (array == nullptr) throw FormatError(Name(key) + " is not a list");
    return *array;
  }
  [[nodiscard]] SavedVec3 Vec(std::string_view key) const {
    // Floats throws unless the list has exactly three entries, which is what makes the fixed
    // indexes below valid.
    const std::vector<float> v = Floats(Array(key), Name(key), 3);
    return {v[0], v[1], v[2]};
  }
  [[nodiscard]] SavedQuat Quat(std::string_view key) const {
    const std::vector<float> v = Floats(Array(key), Name(key), 4);
    return {v[0], v[1], v[2], v[3]};
  }
  [[nodiscard]] std::string Name(std::string_view key) const {
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
  }

  // Whole numbers are accepted as well, so a hand-written 5 works where the encoder would put 5.0.
  // Integers beyond 2^53 may be rounded by the conversion.
  static double AsDouble(const toml::node& node, const std::string& name) {
    if (const auto d = node.value_exact<double>()) return *d;
    if (const auto i = node.value_exact<std::int64_t>()) return static_cast<double>(*i);
    throw FormatError(name + " is not a number");
  }
  // Infinity passes and stays infinity, so a single float such as a walk's remaining distance may
  // hold it. NaN is refused.
  static float ToFloat(double value, const std::string& name) {
    if (std::isnan(value)) throw FormatError(name + " is not a number");
    // Converting a finite double outside the float range is undefined behaviour, so 1e39 must be
    // stopped before the cast. The isfinite test comes first because infinity also exceeds FLT_MAX
    // and is meant to pass.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX))
      throw FormatError(name + " is out of range");
    return static_cast<float>(value);
  }
  // A count of 0 means any length, not an empty list; a caller that needs an empty list must check
  // that itself, as ReadWalk does.
  static std::vector<float> Floats(const toml::array& array, const std::string& name, std::size_t count) {
    if (count != 0 && array.size() != count) throw FormatError(name + " needs " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
      const std::string item = name + "[" + std::to_string(i) + "]";
      const double v = AsDouble(array[i], item);
      // Stricter than a single Float: infinity is refused inside lists, so positions, rotations,
      // cells and corners are finite once loaded.
      if (!std::isfinite(v)) throw FormatError(item + " is not a finite number");
      out.push_back(ToFloat(v, item));
    }
    return out;
  }

 private:
  const toml::table* table_;
  std::string where_;
};

// An empty list is valid and gives no cells. One bad cell fails the whole load, with its index in
// the message, such as office.desks[3].
std::vector<SavedCell> ReadCells(const Reader& r, std::string_view key) {
  std::vector<SavedCell> cells;
  const toml::array& list = r.Array(key);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = r.Name(key) + "[" + std::to_string(i) + "]";
    const toml::array* cell = list[i].as_array();
    if (cell == nullptr || cell->size() != 3) throw FormatError(name + " is not [x, z, point]");
    // A coordinate that is not a number turns into NaN here, which Floats then refuses, so no
    // separate type check is needed for the two entries.
    const std::vector<float> xz =
        Reader::Floats(toml::array{(*cell)[0].value_or(NAN), (*cell)[1].value_or(NAN)}, name, 2);
    const auto point = (*cell)[2].value_exact<std::int64_t>();
    // The test for a missing value must come first, as the comparisons read through the optional.
    // Points 0 to 64 are accepted.
    if (!point || *point < 0 || *point > 64) throw FormatError(name + " has no point number");
    cells.push_back({xz[0], xz[1], static_cast<int>(*point)});
  }
  return cells;
}

// Corners are read before lengths_after and next_corner, because both are checked against the
// number of corners.
SavedWalk ReadWalk(const Reader& r) {
  SavedWalk w;
  w.onMesh = r.Bool("on_mesh");
  w.stopped = r.Bool("stopped");
  w.hasDestination = r.Bool("has_destination");
  w.pending = r.Bool("pending");
  w.hasPath = r.Bool("has_path");
  w.arrived = r.Bool("arrived");
  w.standsOnPolygon = r.Bool("stands_on_polygon");
  w.speed = r.Float("speed");
  w.remaining = r.Float("remaining");
  w.position = r.Vec("position");
  w.velocity = r.Vec("velocity");
  w.destination = r.Vec("destination");
  const toml::array& corners = r.Array("corners");
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::string name = r.Name("corners") + "[" + std::to_string(i) + "]";
    const toml::array* corner = corners[i].as_array();
    if (corner == nullptr) throw FormatError(name + " is not a point");
    const std::vector<float> v = Reader::Floats(*corner, name, 3);
    w.corners.push_back({v[0], v[1], v[2]});
  }
  // With four corners this demands four lengths. With no corners the count is 0, which Floats
  // takes as any length, so the next line has to cover that case.
  w.lengthsAfter = Reader::Floats(r.Array("lengths_after"), r.Name("lengths_after"), w.corners.size());
  if (w.corners.empty() && !w.lengthsAfter.empty()) throw FormatError(r.Name("lengths_after") + " has no corners");
  // The upper bound is the number of corners, not the last index: with three corners 3 is
  // accepted, one past the end, and so is 0 for a walk without corners. Code that indexes with it
  // must allow for that.
  w.nextCorner = r.Int("next_corner", 0, static_cast<int>(w.corners.size()));
  return w;
}

// The cast is valid only because the number was checked against 0 to last. It relies on
// enumerators numbered from 0 without gaps and on last being the final one, so a new enumerator at
// the end means changing the callers.
template <class E>
E Enum(const Reader& r, std::string_view key, E last) {
  return static_cast<E>(r.Int(key, 0, static_cast<int>(last)));
}

// Stops at the first bad field, so the message names one problem at a time. Keys the reader does
// not ask for are ignored.
SavedEmployee ReadEmployee(const Reader& r) {
  SavedEmployee e;
  // Numbers start at 1, the same lower limit that request_list applies to the numbers it refers
  // to.
  e.number = r.Int("number", 1);
  e.model = r.Int("model", 0, 1000);
  e.onRoster = r.Bool("on_roster");
  // -1 is let through beside the indexes from 0 up, here and for target_index, window and
  // walk_target_index.
  e.desk = r.Int("desk", -1);
  e.state = r.String("state");
  e.happiness = r.Float("happiness");
  e.lastActionTime = r.Float("last_action_time");
  e.nextProcrastinationTime = r.Float("next_procrastination_time");
  e.nextRequestTime = r.Float("next_request_time");
  e.forceWork = r.Bool("force_work");
  e.request = r.Int("request", 0, 1);
  e.requestValue = r.Int("request_value");
  e.holidayDaysLeft = r.Int("holiday_days_left", 0);
  e.releasing = r.Bool("releasing");
  e.raging = r.Bool("raging");
  e.fired = r.Bool("fired");
  e.sinceLastMoney = r.Float("since_last_money");
  e.nextCheckAt = r.Time("next_check_at");
  e.position = r.Vec("position");
  e.rotation = r.Quat("rotation");
  e.visible = r.Bool("visible");
  e.walking = r.Bool("walking");
  e.target = Enum(r, "target", SavedPlace::Door);
  e.targetIndex = r.Int("target_index", -1);
  e.window = r.Int("window", -1);
  e.arrival = Enum(r, "arrival", SavedArrival::Wander);
  e.navTargetPlace = Enum(r, "walk_target", SavedPlace::Door);
  e.navTargetIndex = r.Int("walk_target_index", -1);
  e.snapped = r.Bool("snapped");
  e.jumpStarted = r.Bool("jump_started");
  e.walkSpeed = r.Float("walk_speed");
  e.animation = r.String("animation");
  e.animationTime = r.Float("animation_time");
  e.previousAnimation = r.String("previous_animation");
  e.previousAnimationTime = r.Float("previous_animation_time");
  e.fadeTime = r.Float("fade_time");
  e.fadeLength = r.Float("fade_length");
  e.animationEntered = r.Int("animation_entered", 0);
  e.headSign = r.Int("head_sign", 0, 2);
  e.forceWorkShown = r.Bool("force_work_shown");
  e.fireShown = r.Bool("fire_shown");
  e.bubbleShown = r.Bool("bubble_shown");
  e.screamShown = r.Bool("scream_shown");
  if (r.Has("scream_at")) e.screamAt = r.Time("scream_at");
  e.walk = ReadWalk(r.Table("walk"));
  return e;
}

// Runs before any other key is read, so a save in another format is reported as such and not as
// some missing or ill-typed field.
void CheckVersion(const toml::table& doc) {
  const toml::node* version = doc.get("version");
  if (version == nullptr) throw FormatError("version is missing: not a saved game");
  const auto number = version->value_exact<std::int64_t>();
  if (!number) throw FormatError("version is not a whole number");
  // Only an exact match passes; older formats are refused like newer ones, as nothing here
  // converts between them. A change to the keys or their meaning therefore calls for a new
  // kVersion.
  if (*number != SavedRun::kVersion) {
    throw FormatError("saved by another version of the game (save format " + std::to_string(*number) +
                      ", this game reads " + std::to_string(SavedRun::kVersion) + ")");
  }
}

// Copies everything it needs into the run, so the result does not depend on doc afterwards. Any
// failure leaves by exception and the partly filled run is dropped.
SavedRun ReadDocument(const toml::table& doc) {
  CheckVersion(doc);
  const Reader top(doc, "");
  SavedRun run;
  const Reader clock = top.Table("clock");
  run.time = clock.Time("time");
  run.unscaledTime = clock.Time("unscaled_time");
  run.frameCount = static_cast<std::uint64_t>(clock.Int64("frame", 0, INT64_MAX));
  run.speed = clock.Int("speed", 1, 3);
  run.day = clock.Int("day", 0);
  run.nextDayAt = clock.Time("next_day_at");
  const Reader random = top.Table("random");
  run.random = random.String("world");
  run.nameRandom = random.String("names");
  const Reader quarter = top.Table("quarter");
  run.quarterlyEvent = quarter.Int("event", 0, 1000);
  run.quarterlyOpen = quarter.Bool("open");
  run.quarterlyPaused = quarter.Bool("paused");
  if (quarter.Has("pause_at")) run.quarterlyPauseAt = quarter.Time("pause_at");
  const Reader money = top.Table("money");
  // No lower limit is given, so a negative balance such as -500 loads.
  run.money = money.Int("balance");
  run.initialMoney = money.Int("initial");
  // Read with the full 64-bit range, unlike the balance: a total of 3000000000 is valid here but
  // would be out of range for an Int.
  run.totalChange = money.Int64("total_change", INT64_MIN, INT64_MAX);
  run.negativeDays = money.Int("negative_days", 0);
  const Reader office = top.Table("office");
  run.officeSize = office.Int("size", 0, 100000);
  run.previousExpandCost = office.Int("previous_expand_cost");
  run.growingNow = office.Bool("growing_now");
  run.desks = ReadCells(office, "desks");
  const toml::array& filled = office.Array("desks_filled");
  // Needs the desks to be read already. Without this check a flag could belong to no desk, or a
  // desk have no flag.
  if (filled.size() != run.desks.size()) throw FormatError("office.desks_filled needs one entry per desk");
  for (const toml::node& f : filled) {
    const auto value = f.value_exact<bool>();
    if (!value) throw FormatError("office.desks_filled holds something other than true or false");
    run.desksFilled.push_back(*value);
  }
  run.idleSpots = ReadCells(office, "idle_spots");
  run.windows = ReadCells(office, "windows");
  const Reader hiring = top.Table("hiring");
  run.daysForNextCandidate = hiring.Int("days_for_next");
  run.firstCandidateDrawn = hiring.Bool("first_drawn");
  run.hired = hiring.Int("hired", 0);
  if (hiring.Has("candidate")) {
    const Reader cv = hiring.Table("candidate");
    // Filled by position, so the values must stay in the order of SavedCandidate's fields; the
    // same holds for Unlocks below.
    run.candidate = SavedCandidate{cv.String("name"), cv.Float("happiness"), cv.Int("cost")};
  }
  const Reader orders = top.Table("orders");
  run.settings.workLevel = orders.Int("work_level", 0, 3);
  run.settings.isHoliday = orders.Bool("holiday_next");
  run.settings.isAutoRecruit = orders.Bool("auto_recruit");
  run.settings.recruitMoney = orders.Int("recruit_money");
  run.settings.isAutoRise = orders.Bool("auto_raise");
  run.settings.riseMoney = orders.Int("raise_money");
  run.settings.randomEvent = orders.Int("event_in_force", 0, 1000);
  const Reader unlocks = top.Table("unlocks");
  run.unlocks = Unlocks{unlocks.Bool("intensity"), unlocks.Bool("raises"), unlocks.Bool("hiring")};
  const toml::array& employees = top.Array("employee");
  for (std::size_t i = 0; i < employees.size(); ++i) {
    const toml::table* table = employees[i].as_table();
    const std::string name = "employee[" + std::to_string(i) + "]";
    if (table == nullptr) throw FormatError(name + " is not a table");
    run.employees.push_back(ReadEmployee(Reader(*table, name)));
  }
  const toml::array& bubbles = top.Array("request_list");
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    const auto number = bubbles[i].value_exact<std::int64_t>();
    // The upper limit keeps the cast to int below exact; 0 and negative numbers are refused
    // because employee numbers start at 1.
    if (!number || *number < 1 || *number > INT_MAX)
      throw FormatError("request_list[" + std::to_string(i) + "] is not an employee number");
    run.bubbleOrder.push_back(static_cast<int>(*number));
  }
  if (top.Has("sound_clock")) run.audioClock = top.Time("sound_clock");
  const toml::array& sounds = top.Array("sound");
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const toml::table* table = sounds[i].as_table();
    const std::string name = "sound[" + std::to_string(i) + "]";
    if (table == nullptr) throw FormatError(name + " is not a table");
    const Reader sound(*table, name);
    run.sounds.push_back({sound.String("kind"), sound.Time("ends_at")});
  }
  const Reader host = top.Table("host");
  // Neither step can give null: top.Table has just thrown if host were missing or not a table. The
  // raw table is needed because a Reader can only look up keys it is given, not list them.
  const toml::table* hostTable = doc.get("host")->as_table();
  for (const auto& [key, value] : *hostTable) {
    run.host[std::string(key.str())] = host.Int64(key.str(), INT64_MIN, INT64_MAX);
  }
  return run;
}

// toml++ 3.3 stops on some bytes above 127 outside strings (upstream #190, #295): a save is
// plain ASCII, so anything else is refused before the parser sees it.
void CheckAscii(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, in which case byte 0xC3 would be -61 and slip past the comparison
    // with 0x80.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || c == 0) throw FormatError("byte " + std::to_string(i) + " is not plain text");
  }
}

// Turns the parser's own exception into a FormatError, the only kind Decode catches, so broken
// syntax and wrong values reach the caller the same way. Syntax errors give a line of the text,
// while later checks give the path of a key.
toml::table Parse(std::string_view text) {
  CheckAscii(text);
  try {
    return toml::parse(text);
  } catch (const toml::parse_error& e) {
    std::ostringstream out;
    out << "line " << e.source().begin.line << ": " << e.description();
    throw FormatError(out.str());
  }
}

}  // namespace

// Checks nothing: a value outside the reader's limits is written as it is and is only refused when
// the text is decoded.
std::string SaveCodec::Encode(const SavedRun& run) {
  std::ostringstream out;
  // A TOML comment, which the parser skips; it plays no part in recognising a save, as that rests
  // on the version key.
  out << "# A game of Cubiklo in progress (docs/SAVE-FORMAT.md).\n";
  // The formatter refers to the table without copying it, so it has to be used within this
  // statement, while the temporary from Document is still alive.
  out << toml::toml_formatter(Document(run)) << '\n';
  return out.str();
}

// Exactly one side of the result is filled in: the run on success, the error text on a format
// failure. Other exceptions, such as running out of memory, pass through to the caller.
DecodedRun SaveCodec::Decode(std::string_view text) {
  DecodedRun result;
  try {
    // The parsed table is a temporary that lives until the end of this statement, long enough for
    // the Readers that point into it. The run is assigned only after ReadDocument has returned, so
    // it stays empty if anything throws.
    result.run = ReadDocument(Parse(text));
  } catch (const FormatError& e) {
    result.error = e.what();
  }
  return result;
}

// Costs as much as a full load, since it decodes everything and then keeps three values. The error
// is written only on failure; on success the caller's string is left as it was.
std::optional<SaveSummary> SaveCodec::DecodeSummary(std::string_view text, std::string& error) {
  // The whole file is checked: a menu offers to continue only a run that can be resumed.
  DecodedRun decoded = Decode(text);
  if (!decoded.run) {
    error = decoded.error;
    return std::nullopt;
  }
  SaveSummary summary;
  summary.day = decoded.run->day;
  summary.money = decoded.run->money;
  // Employees who are off the roster are saved too but not counted: three records with one off the
  // roster add 2.
  for (const SavedEmployee& e : decoded.run->employees) summary.employees += e.onRoster ? 1 : 0;
  return summary;
}

}  // namespace cubiklo
