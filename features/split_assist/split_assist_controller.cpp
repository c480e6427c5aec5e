#include "features/split_assist/split_assist_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_log.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/target_rect.h"
#include "features/window_operation/window_engine.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

namespace {

// How long the show waits for a gathering before it offers nothing (a gathering that cannot end
// must not hold the main thread).
constexpr double kGatheringWaitSeconds = 3.0;

}  // namespace

WindowOperationAssistController::WindowOperationAssistController(core::Model& model,
                                                                 settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences), hotKeys_(preferences) {
  // The catalogue's row of "splitAssist": the assist on demand for the focused window.
  hotKeys_.addOwnRows("splitAssist", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { windowOperationAssist(AssistHotKeySender{e.pressed}); };
  });
}

WindowOperationAssistController::~WindowOperationAssistController() {
  ++*generation_;
  removeWindowOperationAssistMonitors();
  if (holdMonitor_ != 0) platform::events().removeMonitor(holdMonitor_);
  if (keyboardGrabbed_ || holdGrabbed_) platform::events().ungrabKeyboard();
}

// ---------------------------------------------------------------- wake-up and settings

void WindowOperationAssistController::awakeFromOrvan() {
  *generation_ = 0;
  panelView_ = AssistPanelViewState{};
  windowOperationAssistWindowLayer_ = 0;
  windowOperationAssistCloseResizeRepositionNumber_ = 0;
  windowOperationAssistClosePresetAllID_ = 0;
  windowOperationAssistScreenScaleFactor_ = 1.0;
  windowOperationAssistScreenRefreshRate_ = 60.0;
  windowOperationAssistScreenResolution_.reset();
  windowOperationAssistArray_.clear();
  arrangedCandidates_.clear();
  edgeAreas_.clear();
  edgeSelection_ = -1;

  using Apply = void (*)(WindowOperationAssistController&, const platform::PlistValue&);
  struct SettingRow {
    const char* key;
    Apply apply;
  };
  static const SettingRow rows[] = {
      {"TagThumbnailListAppearance",
       [](WindowOperationAssistController& c, const platform::PlistValue& v) {
         c.setTagThumbnailListAppearance(v.toInt(1));
       }},
      {"FlagWindowOperationWindowSnapAssist",
       [](WindowOperationAssistController& c, const platform::PlistValue& v) {
         c.setFlagWindowOperationWindowSnapAssist(v.toBool());
       }},
      {"FlagWindowOperationHotKeyAssist",
       [](WindowOperationAssistController& c, const platform::PlistValue& v) {
         c.setFlagWindowOperationHotKeyAssist(v.toBool());
       }},
  };
  platform::SettingsStore& store = preferences_.store();
  for (const SettingRow& row : rows) {
    const platform::PlistValue value = store.object(row.key);
    // Without a stored or registered value the property keeps its default and is not followed.
    if (value.kind() == platform::PlistValue::Kind::None) continue;
    row.apply(*this, value);
    bindSetting(row.key, row.apply);
  }
  hotKeys_.registerAllInitial();
}

void WindowOperationAssistController::bindSetting(const char* key, void (*apply)(WindowOperationAssistController&,
                                                                                 const platform::PlistValue&)) {
  auto binding = preferences_.store().bind(std::string("values.") + key,
                                           [this, apply](const platform::PlistValue& v) { apply(*this, v); });
  if (binding) bindings_.push_back(std::move(binding));
}

std::optional<platform::PlistDictionary> WindowOperationAssistController::updateHotKeyRegister(
    const std::string& command, const std::string& identifier) {
  std::optional<platform::PlistDictionary> answer = hotKeys_.updateHotKeyRegister(command, identifier);
  // A key recorded, switched or given up anew: an assist open on the old one ends with it.
  static constexpr const char* kResetting[] = {"endRecording", "enableShortCut", "register", "unregister",
                                               "unregister2"};
  for (const char* c : kResetting)
    if (command == c) {
      enableWindowOperationAssist();
      break;
    }
  return answer;
}

void WindowOperationAssistController::setTagThumbnailListAppearance(std::int64_t value) {
  // Light or dark, or as the system is; taken again at every opening, an open assist redrawn now.
  tagThumbnailListAppearance_ = value;
  setAssistPanelsLight(assistLightAppearance(value, platform::uiServices().appearance().dark));
  if (panels_)
    for (QWidget* v : {static_cast<QWidget*>(&panels_->listView()), static_cast<QWidget*>(&panels_->iconView()),
                       static_cast<QWidget*>(&panels_->toolbarView())})
      v->update();
}

void WindowOperationAssistController::setFlagWindowOperationWindowSnapAssist(bool on) {
  if (on == flagWindowSnapAssist_) return;
  flagWindowSnapAssist_ = on;
  enableWindowOperationAssist();
}

void WindowOperationAssistController::setFlagWindowOperationHotKeyAssist(bool on) {
  if (on == flagHotKeyAssist_) return;
  flagHotKeyAssist_ = on;
  enableWindowOperationAssist();
}

void WindowOperationAssistController::enableWindowOperationAssist() {
  releaseHeldKeys();
  closeWindowOperationAssist();
  model_.runningWindowOperationAssist = false;
  arrangedCandidates_.clear();
  edgeAreas_.clear();
  edgeSelection_ = -1;
  windowOperationAssistWindowLayer_ = 0;
  // Every delayed job of the assist before this one is dropped, a gathering under way included.
  ++*generation_;
  gathering_ = false;
  windowOperationAssistScreenResolution_.reset();
  resetParameters();
}

// ---------------------------------------------------------------- geometry

AssistSettings WindowOperationAssistController::assistSettings() const {
  AssistSettings s;
  s.thirds = preferences_.FlagWindowOperationAssistThirds();
  s.halfThirds = preferences_.FlagWindowOperationAssistHalfThirds();
  s.quarters = preferences_.FlagWindowOperationAssistQuarters();
  s.thirdLeftValue = static_cast<float>(preferences_.WindowOperationThirdLeftValue());
  s.thirdRightValue = static_cast<float>(preferences_.WindowOperationThirdRightValue());
  return s;
}

double WindowOperationAssistController::assistPadding() const {
  return preferences_.FlagWindowOperationPadding()
             ? static_cast<double>(static_cast<float>(preferences_.WindowOperationPadding()))
             : 0.5;
}

namespace {

AssistGeometry controllerGeometry(const Rect& margin, double padding, AssistSettings settings, bool withEngine,
                                  const WindowOperation::OperationGeometrySettings& engineSettings) {
  AssistGeometry g;
  g.margin = margin;
  g.padding = padding;
  g.settings = settings;
  if (withEngine) {
    g.engine = [margin, engineSettings](std::uint64_t n) {
      return WindowOperation::resizeRepositionWindowRect(n, margin, engineSettings).value_or(Rect());
    };
  }
  return g;
}

}  // namespace

AssistGeometry WindowOperationAssistController::assistGeometry() const {
  AssistGeometry g = controllerGeometry(panelView_.assistVisibleScreenMarginRect, panelView_.padding, assistSettings(),
                                        engine_ != nullptr, WindowOperation::operationGeometrySettings(preferences_));
  g.placed = panelView_.executedOppositeArray;
  return g;
}

std::optional<AssistEdgeResult> WindowOperationAssistController::windowOperationAssistEdgeDict(
    std::uint64_t sideNumber, const Rect& windowRect, const Rect& marginRect, const Rect& afterRect,
    const Rect& typeRect, double padding) const {
  const AssistGeometry g = controllerGeometry(marginRect, padding, assistSettings(), engine_ != nullptr,
                                              WindowOperation::operationGeometrySettings(preferences_));
  return assistEdgeDict(sideNumber, windowRect, afterRect, typeRect, g);
}

std::vector<AssistOppositeRecord> WindowOperationAssistController::subShowWindowOperationAssist1(
    const AssistEdgeRecord& area) const {
  return assistOppositeChoices(area, assistGeometry());
}

bool WindowOperationAssistController::fillEdgeAreas(const std::vector<std::uint64_t>& numbers, const Rect& windowRect,
                                                    const Rect& marginRect, const Rect& afterRect, const Rect& typeRect,
                                                    double padding, Point marginDelta, double stageManagerDelta) {
  std::vector<AssistEdgeResult> found;
  for (std::uint64_t n : numbers) {
    if (auto r = windowOperationAssistEdgeDict(n, windowRect, marginRect, afterRect, typeRect, padding))
      found.push_back(*r);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const AssistEdgeResult& a, const AssistEdgeResult& b) { return a.size > b.size; });
  edgeAreas_.clear();
  for (const AssistEdgeResult& r : found) edgeAreas_.push_back(AssistEdgeEntry{r.dict, {}, -1});
  edgeSelection_ = edgeAreas_.empty() ? -1 : 0;
  if (edgeAreas_.empty()) return false;
  panelView_.padding = padding;
  panelView_.marginDelta = marginDelta;
  panelView_.stageManagerMarginDelta = stageManagerDelta;
  panelView_.assistInvertRect = MyMethod::convertRectFlipped(edgeAreas_.front().dict.rect);
  panelView_.assistWindowRect = windowRect;
  panelView_.assistWindowInvertRect = MyMethod::convertRectFlipped(windowRect);
  panelView_.assistVisibleScreenMarginRect = marginRect;
  return true;
}

std::vector<Rect> WindowOperationAssistController::ownPanelAreas() {
  std::vector<Rect> areas;
  // Whatever their alpha: without a compositing manager a faded panel still shows.
  for (const ui::Panel* p : ui::Panel::orderedPanels()) areas.push_back(MyMethod::convertRectFlipped(p->frame()));
  return areas;
}

// ---------------------------------------------------------------- on demand

void WindowOperationAssistController::windowOperationAssist(const AssistSender& sender) {
  if (const auto* key = std::get_if<AssistHotKeySender>(&sender); key && !key->pressed) return;
  if (engine_) {
    const WindowOperation::OperationSender asked =
        std::holds_alternative<AssistHotKeySender>(sender)
            ? WindowOperation::OperationSender(WindowOperation::HotKeySender{"Zentile.hotkey.windowOperationAssist"})
            : WindowOperation::OperationSender(WindowOperation::NumberSender{0});
    if (engine_->windowOperationAssistControllerPreAssist(asked)) return;
  }
  // Candidates not yet taken by a show: an assist is on its way.
  if (gathering_ || !windowOperationAssistArray_.empty()) return;
  if (model_.runningWindowOperationAssist.load()) {
    // Asked again while open: the next free area, or the end of an assist whose list is gone.
    if (windowOperationAssistPanelIsVisible()) {
      rearrangeWindowOperationAssist(std::nullopt);
    } else {
      closeWindowOperationAssist();
    }
    return;
  }
  if (engine_) engine_->closeWindowOperationFitTooltip();

  std::optional<WindowOperation::OperationWindowRecord> record;
  if (const auto* named = std::get_if<WindowOperation::OperationWindowRecord>(&sender)) {
    record = *named;
  } else if (engine_) {
    const auto front = platform::workspace().frontmostApplication();
    if (front)
      record =
          WindowOperation::windowOperationFrontmostFocusedWindowDict(front->pid, engine_->operationWindowContext());
  }
  edgeAreas_.clear();
  edgeSelection_ = -1;
  resetParameters();
  panelView_.windowSnapFlag = false;
  if (!record) {
    platform::uiServices().beep();
    return;
  }
  const Rect windowRect = platform::rectIntersection(record->windowRect, record->windowScreenRect);
  if (record->pid < 1 || record->windowID < 1 || platform::rectIsEmpty(windowRect) ||
      platform::rectIsEmpty(record->windowScreenRect) || platform::rectIsEmpty(record->windowVisibleScreenRect)) {
    resetParameters();
    platform::uiServices().beep();
    return;
  }

  // The window's last placement, from its restore history.
  AssistSideNumbers sides;
  Rect afterRect, typeRect;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    const auto it = model_.windowRectListDict().find(std::to_string(record->windowID));
    if (it != model_.windowRectListDict().end()) {
      const platform::PlistDictionary entry = it->second.toDictionary();
      const auto intOf = [&entry](const char* k) {
        const auto f = entry.find(k);
        return f == entry.end() ? std::int64_t{0} : f->second.toInt();
      };
      const std::int64_t type = intOf("type");
      const Rect after = WindowOperation::recordRect(entry, "afterRect");
      const Rect afterMargin = WindowOperation::recordRect(entry, "afterVisibleScreenMarginRect");
      if (intOf("pid") == record->pid && type >= 1 && MyMethod::rectsNearlyEqual(windowRect, after, 1, 1) &&
          !platform::rectIsEmpty(afterMargin)) {
        afterRect = after;
        if (engine_) {
          typeRect =
              WindowOperation::resizeRepositionWindowRect(static_cast<std::uint64_t>(type % 100), afterMargin,
                                                          WindowOperation::operationGeometrySettings(preferences_))
                  .value_or(Rect());
        }
        sides = assistSideNumbersForType(type);
      }
    }
  }

  AssistMarginInput margin;
  margin.screenRect = record->windowScreenRect;
  margin.visibleScreenRect = record->windowVisibleScreenRect;
  margin.marginOn = preferences_.FlagWindowOperationMargin();
  margin.margin = preferences_.WindowOperationMargin();
  margin.stageManagerMargin = preferences_.stageManagerMargin(record->windowScreenRect);
  margin.stageManagerFixCenter = preferences_.FlagWindowOperationStageManagerMarginFixCenter();
  const AssistMargin m = assistMarginRect(margin);
  const bool any = fillEdgeAreas({sides.top, sides.left, sides.right, sides.bottom}, windowRect, m.rect, afterRect,
                                 typeRect, assistPadding(), m.marginDelta, m.stageManagerMarginDelta);
  if (!any) {
    resetParameters();
    platform::uiServices().beep();
    return;
  }
  preShowWindowOperationAssist(record->windowID, record->windowScreenRect, record->windowVisibleScreenRect,
                               record->windowScreenID, record->isSeparateSpaces);
  holdKeysUntilShown();
  if (!showWindowOperationAssist(false, record->pid, record->windowID, 0) && !showCancelled_)
    platform::uiServices().beep();
}

// ---------------------------------------------------------------- gathering

void WindowOperationAssistController::preShowWindowOperationAssist(std::int32_t windowID, const Rect& screenRect,
                                                                   const Rect& visibleScreenRect, std::int32_t screenID,
                                                                   bool isSeparate) {
  // One put off until a show ends holds its pictures at once: the move it was asked for is done.
  const bool atMove = std::exchange(picturesHeldAtMove_, false);
  if (deferWhileShowing(
          [=, this] { preShowWindowOperationAssist(windowID, screenRect, visibleScreenRect, screenID, isSeparate); }))
    return;
  // A gathering still under way is superseded rather than waited for.
  const std::uint64_t mine = ++*generation_;
  windowOperationAssistArray_.clear();
  arrangedCandidates_.clear();
  panelView_.assistType = 0;
  windowOperationAssistWindowLayer_ = 0;
  gathering_ = true;

  auto in = std::make_shared<AssistGatheringInput>();
  in->windowID = windowID;
  in->screenRect = screenRect;
  in->visibleScreenRect = visibleScreenRect;
  in->screenID = screenID;
  in->isSeparateSpaces = isSeparate;
  panelView_.assistScreenInvertRect = MyMethod::convertRectFlipped(screenRect);
  panelView_.assistVisibleScreenInvertRect = MyMethod::convertRectFlipped(visibleScreenRect);

  // After a rest, the preview's pages come in while the settle waits hold the main thread, rather
  // than one by one as it first draws; asked before the screen's copy below, which the store's
  // making would wait behind.
  if (panels_) panels_->readyPreviewStore();
  // The displays, their spaces and the full-screen windows on them.
  platform::WindowServer& server = platform::windowServer();
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  in->primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
  std::optional<std::vector<MyMethod::SortDescriptor>> order;
  if (engine_) order = engine_->operationWindowContext().currentDisplayOrder();
  in->screens = std::make_shared<const std::vector<WindowOperation::ScreenRecord>>(
      WindowOperation::screenListArray(screens, isSeparate, model_, order));
  bool highDensity = false;
  const Rect targetFlipped = MyMethod::convertRectFlipped(screenRect);
  for (const platform::ScreenInfo& s : screens) {
    in->screenRects.push_back(MyMethod::convertRectFlipped(s.frame));
    const double dpi = 72 * s.backingScaleFactor;
    if (dpi >= 144) highDensity = true;
    if (std::fabs(s.frame.origin.x - targetFlipped.origin.x) < 1 &&
        std::fabs(s.frame.origin.y - targetFlipped.origin.y) < 1 &&
        std::fabs(s.frame.size.width - targetFlipped.size.width) < 1 &&
        std::fabs(s.frame.size.height - targetFlipped.size.height) < 1) {
      if (screens.size() >= 2) windowOperationAssistScreenResolution_ = Size{dpi, dpi};
      windowOperationAssistScreenScaleFactor_ = dpi == 144 ? 2.0 : 1.0;
      windowOperationAssistScreenRefreshRate_ = s.refreshRate > 0 ? s.refreshRate : 60.0;
    }
  }
  for (const WindowOperation::ScreenRecord& s : *in->screens) {
    const auto addFullScreen = [&](std::int64_t wid) {
      if (wid <= 0) return;
      const auto w = static_cast<std::uint32_t>(wid);
      in->fullScreenWindows.insert(w);
      const auto associated = server.copyAssociatedWindows(w);
      if (associated.size() >= 2)
        for (platform::WindowNumber a : associated) in->fullScreenWindows.insert(a);
    };
    if (s.spaceType == MyMethod::kSpaceTypeFullScreen || s.spaceType == MyMethod::kSpaceTypeTiled) {
      const platform::PlistDictionary values = server.spaceCopyValues(s.spaceID);
      if (s.spaceType == MyMethod::kSpaceTypeFullScreen) {
        const auto f = values.find("fs_wid");
        if (f != values.end()) addFullScreen(f->second.toInt());
      } else if (const auto t = values.find("TileLayoutManager"); t != values.end()) {
        const platform::PlistDictionary tiles = t->second.toDictionary();
        const auto list = tiles.find("TileSpaces");
        if (list != tiles.end()) {
          for (const platform::PlistValue& tile : list->second.toArray()) {
            const platform::PlistDictionary d = tile.toDictionary();
            const auto id =
                d.find(MyMethod::systemVersion() >= MyMethod::kSystemVersion10_15 ? "TileWindowID" : "fs_wid");
            if (id != d.end()) addFullScreen(id->second.toInt());
          }
        }
      }
      if (s.screenID == screenID) in->fullScreenTarget = true;
    }
  }

  // The filters and what the list items show.
  in->stageManager = model_.WindowManagerGloballyEnabled();
  const auto& p = preferences_;
  in->showMask =
      (p.FlagWindowOperationWindowSnapAssistShowAppIcon() ? kAssistShowAppIcon : 0) |
      (p.FlagWindowOperationAssistShowMinimizedHiddenIcon() ? kAssistShowMinimizedHidden : 0) |
      (p.FlagWindowOperationAssistShowOtherDisplayIcon() && in->screens->size() >= 2 ? kAssistShowOtherDisplay : 0) |
      (p.FlagWindowOperationWindowSnapAssistShowResizableIcon() ? kAssistShowResizable : 0) |
      (p.FlagWindowOperationWindowSnapAssistShowTitle() ? kAssistShowTitle : 0);
  in->previewImages = p.FlagWindowOperationAssistShowOppositeSideThumbnail();
  const bool previewTitles = in->previewImages && p.FlagWindowOperationAssistShowOppositeSideThumbnailTitle();
  in->needTitle = (in->showMask & kAssistShowTitle) != 0 || previewTitles;
  in->filters.onlyNormalWindow = p.FlagWindowOperationWindowSnapAssistOnlyNormalWindow();
  in->filters.excludeChildWindow = p.FlagWindowOperationWindowSnapAssistExcludeChildWindow();
  in->filters.excludeWindowOnOtherDisplay = p.FlagWindowOperationWindowSnapAssistExcludeWindowOnOtherDisplay();
  in->filters.onlyWindowOnCenterStage =
      p.FlagWindowOperationWindowSnapAssistOnlyWindowOnCenterStage() && in->stageManager;
  in->filters.excludeNonResizableWindow = p.FlagWindowOperationWindowSnapAssistExcludeNonResizableWindow();
  in->filters.excludeMinimizedOrHiddenWindow = p.FlagWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow();

  // The thumbnail box of the target display.
  const double margin = MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? 25 : 23;
  const Rect area = panelView_.windowSnapFlag ? targetFlipped : MyMethod::convertRectFlipped(visibleScreenRect);
  const Rect sf = targetFlipped, vf = MyMethod::convertRectFlipped(visibleScreenRect);
  const bool noMenuBar = p.FlagThumbnailSizeAspectRatioExcludeMenuBar(),
             noDock = p.FlagThumbnailSizeAspectRatioExcludeDock();
  const double top = sf.origin.y + sf.size.height, visibleTop = vf.origin.y + vf.size.height;
  double ratio = noMenuBar && noDock ? vf.size.width / vf.size.height
                 : noMenuBar         ? sf.size.width / (visibleTop - sf.origin.y)
                 : noDock            ? vf.size.width / (top - vf.origin.y)
                                     : sf.size.width / sf.size.height;
  if (!std::isfinite(ratio)) ratio = 1;
  if (ratio > p.ThumbnailSizeAspectRatioMaximum()) {
    ratio = p.ThumbnailSizeAspectRatioMaximum();
  } else if (ratio < p.ThumbnailSizeAspectRatioMinimum()) {
    ratio = p.ThumbnailSizeAspectRatioMinimum();
  }
  ui::ThumbnailGridMetrics metrics;
  metrics.aspectRatio = ratio;
  metrics.scaleFactor = windowOperationAssistScreenScaleFactor_;
  metrics.minimumCount = static_cast<unsigned>(p.HotKeyCycleWindowsMinimumColumns());
  metrics.maximumCount = p.FlagThumbnailListLimitLength()
                             ? static_cast<unsigned>(p.ThumbnailListLimitLengthMaximumCount())
                             : std::numeric_limits<unsigned>::max();
  metrics.showTitles = (in->showMask & kAssistShowTitle) != 0;
  const QSizeF valid(area.size.width - 2 * margin, area.size.height - 2 * margin);
  ui::updateThumbnailGridMetrics(metrics, p.WindowOperationAssistThumbnailSizeScale(), -1, valid, valid,
                                 p.WindowOperationWindowSnapAssistAppIconSize());
  gridMetrics_ = metrics;
  previewImages_ = in->previewImages;
  previewTitles_ = previewTitles;
  previewMagnify_ = in->previewImages && p.FlagWindowOperationAssistShowOppositeSideThumbnailMagnify();
  in->imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  in->nominalSize = highDensity ? Size{metrics.nominalSize.width(), metrics.nominalSize.height()}
                                : Size{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  in->iconSize = metrics.iconSize;
  in->maxCount = metrics.maxCount;
  in->resolution = windowOperationAssistScreenResolution_.value_or(Size{});
  nominalSize_ = in->nominalSize;
  screenRects_ = in->screenRects;
  // The windows on screen as they stand before the move; the thumbnails of the others are cut from
  // the screens' pictures, so only where the others lie is held.
  in->onScreen = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  std::vector<std::pair<Rect, Rect>> othersAreas;
  if (!server.windowImagesKeptWhole()) {
    Rect others;
    for (const platform::WindowInfo& w : in->onScreen)
      if (static_cast<std::int32_t>(w.number) != windowID && !platform::rectIsEmpty(w.bounds))
        others = platform::rectIsEmpty(others) ? w.bounds : platform::rectUnion(others, w.bounds);
    for (const Rect& frame : in->screenRects) {
      const Rect area = platform::rectIntersection(frame, others);
      if (!platform::rectIsEmpty(area)) othersAreas.emplace_back(frame, area);
    }
    in->ownPanelAreas = ownPanelAreas();
  }

  // What only the main thread may read (Zentile's own windows) is copied now; the rest runs on a
  // global queue at once, so that it is done while the operation's settle waits hold the main thread.
  in->orvanPID = model_.orvanPID.load();
  in->skipWindowManagerOwner = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  windowOperationAssistWindowLayer_ = assistPlacedWindowLayer(*in);
  if (in->stageManager) {
    for (std::int32_t w : MyMethod::windowManagerSideStageWindowIDSet())
      in->sideStageWindows.insert(static_cast<std::uint32_t>(w));
  }
  in->ownWindows = window_list::candidateOwnWindows(model_);
  picturesAwaitingMove_ = PicturesAwaitingMove{in, std::move(othersAreas), mine};
  // A hot key's move comes next: the pictures wait for its target.
  if (atMove) return;
  holdAssistPicturesBeforeMove(platform::rectNull());
}

namespace {

// What of `area` lies outside `cut`: up to four bands (above, below, then left and right of it).
std::vector<Rect> areaOutside(const Rect& area, const Rect& cut) {
  const Rect inside = platform::rectIntersection(area, cut);
  if (platform::rectIsEmpty(inside)) return {area};
  std::vector<Rect> bands{Rect(area.origin.x, area.origin.y, area.size.width, inside.origin.y - area.origin.y),
                          Rect(area.origin.x, inside.maxY(), area.size.width, area.maxY() - inside.maxY()),
                          Rect(area.origin.x, inside.origin.y, inside.origin.x - area.origin.x, inside.size.height),
                          Rect(inside.maxX(), inside.origin.y, area.maxX() - inside.maxX(), inside.size.height)};
  std::erase_if(bands, [](const Rect& r) { return platform::rectIsEmpty(r); });
  return bands;
}

}  // namespace

void WindowOperationAssistController::holdAssistPicturesBeforeMove(const Rect& target) {
  if (!picturesAwaitingMove_) return;
  PicturesAwaitingMove awaiting = std::move(*picturesAwaitingMove_);
  picturesAwaitingMove_.reset();
  if (generation_->load() != awaiting.generation) return;
  // What the window will cover is held now, ahead of its move (the server copies it before the
  // move, which waits behind the copy); the rest the move leaves as it is, so the gathering holds
  // it when it comes to the pictures, off the move's way.
  // window placed in the left half of 1920x1080, the others at 700-1020: 700-960 now, 960-1020 later
  platform::WindowServer& server = platform::windowServer();
  AssistGatheringInput& in = *awaiting.input;
  // Only the others' own frames: the thumbnails are cut from those, and the server's copy ahead of
  // the move costs by the pixel (the gaps between the others may be most of their bounding box).
  std::vector<Rect> otherFrames;
  for (const platform::WindowInfo& w : in.onScreen)
    if (static_cast<std::int32_t>(w.number) != in.windowID && !platform::rectIsEmpty(w.bounds))
      otherFrames.push_back(w.bounds);
  for (const auto& [frame, area] : awaiting.othersAreas) {
    const Rect covered = platform::rectIsNull(target) ? area : platform::rectIntersection(area, target);
    if (!platform::rectIsEmpty(covered))
      in.heldScreens.emplace_back(frame, server.holdScreenPartsAhead(covered, otherFrames));
    if (platform::rectIsNull(target)) continue;
    for (const Rect& rest : areaOutside(area, target)) in.laterHeldAreas.push_back(rest);
  }
  std::shared_ptr<std::atomic<std::uint64_t>> generation = generation_;
  core::Model* model = &model_;
  const std::uint64_t mine = awaiting.generation;
  std::shared_ptr<AssistGatheringInput> input = std::move(awaiting.input);
  platform::runtime().global(platform::QoS::UserInteractive, [this, model, generation, mine, input] {
    if (generation->load() == mine) gatherWindowOperationAssist(*model, generation, this, input, mine);
  });
}

void WindowOperationAssistController::gatherWindowOperationAssist(
    core::Model& model, const std::shared_ptr<std::atomic<std::uint64_t>>& generation,
    WindowOperationAssistController* self, const std::shared_ptr<AssistGatheringInput>& in, std::uint64_t mine) {
  // A global queue: only the model's shared lists (under their locks) and the input are read here;
  // the controller, which may go meanwhile, only once its generation holds on the main queue.
  in->offScreenPhase = window_list::candidateOffScreenPassRuns(
      in->stageManager, in->filters.excludeMinimizedOrHiddenWindow, in->filters.onlyWindowOnCenterStage);
  if (in->offScreenPhase) in->offScreen = window_list::candidateOffScreenEntries(model, in->orvanPID, in->ownWindows);

  qCDebug(lcSplitAssist) << "gathering" << mine << "for window" << in->windowID << ":" << in->onScreen.size()
                         << "on screen," << in->offScreen.size() << "off screen";
  startAssistGathering(
      model, in, [generation, mine] { return generation->load() == mine; },
      [self, generation, mine](std::vector<AssistCandidateRecord> records) {
        // Main queue; the controller is alive while its generation still holds.
        if (generation->load() != mine) return;
        self->windowOperationAssistArray_ = std::move(records);
        self->gathering_ = false;
        qCDebug(lcSplitAssist) << "gathering" << mine << "found" << self->windowOperationAssistArray_.size()
                               << "candidates";
      });
}

bool WindowOperationAssistController::prepareWindowOperationAssist() {
  // The candidates come back on the main queue: keep it turning until they do.
  const double started = platform::runtime().uptime();
  // In short steps: the candidates come back within a few milliseconds, often while a longer step
  // would still run.
  while (gathering_ && platform::runtime().uptime() - started < kGatheringWaitSeconds)
    platform::runtime().runFor(0.001);
  if (gathering_) {
    qCWarning(lcSplitAssist) << "the window gathering did not end within" << kGatheringWaitSeconds << "s";
    ++*generation_;
    gathering_ = false;
  }
  arrangedCandidates_ = std::move(windowOperationAssistArray_);
  windowOperationAssistArray_.clear();
  for (std::size_t i = 0; i < arrangedCandidates_.size(); ++i)
    arrangedCandidates_[i].indexPath = static_cast<std::int64_t>(i);
  // Every free area gets its choices; one without any is no free area.
  std::vector<AssistEdgeEntry> kept;
  for (AssistEdgeEntry& area : edgeAreas_) {
    if (assistRectEmpty(area.dict.rect)) continue;
    area.oppositeArray = subShowWindowOperationAssist1(area.dict);
    if (area.oppositeArray.empty()) continue;
    area.oppositeSelection = 0;
    area.dict.executedRect1 = area.dict.executedRect2 = Rect();
    kept.push_back(std::move(area));
  }
  edgeAreas_ = std::move(kept);
  edgeSelection_ = edgeAreas_.empty() ? -1 : 0;
  if (!edgeAreas_.empty()) panelView_.assistEdge = edgeAreas_.front().dict.edge;
  return !edgeAreas_.empty() && !arrangedCandidates_.empty();
}

// ---------------------------------------------------------------- the engine's hooks

namespace {

// The area code an operation number picks among the open assist's choices (0: none); the move
// and proportional variants pick the same.
int assistTargetEdgeOfNumber(std::uint64_t number) {
  static constexpr std::pair<int, int> kTargets[] = {{1, 5},   {2, 3},   {3, 7},   {4, 1},   {6, 2},   {7, 6},
                                                     {8, 4},   {9, 8},   {15, 17}, {16, 18}, {17, 19}, {18, 20},
                                                     {19, 21}, {61, 22}, {62, 26}, {63, 24}, {64, 23}, {65, 27},
                                                     {66, 25}, {67, 28}, {68, 30}, {69, 29}, {70, 31}};
  if (number == 0 || number >= 300) return 0;
  const auto plain = static_cast<int>(number % 100);
  for (const auto& [n, edge] : kTargets)
    if (n == plain) return edge;
  return 0;
}

}  // namespace

bool WindowOperationAssistController::windowOperationAssistPreResizeRepositionWindow(std::uint64_t number) {
  if (number != 0 && number == windowOperationAssistCloseResizeRepositionNumber_) {
    closeWindowOperationAssist();
    return true;
  }
  // The half of the placed window's own side closes the assist when asked to.
  if (preferences_.FlagWindowOperationAssistClose() && number < 300) {
    static constexpr int kOwnHalf[] = {0, 4, 6, 2, 8};
    const int edge = panelView_.assistEdge;
    if (edge >= 1 && edge <= 4 && static_cast<int>(number % 100) == kOwnHalf[edge]) {
      closeWindowOperationAssist();
      return true;
    }
  }
  const int target = assistTargetEdgeOfNumber(number);
  if (target == 0 || edgeSelection_ < 0 || edgeSelection_ >= static_cast<std::int64_t>(edgeAreas_.size())) return false;
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  for (std::size_t i = 0; i < area.oppositeArray.size(); ++i) {
    if (static_cast<int>(area.oppositeArray[i].edge) != target) continue;
    if (static_cast<std::int64_t>(i) != area.oppositeSelection)
      changeWindowOperationAssistOppositeSide(static_cast<int>(i), 0);
    return true;
  }
  return false;
}

WindowOperation::SplitAssistPanelState WindowOperationAssistController::windowOperationAssistPanelViewState() const {
  WindowOperation::SplitAssistPanelState s;
  s.assistEdge = panelView_.assistEdge;
  s.padding = panelView_.padding;
  s.assistVisibleScreenMarginRect = panelView_.assistVisibleScreenMarginRect;
  s.executedOppositeArray = panelView_.executedOppositeArray;
  return s;
}

void WindowOperationAssistController::resetParameters() {
  const bool snap = panelView_.windowSnapFlag;
  panelView_ = AssistPanelViewState{};
  panelView_.windowSnapFlag = snap;
}

void WindowOperationAssistController::windowOperationAssistResizeRepositionWindow1(
    std::uint64_t number, const Rect& target, const Rect& placedArea, const Rect& windowRect, const Rect& marginRect,
    Point marginDelta, double stageManagerDelta) {
  if (deferWhileShowing([=, this] {
        windowOperationAssistResizeRepositionWindow1(number, target, placedArea, windowRect, marginRect, marginDelta,
                                                     stageManagerDelta);
      }))
    return;
  const double padding = assistPadding();
  Rect base;
  if (engine_) {
    base = WindowOperation::resizeRepositionWindowRect(number % 100, marginRect,
                                                       WindowOperation::operationGeometrySettings(preferences_))
               .value_or(Rect());
  }
  std::vector<std::uint64_t> numbers = assistNumbersForPlacedOperation(number);
  if (number == 35) numbers = windowOperationAssistResizeRepositionNumberArray(target, placedArea, marginRect, padding);
  const bool any =
      fillEdgeAreas(numbers, placedArea, marginRect, windowRect, base, padding, marginDelta, stageManagerDelta);
  if (!any)
    qCDebug(lcSplitAssist) << "operation" << number << "left no free area; asked" << target.origin.x << target.origin.y
                           << target.size.width << target.size.height << "," << numbers.size() << "numbers";
}

void WindowOperationAssistController::windowOperationAssistResizeRepositionWindow2(std::uint64_t number,
                                                                                   std::int64_t presetAllID,
                                                                                   std::int32_t pid,
                                                                                   std::int32_t windowID,
                                                                                   std::optional<double> date) {
  if (deferWhileShowing(
          [=, this] { windowOperationAssistResizeRepositionWindow2(number, presetAllID, pid, windowID, date); }))
    return;
  // Recorded once the assist shows: the show first closes an assist still open, and with it the
  // close keys of that one.
  const bool shown = showWindowOperationAssist(true, pid, windowID, date.value_or(0));
  if (shown && preferences_.FlagWindowOperationHotKeyAssistClose()) {
    windowOperationAssistCloseResizeRepositionNumber_ = number;
    windowOperationAssistClosePresetAllID_ = presetAllID;
  }
}

bool WindowOperationAssistController::windowOperationAssistPreExecuteWindowOperationPreset(std::int64_t presetAllID) {
  if (presetAllID <= 0 || presetAllID != windowOperationAssistClosePresetAllID_) return false;
  closeWindowOperationAssist();
  return true;
}

std::vector<std::uint64_t> WindowOperationAssistController::windowOperationAssistResizeRepositionNumberArray(
    const Rect& presetRect, const Rect& windowRect, const Rect& marginRect, double padding) {
  if (assistRectEmpty(presetRect)) return {};
  const AssistGeometry g = controllerGeometry(marginRect, padding, assistSettings(), false, {});
  std::vector<std::uint64_t> out;
  for (const AssistBesideNumber& n : assistNumbersBesideRect(presetRect, windowRect, g)) {
    if (out.size() == 4) break;
    out.push_back(n.number);
  }
  return out;
}

void WindowOperationAssistController::windowOperationAssistWindowOperationWindowSnap2(bool offStage) {
  if (!offStage) {
    windowOperationAssistScreenResolution_.reset();
    resetParameters();
    ++*generation_;
    gathering_ = false;
    windowOperationAssistArray_.clear();
  }
}

}  // namespace split_assist
