#include "features/tweak/commit/tweak_commit.h"

#include "core/displays/coordinate_flips.h"
#include "core/frames/window_rect_type.h"
#include "core/operations/operation_numbers.h"
#include "features/tweak/geometry/tweak_step.h"
#include "features/window_operation/engine/restore_history.h"

#include <optional>

namespace tweak {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::recordRect;
using WindowOperation::rectValue;

namespace {

bool nearlyEqual(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqual(a, b, 1.0, 1.0); }

std::int64_t intOf(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}
bool boolOf(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.toBool();
}

struct Result {
  std::int64_t type = 0;
  bool manual = false;
  Rect marginRect;
};

// The visible frame less its Dock point, in the y-down convention the records use.
Rect dockAdjusted(const Rect& v, int d) { return dockTrimmed(v, d); }

Result classify(const TweakCloseState& s) {
  Result r{s.resizeRepositionType, s.manual, s.visibleScreenMarginRect};
  const Rect va = dockAdjusted(s.visibleScreenRect, s.dockOrientation);
  if (r.type == 0 && !s.resetSetting) {
    const double m = s.margin, sm = s.stageManagerMargin;
    Rect area;
    if (m > 0 || (m == 0 && s.dockOrientation != 0)) {
      area = Rect(s.visibleScreenRect.origin.x + m, s.visibleScreenRect.origin.y + m,
                  s.visibleScreenRect.size.width - 2 * m, s.visibleScreenRect.size.height - 2 * m);
      if (sm > m) {
        area.origin.x += sm - m;
        area.size.width -= sm - m;
      } else if (sm < -m) {
        area.size.width -= -sm - m;
      }
    } else {
      area = va;
      if (sm > 0) {
        area.origin.x += sm;
        area.size.width -= sm;
      } else if (sm < 0) {
        area.size.width += sm;
      }
    }
    if (MyMethod::rectContainsRect(area, s.windowRect) || area == va) {
      r.type = MyMethod::windowRectType(s.windowRect, area, false);
      r.marginRect = area;
    } else {
      r.type = MyMethod::windowRectType(s.windowRect, va, true);
      r.marginRect = va;
    }
    r.manual = true;
  }
  if (r.marginRect.size.width == 0 || r.marginRect.size.height == 0) r.marginRect = va;
  return r;
}

void writeMovedDisplay(PlistDictionary& moves, const std::string& key, const TweakCloseState& s,
                       const PlistDictionary* history) {
  const std::int64_t afterType = history ? intOf(*history, "afterType") : 0;
  bool displayManual = false;
  if (history) {
    if (boolOf(*history, "afterManual")) displayManual = true;
    else if (WindowOperation::isFreeFormHistoryType(afterType)) displayManual = false;
    else displayManual = !nearlyEqual(s.beforeWindowRect, recordRect(*history, "afterRect"));
  }
  const std::string n = std::to_string(s.beforeScreenID);
  auto it = moves.find(key);
  PlistDictionary d = it != moves.end() ? it->second.toDictionary() : PlistDictionary{};
  if (it == moves.end()) {
    d["pid"] = PlistValue::integer32(s.pid);
    d["rect"] = rectValue(s.beforeWindowRect);
    d["visibleScreenRect"] = rectValue(s.beforeVisibleScreenRect);
  } else if (!nearlyEqual(recordRect(d, "afterRect"), s.beforeWindowRect)) {
    // The window moved since the record was last written.
    d["rect"] = rectValue(s.beforeWindowRect);
    d["visibleScreenRect"] = rectValue(s.beforeVisibleScreenRect);
  }
  d["afterRect"] = rectValue(s.windowRect);
  d["rect" + n] = rectValue(s.beforeWindowRect);
  d["screenRect" + n] = rectValue(s.beforeScreenRect);
  d["type" + n] = PlistValue::integer(afterType);
  d["manual" + n] = PlistValue::boolean(displayManual);
  moves[key] = PlistValue::dictionary(std::move(d));
}

PlistDictionary newRecord(const TweakCloseState& s, const Result& r) {
  return PlistDictionary{{"pid", PlistValue::integer32(s.pid)},
                         {"rect", rectValue(s.beforeWindowRect)},
                         {"screenID", PlistValue::integer32(s.beforeScreenID)},
                         {"type", PlistValue::integer(r.type)},
                         {"manual", PlistValue::boolean(r.manual)},
                         {"snapRestore", PlistValue::boolean(false)},
                         {"afterRect", rectValue(s.windowRect)},
                         {"afterVisibleScreenMarginRect", rectValue(r.marginRect)},
                         {"afterScreenID", PlistValue::integer32(s.screenID)},
                         {"afterType", PlistValue::integer(r.type)},
                         {"afterManual", PlistValue::boolean(r.manual)}};
}

void extend(PlistDictionary& h, const TweakCloseState& s, const Result& r) {
  if (!nearlyEqual(s.beforeWindowRect, s.windowRect)) {
    for (const char* side : {"Rect", "VisibleScreenMarginRect", "ScreenID", "Type", "Manual"}) {
      const auto it = h.find(std::string("after") + side);
      if (it != h.end()) h[std::string("before") + side] = it->second;
    }
  }
  h["type"] = PlistValue::integer(r.type);
  h["manual"] = PlistValue::boolean(r.manual);
  h["snapRestore"] = PlistValue::boolean(false);
  h["afterRect"] = rectValue(s.windowRect);
  h["afterVisibleScreenMarginRect"] = rectValue(r.marginRect);
  h["afterScreenID"] = PlistValue::integer32(s.screenID);
  h["afterType"] = PlistValue::integer(r.type);
  h["afterManual"] = PlistValue::boolean(r.manual);
  for (const char* gone : {"restoreRect", "restoreScreenID", "restoreType", "restoreManual", "restoreBefore",
                           "restoreBeforeRect", "restoreBeforeScreenID", "snapRect", "snapScreenID"})
    h.erase(gone);
}

}  // namespace

bool tweakResultChanged(const TweakCloseState& s) {
  return s.resizeRepositionType > 0 || !nearlyEqual(s.windowRect, s.beforeWindowRect);
}

bool commitTweakResult(PlistDictionary& windows, PlistDictionary& moves, const std::string& key,
                       const TweakCloseState& s) {
  if (!tweakResultChanged(s)) return false;
  Result r = classify(s);
  const auto found = windows.find(key);
  std::optional<PlistDictionary> history;
  if (found != windows.end() && found->second.kind() == PlistValue::Kind::Dictionary)
    history = found->second.toDictionary();

  if (s.screenID != s.beforeScreenID) writeMovedDisplay(moves, key, s, history ? &*history : nullptr);

  enum class Choice { New, Continue, KeepRestore };
  Choice choice = Choice::New;
  if (history) {
    PlistDictionary& h = *history;
    const std::int64_t t0 = intOf(h, "type");
    const Rect aR = recordRect(h, "afterRect");
    const std::int32_t aS = static_cast<std::int32_t>(intOf(h, "afterScreenID"));
    if (r.type == MyMethod::kOperationRestore) {
      choice = Choice::KeepRestore;
    } else if (WindowOperation::isFreeFormHistoryType(t0)) {
      choice = Choice::New;
    } else if (r.type == 0) {
      if (s.screenID != aS) choice = Choice::New;
      else if (nearlyEqual(s.windowRect, aR)) choice = s.beforeScreenID == aS ? Choice::Continue : Choice::New;
      else if (MyMethod::windowRectTypeEqualRects(static_cast<int>(t0), s.windowRect, aR) &&
               s.screenID == s.beforeScreenID)
        choice = Choice::Continue;
    } else {
      choice = s.beforeScreenID == aS ? Choice::Continue : Choice::New;
    }
    if (choice == Choice::Continue) {
      if (nearlyEqual(s.beforeWindowRect, aR)) {
        // Back at the frame the record restores to: the record has nothing left to undo.
        if (nearlyEqual(s.beforeWindowRect, recordRect(h, "rect")) && s.beforeScreenID == intOf(h, "screenID"))
          choice = Choice::New;
      } else if (MyMethod::windowRectTypeEqualRects(static_cast<int>(t0), s.beforeWindowRect, aR)) {
        h["afterRect"] = rectValue(s.beforeWindowRect);
        r.manual = true;
      } else {
        choice = Choice::New;
      }
    }
    if (choice == Choice::KeepRestore) {
      h["snapRestore"] = PlistValue::boolean(false);
      h.erase("snapRect");
      h.erase("snapScreenID");
      windows[key] = PlistValue::dictionary(std::move(h));
      return true;
    }
    if (choice == Choice::Continue) {
      extend(h, s, r);
      windows[key] = PlistValue::dictionary(std::move(h));
      return true;
    }
  }
  windows[key] = PlistValue::dictionary(newRecord(s, r));
  return true;
}

}  // namespace tweak
