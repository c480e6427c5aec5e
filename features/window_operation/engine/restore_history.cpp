#include "features/window_operation/engine/restore_history.h"

#include <array>

#include "core/displays/coordinate_flips.h"
#include "core/frames/window_rect_type.h"
#include "core/operations/operation_numbers.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

namespace {

bool historyRectsMatch(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqual(a, b, 1.0, 1.0); }

bool recordHas(const PlistDictionary& d, const std::string& key) { return d.count(key) != 0; }
std::int64_t recordInteger(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}
bool recordBool(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.toBool();
}

// The five keys of one step, without their "after"/"before" prefix.
constexpr std::array<const char*, 5> kStepKeys = {"Rect", "VisibleScreenMarginRect", "ScreenID", "Type", "Manual"};

// Copies each existing `from` key onto its `to` counterpart; a missing source keeps the target.
void copyStep(PlistDictionary& r, const std::string& from, const std::string& to) {
  for (const char* k : kStepKeys) {
    const auto it = r.find(from + k);
    if (it != r.end()) r[to + k] = it->second;
  }
}
void exchangeSteps(PlistDictionary& r) {
  for (const char* k : kStepKeys) {
    const std::string a = std::string("after") + k, b = std::string("before") + k;
    const auto ia = r.find(a), ib = r.find(b);
    if (ia != r.end() && ib != r.end()) {
      std::swap(ia->second, ib->second);
    } else if (ia != r.end()) {
      r[b] = ia->second;  // only one side present: it is copied, the other keeps nothing to give
    } else if (ib != r.end()) {
      r[a] = ib->second;
    }
  }
}

void setAfter(PlistDictionary& r, const HistoryStep& s) {
  r["type"] = PlistValue::integer(s.type);
  r["manual"] = PlistValue::boolean(s.manual);
  r["snapRestore"] = PlistValue::boolean(false);
  r["afterRect"] = rectValue(s.after);
  r["afterVisibleScreenMarginRect"] = rectValue(s.marginRect);
  r["afterScreenID"] = PlistValue::integer(s.afterScreenID);
  r["afterType"] = PlistValue::integer(s.type);
  r["afterManual"] = PlistValue::boolean(s.manual);
}

void rememberDisplay(PlistDictionary& memory, const HistoryStep& s, std::int64_t typeThere, bool manualThere) {
  const std::string id = std::to_string(s.beforeScreenID);
  memory["afterRect"] = rectValue(s.after);
  memory["rect" + id] = rectValue(s.before);
  memory["screenRect" + id] = rectValue(s.beforeScreenRect);
  memory["type" + id] = PlistValue::integer(typeThere);
  memory["manual" + id] = PlistValue::boolean(manualThere);
}

}  // namespace

PlistValue rectValue(const Rect& r) {
  return PlistValue::dictionary({{"X", PlistValue::real(r.origin.x)},
                                 {"Y", PlistValue::real(r.origin.y)},
                                 {"Width", PlistValue::real(r.size.width)},
                                 {"Height", PlistValue::real(r.size.height)}});
}

std::optional<Rect> rectFromValue(const PlistValue& v) {
  if (v.kind() != PlistValue::Kind::Dictionary) return std::nullopt;
  return Rect(v["X"].toDouble(), v["Y"].toDouble(), v["Width"].toDouble(), v["Height"].toDouble());
}

Rect recordRect(const PlistDictionary& record, const std::string& key) {
  const auto it = record.find(key);
  if (it == record.end()) return Rect();
  return rectFromValue(it->second).value_or(Rect());
}

bool isFreeFormHistoryType(std::int64_t type) {
  using namespace MyMethod;
  // No place: none, the custom frame, a preset, and the middle of the adjacent-window numbers.
  return type == 0 || type == kOperationCustomize || type == kOperationPresetRequest ||
         type == kOperationAdjacentCellsWithoutMarginBase + kOperationCustomize ||
         type == kOperationAdjacentEdgesWithoutMarginBase + kOperationCustomize;
}

void recordDisplayMove(PlistDictionary& moveDisplayList, const std::string& key, const PlistDictionary* existing,
                       const HistoryStep& s) {
  HistoryStep left = s;
  if (s.displayMemoryBefore) left.before = *s.displayMemoryBefore;
  std::int64_t typeThere = existing ? recordInteger(*existing, "afterType") : 0;
  bool manualThere = false;
  if (existing) {
    if (recordBool(*existing, "afterManual")) {
      manualThere = true;
    } else if (!isFreeFormHistoryType(typeThere)) {
      manualThere = !historyRectsMatch(left.before, recordRect(*existing, "afterRect"));
    }
  }
  PlistDictionary memory;
  const auto m = moveDisplayList.find(key);
  if (m == moveDisplayList.end()) {
    memory["pid"] = PlistValue::integer(left.pid);
    memory["rect"] = rectValue(left.before);
    memory["visibleScreenRect"] = rectValue(left.beforeVisibleScreenRect);
  } else {
    memory = m->second.toDictionary();
    if (!historyRectsMatch(recordRect(memory, "afterRect"), left.before)) {
      memory["rect"] = rectValue(left.before);
      memory["visibleScreenRect"] = rectValue(left.beforeVisibleScreenRect);
    }
  }
  rememberDisplay(memory, left, typeThere, manualThere);
  moveDisplayList[key] = PlistValue::dictionary(std::move(memory));
}

void recordHistoryStep(PlistDictionary& list, PlistDictionary& moveDisplayList, const std::string& key,
                       const HistoryStep& s) {
  const auto found = list.find(key);
  const PlistDictionary* existing = found == list.end() ? nullptr : &found->second.toDictionary();

  if (s.movedDisplay) recordDisplayMove(moveDisplayList, key, existing, s);

  bool continueRecord = false;
  bool manual = s.manual;
  PlistDictionary record = existing ? *existing : PlistDictionary{};
  if (existing) {
    if (s.type == MyMethod::kOperationRestore) {
      record["snapRestore"] = PlistValue::boolean(false);
      record.erase("snapRect");
      record.erase("snapScreenID");
      list[key] = PlistValue::dictionary(std::move(record));
      return;
    }
    const Rect lastAfter = recordRect(record, "afterRect");
    // A snapped window pulled back to its earlier size is compared where that left it.
    Rect before = s.before;
    std::int64_t beforeScreenID = s.beforeScreenID;
    if (s.windowSnap && recordBool(record, "snapRestore") && recordHas(record, "snapRect")) {
      before = recordRect(record, "snapRect");
      beforeScreenID = recordInteger(record, "snapScreenID");
    }
    if (isFreeFormHistoryType(recordInteger(record, "type"))) {
      continueRecord = false;
    } else if (recordInteger(record, "afterScreenID") != beforeScreenID) {
      continueRecord = false;
    } else if (historyRectsMatch(before, lastAfter)) {
      const bool backAtStart =
          historyRectsMatch(before, recordRect(record, "rect")) && recordInteger(record, "screenID") == beforeScreenID;
      continueRecord = !backAtStart;
    } else if (MyMethod::windowRectTypeEqualRects(static_cast<int>(recordInteger(record, "type")), before, lastAfter)) {
      // Adjusted by hand but still on the edges the last operation anchors.
      record["afterRect"] = rectValue(s.before);
      manual = true;
      continueRecord = true;
    }
  }
  HistoryStep step = s;
  step.manual = manual;
  if (!continueRecord) {
    PlistDictionary fresh;
    fresh["pid"] = PlistValue::integer(s.pid);
    fresh["rect"] = rectValue(s.before);
    fresh["screenID"] = PlistValue::integer(s.beforeScreenID);
    setAfter(fresh, step);
    list[key] = PlistValue::dictionary(std::move(fresh));
    return;
  }
  if (!historyRectsMatch(s.after, s.before)) copyStep(record, "after", "before");
  setAfter(record, step);
  for (const char* k : {"restoreRect", "restoreScreenID", "restoreType", "restoreManual", "restoreBefore",
                        "restoreBeforeRect", "restoreBeforeScreenID", "snapRect", "snapScreenID"}) {
    record.erase(k);
  }
  list[key] = PlistValue::dictionary(std::move(record));
}

std::optional<RestoreTarget> chooseRestoreTarget(PlistDictionary& r, const Rect& w, std::int32_t sid,
                                                 const Rect& visible) {
  if (r.empty()) return std::nullopt;
  const Rect a = recordRect(r, "afterRect");
  const std::int64_t aid = recordInteger(r, "afterScreenID");
  const Rect b = recordRect(r, "beforeRect");
  const std::int64_t bid = recordInteger(r, "beforeScreenID");
  const bool atAfter = historyRectsMatch(w, a) && aid == sid;
  const bool atBefore = historyRectsMatch(w, b) && bid == sid;
  auto target = [](const PlistDictionary& d, const std::string& rectKey, const std::string& idKey) {
    return RestoreTarget{recordRect(d, rectKey), static_cast<std::int32_t>(recordInteger(d, idKey))};
  };

  // A snapped window pulled away goes back to its pre-snap frame first.
  if (recordBool(r, "snapRestore") && recordHas(r, "snapRect")) {
    RestoreTarget t = target(r, "snapRect", "snapScreenID");
    r["beforeRect"] = rectValue(w);
    r["beforeVisibleScreenMarginRect"] = rectValue(visible);
    r["beforeScreenID"] = PlistValue::integer(sid);
    r["beforeType"] = PlistValue::integer(0);
    r["beforeManual"] = PlistValue::boolean(false);
    r["snapRestore"] = PlistValue::boolean(false);
    r.erase("snapRect");
    r.erase("snapScreenID");
    return t;
  }

  // Back from the starting frame to where the last restore came from.
  if (recordHas(r, "restoreRect") && historyRectsMatch(w, recordRect(r, "rect")) &&
      recordInteger(r, "screenID") == sid) {
    RestoreTarget t = target(r, "restoreRect", "restoreScreenID");
    if (recordHas(r, "restoreType")) r["type"] = r["restoreType"];
    if (recordHas(r, "restoreManual")) r["manual"] = r["restoreManual"];
    if (recordBool(r, "restoreBefore") && recordHas(r, "beforeRect")) {
      exchangeSteps(r);
      r["restoreBeforeRect"] = r["restoreRect"];
      if (recordHas(r, "restoreScreenID")) r["restoreBeforeScreenID"] = r["restoreScreenID"];
    } else {
      r.erase("restoreBeforeRect");
      r.erase("restoreBeforeScreenID");
    }
    for (const char* k : {"restoreRect", "restoreScreenID", "restoreType", "restoreManual", "restoreBefore"})
      r.erase(k);
    return t;
  }

  // Forward again after such a return.
  if (recordHas(r, "restoreBeforeRect")) {
    std::optional<RestoreTarget> t;
    if (historyRectsMatch(w, recordRect(r, "restoreBeforeRect")) && recordInteger(r, "restoreBeforeScreenID") == sid) {
      if (!atAfter) {
        t = RestoreTarget{a, static_cast<std::int32_t>(aid)};
      } else if (recordHas(r, "beforeRect") && !atBefore) {
        t = RestoreTarget{b, static_cast<std::int32_t>(bid)};
        if (recordHas(r, "beforeType")) r["type"] = r["beforeType"];
        if (recordHas(r, "beforeManual")) r["manual"] = r["beforeManual"];
        exchangeSteps(r);
      }
    }
    r.erase("restoreBeforeRect");
    r.erase("restoreBeforeScreenID");
    if (t) return t;
  }

  const Rect start = recordRect(r, "rect");
  const std::int64_t startId = recordInteger(r, "screenID");
  if (historyRectsMatch(w, start) && startId == sid) {
    // At the starting frame: forward to the latest frame, or the one before it.
    if (!atAfter) return RestoreTarget{a, static_cast<std::int32_t>(aid)};
    if (recordHas(r, "beforeRect") && !atBefore) {
      if (recordHas(r, "beforeType")) r["type"] = r["beforeType"];
      if (recordHas(r, "beforeManual")) r["manual"] = r["beforeManual"];
      copyStep(r, "before", "after");
      for (const char* k : kStepKeys) r.erase(std::string("before") + k);
      return RestoreTarget{b, static_cast<std::int32_t>(bid)};
    }
    return std::nullopt;
  }

  // Back to the starting frame; the record remembers where the window came from.
  const RestoreTarget t{start, static_cast<std::int32_t>(startId)};
  if (!atAfter) {
    const std::int64_t oldAfterType = recordInteger(r, "afterType");
    copyStep(r, "after", "before");
    r["afterRect"] = rectValue(w);
    r["afterScreenID"] = PlistValue::integer(sid);
    if (aid == sid && MyMethod::windowRectTypeEqualRects(static_cast<int>(oldAfterType), a, w)) {
      r["afterManual"] = PlistValue::boolean(true);
    } else {
      r["afterVisibleScreenMarginRect"] = rectValue(visible);
      r["afterType"] = PlistValue::integer(0);
      r["afterManual"] = PlistValue::boolean(false);
    }
  }
  if (recordHas(r, "beforeRect")) {
    r["restoreRect"] = r["beforeRect"];
    r["restoreScreenID"] = PlistValue::integer(recordInteger(r, "beforeScreenID"));
    r["restoreType"] = PlistValue::integer(recordInteger(r, "beforeType"));
    r["restoreManual"] = PlistValue::boolean(recordBool(r, "beforeManual"));
    r["restoreBefore"] = PlistValue::boolean(true);
  } else {
    const bool stillAfter =
        historyRectsMatch(w, recordRect(r, "afterRect")) && recordInteger(r, "afterScreenID") == sid;
    r["restoreRect"] = rectValue(w);
    r["restoreScreenID"] = PlistValue::integer(sid);
    r["restoreType"] = PlistValue::integer(stillAfter ? recordInteger(r, "afterType") : 0);
    r["restoreManual"] = PlistValue::boolean(stillAfter && recordBool(r, "afterManual"));
    r["restoreBefore"] = PlistValue::boolean(false);
  }
  r["type"] = PlistValue::integer(0);
  r["manual"] = PlistValue::boolean(false);
  return t;
}

}  // namespace WindowOperation
