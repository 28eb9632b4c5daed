/*
 * Turns the text of a tuning file, with any --set overrides, into a checked Tuning. The text is
 * parsed into a TOML document, the overrides are written into that document, and only then does
 * each reader listed in Schema fill its part of the result, so overridden values pass the same
 * checks as those from the file. Failures leave as TuningError; BlameOverride rewords the ones
 * that lie inside an overridden value. No partly filled Tuning is returned, since the first
 * failure ends the load.
 */
#include "game/tuning/Tuning.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/FileText.h"
#include "game/employees/behaviour/StateGraphLoader.h"
#include "game/tuning/AssetDirectory.h"

namespace cubiklo {
namespace {

GameStats ReadGameStats(TableReader& in) {
  GameStats s;
  s.DayDurationInSeconds = in.Int("DayDurationInSeconds", 1, 86400);
  s.InitialMoney = in.Int("InitialMoney");
  s.MaxDaysWithNegativeMoney = in.Int("MaxDaysWithNegativeMoney", 0);
  s.OfficeInitialSize = in.Int("OfficeInitialSize", 1, 60);
  return s;
}

OfficeStats ReadOfficeStats(TableReader& in) {
  OfficeStats s;
  // The 1 is the least number of entries and the 0 the least value, so each list is non-empty and
  // has no negative entry.
  s.officeExpansionPrices = in.IntList("officeExpansionPrices", 1, 0);
  s.officeExpansionMoneyTarget = in.IntList("officeExpansionMoneyTarget", 1, 0);
  s.officeDailyCost = in.IntList("officeDailyCost", 1, 0);
  return s;
}

// A pair of bounds that must come in order; an override that broke the order is the one
// to blame.
void RequireOrdered(const TableReader& in, double low, double high, const std::string& lowKey,
                    const std::string& highKey) {
  // Equal bounds are in order. If the file has MinPayRaise = 500 and --set gives MaxPayRaise 300,
  // only the high key was overridden and it is blamed. When both or neither were overridden, the
  // low key is.
  if (low <= high) return;
  if (in.Overridden(highKey) && !in.Overridden(lowKey)) in.Fail(highKey, "must not be less than " + lowKey);
  in.Fail(lowKey, "must not be greater than " + highKey);
}

EmployeeStats ReadEmployeeStats(TableReader& in) {
  EmployeeStats s;
  s.MoneyGenerated = in.Int("MoneyGenerated", 0, 1000000);
  s.MoneyLostRage = in.Int("MoneyLostRage", 0, 1000000);
  s.MoneyLostFly = in.Int("MoneyLostFly", 0, 1000000);
  s.HolidayTime = in.Int("HolidayTime", 1, 10000);
  s.MinPayRaise = in.Int("MinPayRaise", 0, 1000000);
  s.MaxPayRaise = in.Int("MaxPayRaise", 0, 1000000);
  RequireOrdered(in, s.MinPayRaise, s.MaxPayRaise, "MinPayRaise", "MaxPayRaise");
  s.minInitialHappiness = in.Float("minInitialHappiness", 0.0, 1.0);
  s.maxInitialHappiness = in.Float("maxInitialHappiness", 0.0, 1.0);
  RequireOrdered(in, s.minInitialHappiness, s.maxInitialHappiness, "minInitialHappiness", "maxInitialHappiness");
  s.moneyFactor = in.Float("moneyFactor", 0.0, 1e6);
  s.payRaiseProbability = in.Float("payRaiseProbability", 0.0, 1.0);
  return s;
}

EmployeeAIStats ReadEmployeeAIStats(TableReader& in) {
  EmployeeAIStats s;
  s.minRequestTime = in.Float("minRequestTime", 0.0, 1e5);
  s.maxRequestTime = in.Float("maxRequestTime", 0.0, 1e5);
  RequireOrdered(in, s.minRequestTime, s.maxRequestTime, "minRequestTime", "maxRequestTime");
  s.minProcrastinateTime = in.Float("minProcrastinateTime", 0.0, 1e5);
  s.maxProcrastinateTime = in.Float("maxProcrastinateTime", 0.0, 1e5);
  RequireOrdered(in, s.minProcrastinateTime, s.maxProcrastinateTime, "minProcrastinateTime", "maxProcrastinateTime");
  s.requestAcceptedHappiness = in.Float("requestAcceptedHappiness", 0.0, 1.0);
  s.requestDeniedHappiness = in.Float("requestDeniedHappiness", 0.0, 1.0);
  return s;
}

EmployeeCVGenerationStats ReadCVGenerationStats(TableReader& in) {
  EmployeeCVGenerationStats s;
  s.DaysBeforeFirstCV = in.Int("DaysBeforeFirstCV", 0, 10000);
  s.MinDaysForNextCV = in.Int("MinDaysForNextCV", 0, 10000);
  s.MaxDaysForNextCV = in.Int("MaxDaysForNextCV", 0, 10000);
  RequireOrdered(in, s.MinDaysForNextCV, s.MaxDaysForNextCV, "MinDaysForNextCV", "MaxDaysForNextCV");
  return s;
}

// One event: its marker, and only the effects it has; an effect left out leaves the game as tuned.
QuarterlyEvent ReadQuarterlyEvent(const TableReader& events, const std::string& key, const toml::table& table) {
  // The dotted table name makes errors read like "QuarterlyEvents.event1.marker: missing", a form
  // BlameOverride can match against an override of the whole event.
  TableReader in(events.file(), events.table() + "." + key, table);
  // An event given whole by --set is the override's to answer for, key by key.
  if (events.Overridden(key)) {
    std::set<std::string> keys;
    for (const auto& [name, value] : table) keys.insert(std::string(name.str()));
    in.SetOverridden(std::move(keys));
  }
  QuarterlyEvent e;
  const std::string marker = in.String("marker");
  in.Require(marker == "up" || marker == "down", "marker", "must be \"up\" or \"down\" (got \"" + marker + "\")");
  e.goodNews = marker == "up";
  // The getters fail on a missing key, so each optional effect is looked up first. Once present it
  // is read and checked like a required one.
  if (table.contains("earningsPerTick")) e.earningsPerTick = in.Int("earningsPerTick", -1000000, 1000000);
  if (table.contains("payRaiseProbability")) e.payRaiseProbability = in.Float("payRaiseProbability", 0.0, 1.0);
  if (table.contains("refusalPenalty")) e.refusalPenalty = in.Float("refusalPenalty", 0.0, 1.0);
  if (table.contains("hiringCostFactor")) e.hiringCostFactor = in.Float("hiringCostFactor", 0.0, 1e6);
  if (table.contains("moneyOnClose")) e.moneyOnClose = in.Int("moneyOnClose");
  // The outer reader's Finish sees only the event names, so unknown keys inside an event have to
  // be caught here.
  in.Finish();
  return e;
}

QuarterlyEvents ReadQuarterlyEvents(TableReader& in) {
  QuarterlyEvents events;
  // Events are numbered from 1 and each one up to kCount is required, as Table fails on a missing
  // key. An event numbered above kCount is left unread, and the caller's Finish then rejects it.
  for (int number = 1; number <= QuarterlyEvents::kCount; ++number) {
    const std::string key = "event" + std::to_string(number);
    events.Edit(number) = ReadQuarterlyEvent(in, key, in.Table(key));
  }
  return events;
}

// Ties a table's name in the file to the function that reads it into its own member of Tuning. A
// new table needs an entry in Schema, or the file is refused for holding an unknown one.
struct TableSchema {
  const char* name;
  std::function<void(TableReader&, Tuning&)> read;
};

// Built once, on first use. Its order is the order of reading, and so decides which of several
// errors is reported.
const std::vector<TableSchema>& Schema() {
  static const std::vector<TableSchema> schema = {
      {"GameStats", [](TableReader& in, Tuning& t) { t.gameStats = ReadGameStats(in); }},
      {"OfficeStats", [](TableReader& in, Tuning& t) { t.officeStats = ReadOfficeStats(in); }},
      {"EmployeeStats", [](TableReader& in, Tuning& t) { t.employeeStats = ReadEmployeeStats(in); }},
      {"EmployeeAIStats", [](TableReader& in, Tuning& t) { t.employeeAIStats = ReadEmployeeAIStats(in); }},
      {"EmployeeCVGenerationStats",
       [](TableReader& in, Tuning& t) { t.cvGenerationStats = ReadCVGenerationStats(in); }},
      {"StateGraph", [](TableReader& in, Tuning& t) { t.stateGraph = ReadStateGraph(in); }},
      {"QuarterlyEvents", [](TableReader& in, Tuning& t) { t.quarterlyEvents = ReadQuarterlyEvents(in); }},
  };
  return schema;
}

bool KnownTable(std::string_view name) {
  for (const TableSchema& table : Schema()) {
    if (name == table.name) return true;
  }
  return false;
}

// The shipped file is a few kilobytes; anything near this is a mistake (or /dev/zero).
constexpr std::size_t kMaxTuningBytes = 1024 * 1024;

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// An override can only replace a key that the file already has. Keys are matched whole, so a value
// inside an event cannot be set alone: "QuarterlyEvents.event1.marker=..." looks for a key named
// "event1.marker" and is refused, while event1 can be replaced as an inline table.
void ApplyOverride(toml::table& doc, const TuningOverride& o, const std::string& fileName) {
  const std::string where = "--set " + o.table + "." + o.key;
  if (!KnownTable(o.table)) throw TuningError(where + ": unknown table " + o.table);
  toml::table* table = doc[o.table].as_table();
  if (table == nullptr || !table->contains(o.key))
    throw TuningError(where + ": unknown key " + o.key + " in " + fileName);
  // The value is pasted into a one-line document below; a line break would let it add further keys
  // or tables.
  if (o.value.find_first_of("\r\n") != std::string::npos) throw TuningError(where + ": the value must be on one line");
  toml::table parsed;
  try {
    parsed = toml::parse("value = " + o.value);
  } catch (const toml::parse_error& e) {
    throw TuningError(where + ": not a TOML value: " + o.value);
  }
  if (parsed.size() != 1 || !parsed.contains("value"))
    throw TuningError(where + ": not a single TOML value: " + o.value);
  // The parsed node is copied in, so it does not depend on parsed. When the same key is overridden
  // twice, the last one wins.
  table->insert_or_assign(o.key, *parsed.get("value"));
}

// A failure inside a value that --set replaced (a key, or anything within a table it set,
// however deep the reader that found it) is the override's fault: say so instead of
// blaming the file.
void BlameOverride(const TuningError& error, const std::string& fileName,
                   const std::vector<TuningOverride>& overrides) {
  const std::string message = error.what();
  const std::string prefix = fileName + ": ";
  // A message without the file's prefix is left alone: returning lets the caller rethrow the
  // original error.
  if (message.rfind(prefix, 0) != 0) return;
  const std::string rest = message.substr(prefix.size());
  for (const TuningOverride& o : overrides) {
    const std::string path = o.table + "." + o.key;
    // The path alone is not enough. Something must follow it, which also keeps the index below
    // within the text.
    if (rest.rfind(path, 0) != 0 || rest.size() == path.size()) continue;
    const char after = rest[path.size()];
    // The next character shows that the key really ended there: ':' starts the reason, while '.'
    // or '[' leads deeper into the value. An override of event1 thus does not take the blame for
    // event10, where the next character is '0'.
    if (after == ':' || after == '.' || after == '[') throw TuningError("--set " + rest);
  }
}

Tuning ReadTuning(const std::string& text, const std::string& fileName, const std::vector<TuningOverride>& overrides) {
  toml::table doc;
  try {
    doc = toml::parse(text, fileName);
  } catch (const toml::parse_error& e) {
    std::ostringstream line;
    line << fileName << ":" << e.source().begin.line << ": " << e.description();
    throw TuningError(line.str());
  }
  for (const TuningOverride& o : overrides) ApplyOverride(doc, o, fileName);

  // Checked after the overrides and before any reader runs, so a misspelt table name is reported
  // as unknown and not as the missing table it was meant to be.
  for (const auto& [name, node] : doc) {
    if (!KnownTable(name.str())) throw TuningError(fileName + ": [" + std::string(name.str()) + "]: unknown table");
    if (!node.is_table()) throw TuningError(fileName + ": " + std::string(name.str()) + ": expected a table");
  }
  Tuning tuning;
  for (const TableSchema& schema : Schema()) {
    // Null when the table is absent. Every table in Schema is required; none falls back to
    // defaults.
    const toml::table* table = doc[schema.name].as_table();
    if (table == nullptr) throw TuningError(fileName + ": [" + schema.name + "]: missing table");
    TableReader reader(fileName, schema.name, *table);
    std::set<std::string> overridden;
    // Only the keys overridden in this table are passed on, for rules such as RequireOrdered to
    // choose whom to blame.
    for (const TuningOverride& o : overrides) {
      if (o.table == schema.name) overridden.insert(o.key);
    }
    reader.SetOverridden(std::move(overridden));
    try {
      schema.read(reader, tuning);
      reader.Finish();
    } catch (const TuningError& e) {
      // Throws a reworded error if an override is at fault; otherwise it returns and the original
      // goes on unchanged.
      BlameOverride(e, fileName, overrides);
      throw;
    }
  }
  return tuning;
}

}  // namespace

TuningOverride ParseOverride(const std::string& text) {
  const std::size_t eq = text.find('=');
  const std::size_t dot = text.find('.');
  // The first '.' must come before the first '=', with text on both sides of it. That refuses
  // "a=1.5", ".Key=1" and "Table.=1", while later dots and equals signs belong to the value. An
  // empty value passes here and fails when ApplyOverride parses it.
  if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq) {
    throw TuningError("--set " + text + ": expected Table.Key=VALUE");
  }
  // For "GameStats.InitialMoney=500" dot is 9 and eq is 22, so the key is the 12 characters from
  // position 10.
  return {text.substr(0, dot), text.substr(dot + 1, eq - dot - 1), text.substr(eq + 1)};
}

Tuning LoadTuningText(const std::string& text, const std::string& fileName,
                      const std::vector<TuningOverride>& overrides) {
  return ReadTuning(text, fileName, overrides);
}

Tuning LoadTuningFile(const std::string& path, const std::vector<TuningOverride>& overrides) {
  const engine::FileTextResult read = engine::FileText::Read(path, kMaxTuningBytes);
  // A failed read names the whole path; errors in the contents carry only the file name.
  if (!read.ok()) throw TuningError(path + ": " + read.error);
  return LoadTuningText(read.text, FileName(path), overrides);
}

// A folder taken from the environment is not probed, so the path returned may not exist. That
// shows up when the file is loaded.
std::string DefaultTuningPath() {
  const std::optional<std::filesystem::path> folder = AssetDirectory::ForThisProcess();
  if (!folder) throw TuningError(AssetDirectory::NotFoundMessage());
  return (*folder / AssetDirectory::kProbe).string();
}

}  // namespace cubiklo
