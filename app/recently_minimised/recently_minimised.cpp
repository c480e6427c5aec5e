// The recently minimised windows: gathering the delegate's records into candidates (stale records
// leave the list on the way), the menu of them, restoring one through the window list's switch, and
// the two hot keys with their pop-up menu. Window titles come from other processes: they are shown
// as plain text, never as markup or a format.
#include "app/recently_minimised/recently_minimised.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/recently_minimised/recently_minimised_texts.h"
#include "app/window_tracking/window_tracking.h"
#include "core/displays/coordinate_flips.h"
#include "core/drawing/text.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "ui/menu_item_keys.h"
#include "ui/popup_close_guard.h"
#include "ui/screen_rects.h"

namespace app {

namespace {

constexpr double kMinimizedProbeTimeout = 0.02, kNormalTimeout = 3.0;
constexpr int kMinimizedRetryLimit = 49;

std::string minimizedAppName(const std::string& path) {
  if (path.empty()) return {};
  std::string name = platform::workspace().displayNameAtPath(path);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// '&' marks a menu mnemonic in Qt; a window's title is shown as it stands.
QString minimizedPlainMenuText(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
  // A tab would start the keys' column.
  escaped.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return escaped;
}

}  // namespace

void sortMinimizedWindowCandidates(std::vector<MinimizedWindowCandidate>& candidates, int spaceTag, int appTag) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [spaceTag, appTag](const MinimizedWindowCandidate& a, const MinimizedWindowCandidate& b) {
                     if (spaceTag > 0 && a.onCurrentSpace != b.onCurrentSpace) return a.onCurrentSpace;
                     if (appTag > 0 && a.activeApp != b.activeApp) return a.activeApp;
                     return a.date > b.date;
                   });
}

std::string minimizedWindowItemTitle(const std::optional<std::string>& title, const std::string& appName) {
  const std::string t = title.value_or(tracking::kNullTitle);
  if (t.empty()) return appName.empty() ? tracking::kUntitled : appName + " - " + tracking::kUntitled;
  if (t == tracking::kUntitled || t == tracking::kNullTitle) return appName.empty() ? t : appName + " - " + t;
  return t;
}

std::string minimizedWindowItemKey(int n) {
  if (n >= 1 && n <= 9) return std::to_string(n);
  if (n == 10) return "0";
  return {};
}

platform::Point minimizedMenuOrigin(const MinimizedMenuPlacement& p) {
  const double w = p.menuSize.width, h = p.menuSize.height;
  const platform::Point pointer = p.pointer;
  auto screenUnder = [&](platform::Point at) -> std::optional<platform::ScreenInfo> {
    for (const auto& s : p.screens)
      if (MyMethod::pointInRectInclusive(s.frame, at)) return s;
    for (const auto& s : p.screens) {
      const platform::Rect grown{s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2,
                                 s.frame.size.height + 2};
      if (MyMethod::pointInRectInclusive(grown, at)) return s;
    }
    return std::nullopt;
  };
  std::optional<platform::ScreenInfo> screen;
  double x = 0, y = 0;
  const bool anchored = p.position == 1 || p.position == 2;
  if (anchored) {
    if (p.positionDisplay == 3 && !p.screens.empty()) screen = p.screens.front();
    else if (p.positionDisplay == 2) screen = screenUnder(pointer);
    if (!screen) screen = p.mainScreen;
  }
  if (anchored && screen) {
    const platform::Rect& F = screen->frame;
    const platform::Rect& V = screen->visibleFrame;
    if (p.position == 1) {
      x = std::floor(static_cast<float>(F.origin.x + F.size.width * 0.5 - (w + 2.0) * 0.5));
      y = std::ceil(static_cast<float>(F.origin.y + F.size.height / 1.5 + h / 3.0));
      y -= p.offsetY;
      if (p.systemVersion >= MyMethod::kSystemVersion11) y += 1.0;
    } else {
      x = V.origin.x;
      y = V.origin.y + V.size.height - p.offsetY;
    }
    x += 1.0;
    y -= p.systemVersion >= MyMethod::kSystemVersion11 ? 22.0 : 19.0;
  } else {
    x = pointer.x - 1.0;
    y = pointer.y + 9.0;
    screen = screenUnder(pointer);
  }
  if (screen) {
    const platform::Rect& F = screen->frame;
    const platform::Rect& V = screen->visibleFrame;
    if (x + w > V.origin.x + V.size.width - p.marginRight) x = V.origin.x + V.size.width - p.marginRight - w;
    if (x < V.origin.x + p.marginLeft) x = V.origin.x + p.marginLeft;
    if (anchored && y - h < V.origin.y + p.marginBottom) y = V.origin.y + p.marginBottom + h;
    if (y > F.origin.y + F.size.height - p.marginTop) y = F.origin.y + F.size.height - p.marginTop;
  }
  return {x, y};
}

// ---- gathering

std::vector<MinimizedWindowCandidate> OrvanAppDelegate::gatherMinimizedWindows(int frontmostPid, bool showAll,
                                                                               bool menuFields) {
  std::vector<MinimizedWindowCandidate> candidates;
  auto& list = minimizedWindowListArray_;
  if (list.empty()) return candidates;
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  const int spaceTag = preferences_.TagRecentlyMinimizedWindowConditionActiveSpace();
  const int appTag = preferences_.TagRecentlyMinimizedWindowConditionActiveApp();
  QFont font;
  double limit = 0;
  if (menuFields && preferences_.FlagRecentlyMinimizedWindowMenuLimitTitleLength())
    limit = preferences_.RecentlyMinimizedWindowMenuLimitTitleLengthMaximum();
  std::mutex mu;  // the candidates and the removals
  std::set<std::size_t> removals;
  auto group = platform::runtime().makeGroup();
  auto& workspace = platform::workspace();
  const int ownPid = model_.orvanPID.load();
  for (std::size_t i = 0; i < list.size(); ++i) {
    core::MinimizedWindowRecord& record = list[i];
    const auto application = workspace.runningApplication(record.pid);
    if (!application || record.number < 1) {
      removals.insert(i);
      continue;
    }
    if (appTag == 1 && !showAll && frontmostPid >= 1 && record.pid != frontmostPid) continue;
    MinimizedWindowCandidate base;
    const auto ids = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceAll, {record.number});
    auto lookUp = [&](platform::SpaceId id) -> const MyMethod::ManagedSpaceRecord* {
      for (const auto& s : spaces)
        if (s.id64 == static_cast<std::int64_t>(id)) return &s;
      return nullptr;
    };
    const MyMethod::ManagedSpaceRecord* found = nullptr;
    platform::SpaceId spaceID = ids.empty() ? 0 : ids.front();
    for (const auto id : ids)
      if (const auto* s = lookUp(id); s && s->currentSpace) {
        found = s;
        spaceID = id;
        break;
      }
    if (!found && !ids.empty()) found = lookUp(ids.front());
    base.spaceID = spaceID;
    if (found) {
      base.spaceIndex = found->spaceIndex;
      base.screenID = found->displayID;
      base.onCurrentSpace = found->currentSpace;
      base.spaces = found->currentSpace ? 2 : 3;
    }
    if (spaceTag == 1 && !showAll && !base.onCurrentSpace) continue;
    std::string path;
    std::optional<std::string> ownTitle;
    if (record.pid == ownPid) {
      // An own panel stays recorded while it is still minimised.
      if (!ownWindowStillMinimized(record.orvanWindow)) {
        removals.insert(i);
        continue;
      }
      base.spaces = 0;
      base.orvanWindow = record.orvanWindow;
      path = model_.orvanPath.get();
      if (menuFields) ownTitle = record.orvanWindow->title();
    } else {
      path = application->bundlePath;
    }
    base.date = record.date;
    base.pid = record.pid;
    base.number = record.number;
    base.activeApp = record.pid == frontmostPid;
    group->async(platform::QoS::UserInteractive, [&, i, base, path, ownTitle]() mutable {
      gatherMinimizedWindow(list[i], i, base, path, ownTitle, menuFields, limit, font, mu, candidates, removals);
    });
  }
  group->wait(-1);
  for (auto it = removals.rbegin(); it != removals.rend(); ++it) list.erase(list.begin() + static_cast<long>(*it));
  return candidates;
}

void OrvanAppDelegate::gatherMinimizedWindow(core::MinimizedWindowRecord& record, std::size_t i,
                                             MinimizedWindowCandidate candidate, const std::string& path,
                                             const std::optional<std::string>& ownTitle, bool menuFields, double limit,
                                             const QFont& font, std::mutex& mu,
                                             std::vector<MinimizedWindowCandidate>& candidates,
                                             std::set<std::size_t>& removals) {
  auto& ax = platform::accessibility();
  auto remove = [&] {
    std::lock_guard<std::mutex> lock(mu);
    removals.insert(i);
  };
  std::optional<std::string> title = ownTitle;
  if (!candidate.orvanWindow) {
    if (!record.element) return remove();
    ax.setMessagingTimeout(record.element, kMinimizedProbeTimeout);
    platform::AXValue minimized;
    const auto error = ax.copyAttributeValue(record.element, "AXMinimized", minimized);
    if (error == platform::AXError::InvalidUIElement) return remove();
    ax.setMessagingTimeout(record.element, kNormalTimeout);
    if (error == platform::AXError::Success && !minimized.boolean().value_or(false)) return remove();
    candidate.element = record.element;
    if (menuFields) {
      auto facts = tracking::serverWindowFacts(record.number);
      if (!facts.titleMissing) {
        title = facts.title;
        record.title = title;
      } else if (error != platform::AXError::Success && record.title) {
        title = record.title;
      } else {
        // The short time-out here too: the main thread waits for this job.
        ax.setMessagingTimeout(record.element, kMinimizedProbeTimeout);
        tracking::applyAXTitle(facts, record.element);
        ax.setMessagingTimeout(record.element, kNormalTimeout);
        title = facts.title;
        record.title = title;
      }
    }
  }
  platform::PlistValue parent;
  candidate.child = platform::windowServer().copyWindowProperty(record.number, "kCGSMovementParent", parent) ==
                    platform::CGError::Success;
  if (menuFields) {
    QImage icon = path.empty() ? QImage() : platform::workspace().iconForFile(path);
    candidate.itemImage = icon.isNull() ? QImage(16, 16, QImage::Format_ARGB32_Premultiplied)
                                        : icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (icon.isNull()) candidate.itemImage.fill(Qt::transparent);
    std::string itemTitle = minimizedWindowItemTitle(title, minimizedAppName(path));
    if (limit >= 100.0)
      itemTitle = MyMethod::limitLengthString(QString::fromStdString(itemTitle), limit, font).toStdString();
    candidate.itemTitle = itemTitle;
  }
  std::lock_guard<std::mutex> lock(mu);
  candidates.push_back(std::move(candidate));
}

// ---- the menu and restoring

int OrvanAppDelegate::updateRecentlyMinimizedWindowMenu(QMenu& menu, int frontmostPid, bool showAll) {
  auto candidates = gatherMinimizedWindows(frontmostPid, showAll, true);
  const QString none = QString::fromStdString(core::localizedString(texts::kNoMinimizedWindows));
  if (candidates.empty()) {
    menu.addAction(minimizedPlainMenuText(none));
    return 0;
  }
  const int spaceTag = preferences_.TagRecentlyMinimizedWindowConditionActiveSpace();
  const int appTag = preferences_.TagRecentlyMinimizedWindowConditionActiveApp();
  sortMinimizedWindowCandidates(candidates, spaceTag, appTag);
  const bool keys = preferences_.FlagRecentlyMinimizedWindowMenuNumberShortCut();
  int p = 0, q = 0;
  std::weak_ptr<int> alive = alive_;
  for (const auto& c : candidates) {
    const bool meets = (c.onCurrentSpace || spaceTag != 1) && (c.activeApp || appTag != 1);
    QAction* action = menu.addAction(QIcon(QPixmap::fromImage(c.itemImage)),
                                     minimizedPlainMenuText(QString::fromStdString(c.itemTitle)));
    const int n = meets ? ++p : ++q;
    const std::string key = keys ? minimizedWindowItemKey(n) : std::string();
    // The windows that meet the conditions take the plain number keys, the others Command and a number.
    if (!key.empty())
      ui::setMenuItemKeys(*action, meets ? 0 : platform::kModifierCommand,
                          static_cast<Qt::Key>(Qt::Key_0 + std::stoi(key)), QString::fromStdString(key));
    action->setData(true);  // a window item
    QObject::connect(action, &QAction::triggered, [this, alive, c] {
      if (!alive.expired()) deminimizeRecentlyMinimizedWindow(c);
    });
  }
  if (p == 0) {
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
    menu.insertAction(first, new QAction(minimizedPlainMenuText(none), &menu));
  }
  if (q > 0) {
    const auto actions = menu.actions();
    const int at = p == 0 ? 1 : p;
    QAction* before = at < actions.size() ? actions[at] : nullptr;
    menu.insertSeparator(before);
  }
  return p == 0 ? 1 : p == 1 ? 2 : 3;
}

void OrvanAppDelegate::deminimizeRecentlyMinimizedWindowItem(QAction* item) {
  // Only window items carry a window; the "no windows" item does not.
  if (!item || !item->data().toBool()) return platform::uiServices().beep();
  item->trigger();
}

void OrvanAppDelegate::deminimizeRecentlyMinimizedWindow(const MinimizedWindowCandidate& candidate) {
  auto* windowList = controllers_.windowListController;
  const auto number = windowList ? windowList->windowChange(candidate) : std::nullopt;
  if (!number || *number < 1) return platform::uiServices().beep();
  auto& list = minimizedWindowListArray_;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const core::MinimizedWindowRecord& r) { return r.number == *number; });
  if (it != list.end()) list.erase(it);
  auto* corners = controllers_.hotCornerController;
  if (corners && corners->runningHotCornerCycleWindows()) {
    const int spaces = model_.changingWindowSpaces.load();
    if (!(model_.changingWindow.load() && (spaces == 3 || spaces == 4)))
      corners->hotCornerDidChangeFrontmostFocusedWindow(false);
  }
}

// ---- the hot keys and the pop-up menu

bool OrvanAppDelegate::arbitrateRecentlyMinimized(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) return false;
  return arbitrate(hotKey, Asker{}).value_or(true);
}

void OrvanAppDelegate::recentlyMinimizedWindow(const platform::HotKeyEvent* hotKey, RecentlyMinimizedSender sender,
                                               int retryCount) {
  // A retried request is no longer a hot key: its key is never handed to a panel.
  if (!arbitrateRecentlyMinimized(retryCount == 0 ? hotKey : nullptr)) return;
  auto& ui = platform::uiServices();
  if (model_.changingWindow.load()) {
    if (sender == RecentlyMinimizedSender::None || retryCount > kMinimizedRetryLimit) return ui.beep();
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.1, [this, alive, sender, retryCount] {
      if (!alive.expired()) recentlyMinimizedWindow(nullptr, sender, retryCount + 1);
    });
    return;
  }
  const auto frontmost = platform::workspace().frontmostApplication();
  const int F = frontmost ? frontmost->pid : 0;
  bool showMenu = preferences_.FlagRecentlyMinimizedWindowShowMenu();
  if (sender == RecentlyMinimizedSender::StatusMenuItem) {
    if (recentlyMinimizedWindowMenu_ && !recentlyMinimizedWindowMenu_->actions().isEmpty())
      return deminimizeRecentlyMinimizedWindowItem(recentlyMinimizedWindowMenu_->actions().front());
    showMenu = false;
  }
  if (showMenu) {
    auto menu = std::make_shared<QMenu>();
    auto* panel = model_.orvanKeyPanel();
    if (panel && F != model_.orvanPID.load()) {
      const auto main = platform::screens().mainScreen();
      panel->setFrameOrigin(main ? main->frame.origin : platform::Point{});
      panel->makeKeyAndOrderFront();
    }
    const int result = updateRecentlyMinimizedWindowMenu(*menu, F, false);
    if (result == 3) {
      menu->setMinimumWidth(100);
      if (sender == RecentlyMinimizedSender::DoublePress && retryCount == 0) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([this, alive, menu] {
          if (!alive.expired()) showRecentlyMinimizedMenuStep(*menu);
        });
      } else {
        showRecentlyMinimizedMenuStep(*menu);
      }
      return;
    }
    if (result == 2) deminimizeRecentlyMinimizedWindowItem(menu->actions().front());
    else ui.beep();
    if (panel && panel->isVisible() && !model_.runningShowPopupContextMenu.load()) panel->close();
    return;
  }
  auto candidates = gatherMinimizedWindows(F, false, false);
  if (candidates.empty()) return ui.beep();
  sortMinimizedWindowCandidates(candidates, preferences_.TagRecentlyMinimizedWindowConditionActiveSpace(),
                                preferences_.TagRecentlyMinimizedWindowConditionActiveApp());
  deminimizeRecentlyMinimizedWindow(candidates.front());
}

void OrvanAppDelegate::showRecentlyMinimizedMenuStep(QMenu& menu) {
  if (model_.runningShowPopupContextMenu.load()) return;
  model_.runningShowPopupContextMenu = true;
  if (model_.isValidNowSpace(nullptr, -1) && model_.nowSpaceType.load() != MyMethod::kSpaceTypeSystem) {
    subShowRecentlyMinimizedWindowMenu(menu);
    return;
  }
  model_.runningShowPopupContextMenu = false;
  if (auto* panel = model_.orvanKeyPanel(); panel && panel->isVisible()) panel->close();
  platform::uiServices().beep();
}

void OrvanAppDelegate::showRecentlyMinimizedWindowMenu(const platform::HotKeyEvent* hotKey) {
  if (!arbitrateRecentlyMinimized(hotKey)) return;
  auto& ui = platform::uiServices();
  if (model_.runningShowPopupContextMenu.load()) return;
  model_.runningShowPopupContextMenu = true;
  if (!(model_.isValidNowSpace(nullptr, -1) && model_.nowSpaceType.load() != MyMethod::kSpaceTypeSystem)) {
    model_.runningShowPopupContextMenu = false;
    return ui.beep();
  }
  QMenu menu;
  const auto frontmost = platform::workspace().frontmostApplication();
  const int F = frontmost ? frontmost->pid : 0;
  auto* panel = model_.orvanKeyPanel();
  if (panel && F != model_.orvanPID.load()) {
    const auto main = platform::screens().mainScreen();
    panel->setFrameOrigin(main ? main->frame.origin : platform::Point{});
    panel->makeKeyAndOrderFront();
  }
  const int result = updateRecentlyMinimizedWindowMenu(menu, F, preferences_.FlagRecentlyMinimizedWindowMenuShowAll());
  if (result == 0 && preferences_.FlagRecentlyMinimizedWindowMenuDoNotShow()) {
    model_.runningShowPopupContextMenu = false;
    if (panel && panel->isVisible()) panel->close();
    return ui.beep();
  }
  menu.setMinimumWidth(100);
  subShowRecentlyMinimizedWindowMenu(menu);
}

void OrvanAppDelegate::subShowRecentlyMinimizedWindowMenu(QMenu& menu) {
  const QString title = QString::fromStdString(core::localizedString(texts::kDeminimizeWindow));
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  // The title names the menu and does nothing: disabled, the keys pass over it to the first window.
  auto* heading = new QAction(minimizedPlainMenuText(title), &menu);
  heading->setEnabled(false);
  menu.insertAction(first, heading);
  const QSize size = menu.sizeHint();
  MinimizedMenuPlacement placement;
  placement.position = preferences_.TagRecentlyMinimizedWindowMenuDisplayPosition();
  placement.positionDisplay = preferences_.TagRecentlyMinimizedWindowMenuDisplayPositionDisplay();
  placement.menuSize = {static_cast<double>(size.width()), static_cast<double>(size.height())};
  placement.pointer = platform::events().mouseLocation();
  placement.screens = platform::screens().screens();
  placement.mainScreen = platform::screens().mainScreen();
  placement.systemVersion = MyMethod::systemVersion();
  placement.offsetY = MyMethod::popUpMenuLocationOffsetY();
  placement.marginLeft = MyMethod::popUpMenuLocationMarginLeft();
  placement.marginRight = MyMethod::popUpMenuLocationMarginRight();
  placement.marginTop = MyMethod::popUpMenuLocationMarginTop();
  placement.marginBottom = MyMethod::popUpMenuLocationMarginBottom();
  const platform::Point origin = minimizedMenuOrigin(placement);
  QMenu* tracked = &menu;
  model_.popupContextMenuWillOpen(
      [tracked] { ui::PopUpCloseGuard::closeAtRequest(*tracked, QStringLiteral("a press seen elsewhere")); });
  auto* panel = model_.orvanKeyPanel();
  if (panel) {
    panel->setFrameOrigin(origin);
    if (!panel->isVisible()) panel->makeKeyAndOrderFront();
  }
  platform::runtime().runFor(0.01);
  {
    // Opened through the key panel like the operations menu: a late activation must not close it.
    const ui::PopUpCloseGuard guard(menu, panel, lcApp, QStringLiteral("recently minimised menu"));
    if (popUpRecentlyMinimizedMenu) popUpRecentlyMinimizedMenu(menu, origin);
    else menu.exec(ui::qtPointFromScreen(origin));
  }
  model_.popupContextMenuDidClose();
}

}  // namespace app
