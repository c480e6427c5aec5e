// list_controls.cpp: the per-window control row of the open list. A request names the selected
// window and the request generation it was made at; the look-up (the window's media player or a
// reachability probe, the application kind's script, the accessibility searches) runs off the main thread and posts its
// result back, where it is applied only while its record is still selected and the request is
// still current (or forced). The look-up reads the generation from an atomic counter and never
// waits for the main thread. The row's state (WindowListControlFields) is kept here, with the
// players' change notices that update it; the row's actions (window_list_control_actions.cpp) call
// into this file and are never called from it.
#include <algorithm>
#include <utility>

#include <QString>

#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_list/controls/control_app_lookup.h"
#include "features/window_list/controls/control_app_scripts.h"
#include "features/window_list/controls/control_app_texts.h"
#include "features/window_list/controls/list_control_searches.h"
#include "features/window_list/controls/own_panel_controls.h"
#include "features/window_list/controls/video_player_hooks.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/media_players/media_players.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/control_row_widgets.h"

namespace window_list {
namespace {

using settings::PreferenceKey;

constexpr double kControlProbeTimeout = 0.1;
constexpr double kControlMessagingTimeout = 3.0;
constexpr double kControlSearchBudget = 0.5;
constexpr double kControlRequestDelay = 0.1;

bool isApplicationKind(WindowListControlKind k) {
  return k == WindowListControlKind::musicApp || k == WindowListControlKind::quickTimePlayer ||
         k == WindowListControlKind::safari || k == WindowListControlKind::chrome ||
         k == WindowListControlKind::spotify;
}

// What the probe of an ordinary window's element found.
enum class ControlProbe { NotProbed, Answered, Failed, Busy, Gone };

struct ControlJobOutcome {
  WindowListControlState state;
  bool apply = false;  // the request was still current when the look-up ended
  bool gone = false;   // the window's element is no longer valid
};

std::string withoutLineFeeds(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }), s.end());
  return s;
}

// What the row shows, for the debug log: "1" off, "Cancel" on, an image by its name
// (Play11Template on), ..., the slider.
void logControlRow(const WindowListControlRow& row) {
  if (!lcWindowList().isDebugEnabled() || !row.complete()) return;
  QString line = QStringLiteral("control row:");
  for (const ui::WLControlButton* b : row.buttons) {
    const QString face = b->text().isEmpty() && !b->shownImage().empty() ? QString::fromStdString(b->shownImage())
                                                                         : QStringLiteral("\"%1\"").arg(b->text());
    line += QStringLiteral(" %1 %2,").arg(face, b->shownEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
  }
  line += QStringLiteral(" slider %1 %2").arg(row.slider->value()).arg(row.slider->isEnabled() ? "on" : "off");
  qCDebug(lcWindowList).noquote() << line;
  if (!row.slider->isVisible()) return;
  // Where the pointer finds the row (screen points, top left): the buttons' and the knob's
  // centres and the bar's ends, for reports and the end-to-end tests.
  QString places = QStringLiteral("control row places:");
  for (std::size_t i = 0; i < row.buttons.size(); ++i) {
    const QPoint at = row.buttons[i]->mapToGlobal(row.buttons[i]->rect().center());
    places += QStringLiteral(" button %1 at %2 %3,").arg(i + 1).arg(at.x()).arg(at.y());
  }
  const QPoint knob = row.slider->mapToGlobal(row.slider->knobRect().center().toPoint());
  const QPoint left = row.slider->mapToGlobal(QPoint(0, 0));
  places += QStringLiteral(" knob at %1 %2, bar from %3 to %4")
                .arg(knob.x())
                .arg(knob.y())
                .arg(left.x())
                .arg(left.x() + row.slider->width());
  qCDebug(lcWindowList).noquote() << places;
}

void lockRow(const WindowListControlRow& row, bool lock) {
  for (ui::WLControlButton* b : row.buttons)
    if (b) b->setDisableFlag(lock);
  if (row.slider) row.slider->setDisableFlag(lock);
}

}  // namespace

// The whole look-up of one request, off the main thread.
struct ControlJob {
  WindowListControlRequest request;
  WindowListControlKind kind = WindowListControlKind::none;
  ApplicationControlsInput app;
  bool minimized = false, hidden = false;
  bool ordinary = false;  // spaces 2, 3 or 4
  ControlRequestGeneration generation;
  ApplicationControlsLookup lookup;

  ControlJobOutcome run() const {
    platform::Runtime& rt = platform::runtime();
    const double start = rt.uptime();
    ControlJobOutcome out;
    const platform::AXElement element = request.dict.element;

    // A window whose process owns a media player gets the music player's controls (the video
    // player's when it plays video), sent to that player: asked where the music application is
    // tested, before the other application kinds.
    WindowListControlKind chosen = kind;
    std::string player;
    platform::MediaPlayers* players = platform::backend().mediaPlayers;
    if (ordinary && players && kind != WindowListControlKind::musicApp && request.dict.pid > 0)
      if (std::optional<std::string> name = players->playerOfProcess(request.dict.pid)) {
        chosen = WindowListControlKind::mediaPlayer;
        player = std::move(*name);
      }

    ControlProbe probe = ControlProbe::NotProbed;
    if (ordinary && element && chosen != WindowListControlKind::musicApp && chosen != WindowListControlKind::spotify &&
        chosen != WindowListControlKind::mediaPlayer) {
      auto& ax = platform::accessibility();
      ax.setMessagingTimeout(element, kControlProbeTimeout);
      std::string role;
      const platform::AXError err = platform::axCopyString(ax, element, "AXRole", role);
      ax.setMessagingTimeout(element, kControlMessagingTimeout);
      probe = err == platform::AXError::Success            ? ControlProbe::Answered
              : err == platform::AXError::InvalidUIElement ? ControlProbe::Gone
              : err == platform::AXError::CannotComplete   ? ControlProbe::Busy
                                                           : ControlProbe::Failed;
    }
    if (probe == ControlProbe::Gone) {
      out.gone = true;
      return out;
    }
    if (probe == ControlProbe::Busy) {
      // Not answering within the probe's time-out is no proof the window has gone: the row stays
      // empty for it.
      qCInfo(lcWindowList) << "control row: the application of window" << request.dict.number << "did not answer";
      out.apply = stillCurrent();
      return out;
    }

    ApplicationControlsSettled settled;
    if (chosen == WindowListControlKind::mediaPlayer) {
      ApplicationControlsInput in = app;
      in.kind = chosen;
      settled = lookupMediaPlayerControls(*players, player, in, out.state);
    } else if (isApplicationKind(chosen) && lookup) {
      settled = lookup(app, out.state);
    }
    if (!stillCurrent()) return out;
    out.apply = true;
    if (probe != ControlProbe::Answered) return out;

    auto& ax = platform::accessibility();
    auto overBudget = [&] { return rt.uptime() - start > kControlSearchBudget; };
    if (!settled.buttons && !minimized && !hidden && !overBudget()) {
      const ControlButtonsFound found = getControlButtonsInWindow(ax, element);
      for (std::size_t i = 0; i < 3; ++i) {
        if (!found[i]) continue;
        WindowListControlButtonState& b = out.state.buttons[i];
        b.toolTip = found[i]->title;
        b.defaultTitle = withoutLineFeeds(found[i]->title);
        b.defaultEnabled = found[i]->enabled;
        b.buttonElement = found[i]->element;
        b.defaultImage.clear();
      }
    }
    if (!settled.slider && !overBudget()) {
      if (std::optional<ScrollAreaInfo> area = searchWindowScrollArea(ax, element, overBudget)) {
        WindowListControlSliderState& s = out.state.slider;
        s.value = s.before = 100 - area->scrollValue * 100;
        s.enabled = true;
        s.kind = WindowListSliderKind::scrollArea;
        const bool tmpl = app.templateSliderImages;
        s.leftImage = controlImageName("ScrollDown", app.systemVersion, tmpl);
        s.leftPressedImage = tmpl ? std::string() : controlImageName("ScrollDown", app.systemVersion, false, true);
        s.rightImage = controlImageName("ScrollUp", app.systemVersion, tmpl);
        s.rightPressedImage = tmpl ? std::string() : controlImageName("ScrollUp", app.systemVersion, false, true);
        out.state.scrollArea = std::move(*area);
      }
    }
    return out;
  }

  bool stillCurrent() const { return request.force || generation->load() == request.count; }
};

void WindowListController::setApplicationControlsLookup(ApplicationControlsLookup lookup) {
  applicationControls_ = lookup ? std::move(lookup) : ApplicationControlsLookup(applicationControlsNotAvailable);
}

void WindowListController::initializeControlRow() {
  controls_.controlRequestGeneration->store(0);
  controls_.iTunesIdentifier =
      MyMethod::systemVersion() < MyMethod::kSystemVersion10_15 ? "com.apple.iTunes" : "com.apple.Music";
  controls_.windowListEnableButtonRightClickControllerFlag =
      prefs_.FlagWindowListEnableButtonRightClick() && prefs_.FlagWindowListEnableButtonRightClickController();
  // The row starts empty.
  subWindowListSetController();
}

void WindowListController::setControlRowLocked(bool locked) {
  controls_.runningWindowListSetController = locked;
  lockRow(panels_->controlRow(), locked);
  if (!locked) sendKeptKnobRelease();
}

bool WindowListController::controlsOfferedFor(const WindowListWindowRecord& record) {
  if (!prefs_.FlagWindowListEnableController()) return false;
  return record.path.empty() || !controlsTakenOut(record.path);
}

bool WindowListController::controlsTakenOut(const std::string& path) {
  // The store's list itself: the item menu's entry changes it while the list is open.
  const platform::PlistValue stored = prefs_.store().value("NotWindowListControllerAppList");
  return model_.appListContainPath(&stored.toArray(), path);
}

void WindowListController::windowListSelectionControls(const WindowListWindowRecord* record, bool fromCollectionView,
                                                       bool buttonsOffered) {
  const WindowListControlRow row = panels_->controlRow();
  const auto& shown = controls_.windowListControllerSetDict;
  if (!record) {
    keptKnobRelease_.reset();
    subWindowListSetController();
    controls_.windowListControllerSetDict.reset();
    return;
  }
  const bool isShown = shown && sameControlRecord(*shown, *record);
  // A release kept for another window is not this one's.
  if (keptKnobRelease_ && !sameControlRecord(*keptKnobRelease_, *record)) keptKnobRelease_.reset();
  // Locked while the selection's detail is filled, unless the row already shows this record.
  bool locked = false;
  if (!isShown && prefs_.FlagWindowListEnableController()) {
    locked = true;
    setControlRowLocked(true);
    if (fromCollectionView)
      for (ui::WLControlButton* b : row.buttons)
        if (b) b->resetParameters(false);
  }
  if (buttonsOffered) {
    if (!controlsOfferedFor(*record)) {
      subWindowListSetController();
      controls_.windowListControllerSetDict.reset();
    } else if (!(fromCollectionView && isShown)) {
      WindowListControlRequest request{*record, ++*controls_.controlRequestGeneration, !fromCollectionView};
      if (!locked && !isShown) setControlRowLocked(true);
      locked = false;
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(kControlRequestDelay, [this, alive, request] {
        if (!alive.expired()) windowListSetController(request);
      });
    }
  }
  if (locked) setControlRowLocked(false);
}

void WindowListController::requestWindowListControls(bool force) {
  if (!model_.runningOpenWindowList.load()) return;
  const WindowListWindowRecord* selected = selectedListRecord();
  if (!selected || !controlsOfferedFor(*selected)) {
    subWindowListSetController();
    controls_.windowListControllerSetDict.reset();
    return;
  }
  setControlRowLocked(true);
  windowListSetController(WindowListControlRequest{*selected, ++*controls_.controlRequestGeneration, force});
}

void WindowListController::windowListSetController(const WindowListControlRequest& request) {
  if (!model_.runningOpenWindowList.load()) return;
  if (const ui::WLControlSlider* slider = panels_->controlRow().slider; slider && slider->isSliderDown()) {
    // Filling the row now would put the knob back under the pointer and lock the row against the
    // drag's own changes and its release: the look-up waits for the release.
    if (!knobHeldRequest_) qCDebug(lcWindowList) << "control row: the look-up waits for the knob's release";
    knobHeldRequest_ = request;
    setControlRowLocked(false);
    return;
  }
  const WindowListWindowRecord* selected = selectedListRecord();
  if (!selected) {
    subWindowListSetController();
    controls_.windowListControllerSetDict.reset();
    setControlRowLocked(false);
    return;
  }
  const bool current = request.force || request.count == controls_.controlRequestGeneration->load();
  if (!current || !sameControlRecord(request.dict, *selected)) {
    const auto& shown = controls_.windowListControllerSetDict;
    if (!shown || !sameControlRecord(*shown, *selected)) {
      subWindowListSetController();
      controls_.windowListControllerSetDict.reset();
    }
    setControlRowLocked(false);
    return;
  }

  auto job = std::make_shared<ControlJob>();
  job->request = request;
  job->request.dict = *selected;
  job->request.dict.image = job->request.dict.thumbnail = job->request.dict.icon = QImage();
  // The player found last time is asked for again: it may have gone, or come.
  job->request.dict.mediaPlayer.clear();
  job->request.dict.mediaVideo.reset();
  job->kind = controlKindFor(job->request.dict, controls_.iTunesIdentifier);
  job->minimized = selected->minimized;
  job->hidden = selected->hidden;
  job->ordinary =
      selected->spaces == kPlaceOnScreen || selected->spaces == kPlaceOffScreen || selected->spaces == kPlaceMinimized;
  job->generation = controls_.controlRequestGeneration;
  job->lookup = applicationControls_;
  // The right-click switch as it stands now (the settings may have changed since the opening).
  controls_.windowListEnableButtonRightClickControllerFlag =
      prefs_.FlagWindowListEnableButtonRightClick() && prefs_.FlagWindowListEnableButtonRightClickController();
  ApplicationControlsInput& in = job->app;
  in.kind = job->kind;
  in.identifier = selected->identifier;
  in.title = selected->title;
  in.pid = selected->pid;
  in.number = selected->number;
  in.chromeID = selected->chromeID;
  in.element = selected->element;
  in.rightClick = controls_.windowListEnableButtonRightClickControllerFlag;
  // An ordinary window's process may own a media player that plays video: it takes the video
  // player's seek settings.
  if ((job->kind == WindowListControlKind::quickTimePlayer || job->ordinary) && controlHooks_.quickTimePlayer &&
      controlHooks_.quickTimePlayer->FlagQuickTimePlayer()) {
    in.quickTimePlayerFeature = true;
    in.backwardSeekSeconds = seekTimeSeconds(prefs_.integer(PreferenceKey::QuickTimePlayerBackwardSeekTime));
    in.forwardSeekSeconds = seekTimeSeconds(prefs_.integer(PreferenceKey::QuickTimePlayerForwardSeekTime));
  }
  in.templateSliderImages = appearanceTag_ >= 1 && appearanceTag_ <= 3;
  in.systemVersion = MyMethod::systemVersion();
  in.iTunesIdentifier = controls_.iTunesIdentifier;
  in.iTunesTrackString = controls_.iTunesTrackString;

  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInitiated, [this, alive, job] {
    ControlJobOutcome outcome = job->run();
    platform::runtime().async([this, alive, job, outcome = std::move(outcome)] {
      if (alive.expired()) return;
      if (outcome.apply) applyWindowListControls(job->request, outcome.state);
      finishWindowListControls(job->request, outcome.gone);
    });
  });
}

void WindowListController::controlKnobReleased(bool applied) {
  const ui::WLControlSlider* slider = panels_->controlRow().slider;
  if (!applied && model_.runningOpenWindowList.load() && slider &&
      (controls_.runningWindowListSetController || slider->disableFlag())) {
    if (const WindowListWindowRecord* selected = selectedListRecord()) keptKnobRelease_ = *selected;
  }
  std::optional<WindowListControlRequest> held = std::exchange(knobHeldRequest_, std::nullopt);
  if (!held || applied || !model_.runningOpenWindowList.load()) return;
  setControlRowLocked(true);
  windowListSetController(*held);
}

void WindowListController::sendKeptKnobRelease() {
  if (!keptKnobRelease_ || controls_.runningWindowListSetController) return;
  const WindowListWindowRecord kept = *std::exchange(keptKnobRelease_, std::nullopt);
  ui::WLControlSlider* slider = panels_->controlRow().slider;
  const WindowListWindowRecord* selected = selectedListRecord();
  // A knob pressed again since takes its own release.
  if (!model_.runningOpenWindowList.load() || !slider || slider->isSliderDown() || !selected ||
      !sameControlRecord(kept, *selected))
    return;
  qCDebug(lcWindowList) << "control row: the knob's release sent after the look-up";
  controlKnobReleased(changeWindowListControlSlider(slider->value(), true, 0, false, false) >= 0);
}

void WindowListController::finishWindowListControls(const WindowListControlRequest& request, bool gone) {
  if (!model_.runningOpenWindowList.load()) return;
  setControlRowLocked(false);
  if (!gone) return;
  ListModel& list = shownListModel();
  if (!list.records) return;
  for (const WindowListWindowRecord& r : *list.records)
    if (sameControlRecord(r, request.dict)) {
      qCInfo(lcWindowList) << "control row: window" << r.number << "has gone";
      removeGoneRecords({&r});
      return;
    }
}

void WindowListController::applyWindowListControls(const WindowListControlRequest& request,
                                                   const WindowListControlState& state) {
  if (!model_.runningOpenWindowList.load()) return;
  WindowListWindowRecord* selected = selectedListRecord();
  const bool current = request.force || request.count == controls_.controlRequestGeneration->load();
  if (!selected || !current || !sameControlRecord(request.dict, *selected)) return;
  const WindowListControlRow row = panels_->controlRow();

  if (selected->spaces == kPlaceOwnPanel) {
    const OwnPanelControlButtons own = ownPanelControlButtons(controlHooks_, selected->orvanWindow);
    for (std::size_t i = 0; i < 3; ++i) {
      ui::WLControlButton* b = row.buttons[i];
      if (!b) continue;
      b->setDefaultEnabled(own[i] && own[i]->enabled);
      b->setDefaultTitle(own[i] ? own[i]->title : std::to_string(i + 1));
      b->setDefaultImage({});
      b->setRightEnabled(false);
      b->setRightTitle({});
      b->setRightImage({});
      b->setButtonElement({});
      b->updateEnabledTitleImage();
      b->setToolTip(own[i] ? QString::fromStdString(own[i]->title) : QString());
    }
    applyControlSlider(row, WindowListControlSliderState{});
  } else {
    for (std::size_t i = 0; i < 3; ++i) {
      ui::WLControlButton* b = row.buttons[i];
      if (!b) continue;
      const WindowListControlButtonState& s = state.buttons[i];
      b->setDefaultEnabled(s.defaultEnabled);
      b->setDefaultTitle(s.defaultTitle);
      b->setDefaultImage(s.defaultImage);
      b->setRightEnabled(s.rightEnabled);
      b->setRightTitle({});
      b->setRightImage(s.rightImage);
      b->setButtonElement(s.buttonElement);
      if (!b->runningClick()) b->updateEnabledTitleImage();
      b->setToolTip(QString::fromStdString(controlToolTip(s.toolTip, s.rightToolTip)));
    }
    applyControlSlider(row, state.slider);
    if (state.scrollArea && state.scrollArea->scrollElement) {
      selected->scrollElement = state.scrollArea->scrollElement;
      selected->areaHeight = state.scrollArea->areaHeight;
    } else {
      selected->scrollElement = {};
      selected->areaHeight = 0;
    }
    if (state.chromeID > 0) selected->chromeID = state.chromeID;
    selected->mediaPlayer = state.mediaPlayer.value_or(std::string());
    selected->mediaVideo = state.mediaPlayer ? state.mediaVideo : std::nullopt;
    const WindowListControlKind kind = controlKindFor(*selected, controls_.iTunesIdentifier);
    if (kind == WindowListControlKind::mediaPlayer) {
      showMediaPlayerTrack(*selected, state.trackText ? *state.trackText : std::string());
    } else if (state.trackText) {
      controls_.iTunesTrackString = QString::fromStdString(*state.trackText).trimmed().toStdString();
    }
    if (kind == WindowListControlKind::musicApp) {
      panels_->showSelectedTitle(controls_.iTunesTrackString.empty() ? selected->title : controls_.iTunesTrackString);
    } else if (kind == WindowListControlKind::quickTimePlayer) {
      selected->quickTimePlayer = state.quickTimePlayer;
      selected->quickTimePlayerLooping = state.quickTimePlayerLooping;
      selected->quickTimePlayerExtension = state.quickTimePlayerExtension;
    }
  }
  logControlRow(row);
  controls_.windowListControlSliderScrollWheelDate = platform::runtime().wallClock();
  controls_.windowListControlSliderScrollWheelDelta = 0;
  ++controls_.sliderScrollGeneration;
  controls_.windowListControllerSetDict = *selected;
}

void WindowListController::applyControlSlider(const WindowListControlRow& row, const WindowListControlSliderState& s) {
  controls_.beforeWindowListControlSliderValue = s.before;
  // A held knob keeps the value under the pointer, as does one let go while the row was locked:
  // the release sends it.
  if (row.slider && !row.slider->isSliderDown() && !keptKnobRelease_) {
    row.slider->setValue(static_cast<int>(std::lround(s.value)));
    row.slider->setEnabled(s.enabled);
  }
  const bool right = controls_.windowListEnableButtonRightClickControllerFlag && s.enabled;
  auto setButton = [&](ui::WLControlSliderButton* b, const std::string& image, const std::string& pressed) {
    if (!b) return;
    b->setImage(image);
    b->setAlternateImage(pressed);
    b->setEnabled(s.enabled);
    b->setRightEnabled(right);
  };
  setButton(row.sliderLeftButton, s.leftImage, s.leftPressedImage);
  setButton(row.sliderRightButton, s.rightImage, s.rightPressedImage);
}

void WindowListController::subWindowListSetController() {
  const WindowListControlRow row = panels_->controlRow();
  for (std::size_t i = 0; i < 3; ++i) {
    ui::WLControlButton* b = row.buttons[i];
    if (!b) continue;
    b->setDefaultEnabled(false);
    b->setDefaultTitle(std::to_string(i + 1));
    b->setDefaultImage({});
    b->setRightEnabled(false);
    b->setRightTitle({});
    b->setRightImage({});
    b->setButtonElement({});
    b->updateEnabledTitleImage();
    b->setToolTip({});
  }
  applyControlSlider(row, WindowListControlSliderState{});
  logControlRow(row);
}

void WindowListController::windowListEnableDisableController() {
  const bool wasOn = prefs_.FlagWindowListEnableController();
  prefs_.store().set("FlagWindowListEnableController", platform::PlistValue::boolean(!wasOn));
  prefs_.setValue(PreferenceKey::FlagWindowListEnableController, platform::PlistValue::boolean(!wasOn));
  if (wasOn) {
    controls_.iTunesEnableControllerFlag = false;
  } else {
    controls_.iTunesEnableControllerFlag = false;
    for (const WindowListWindowRecord& r : records_)
      if (r.identifier == controls_.iTunesIdentifier) {
        controls_.iTunesEnableControllerFlag = !controlsTakenOut(r.path);
        break;
      }
  }
  if (!model_.runningOpenWindowList.load()) return;
  qCDebug(lcWindowList) << "control row switched" << (wasOn ? "off" : "on");
  panels_->controlRowSwitched(!wasOn);
  // The detail area follows the switch: the row is set up anew, or emptied.
  panels_->selectionDidChange();
}

void WindowListController::windowListAddRemoveController(std::int32_t tag) {
  const WindowListWindowRecord* record = selectedListRecord();
  if (!record || record->path.empty() || (tag != 0 && tag != 1)) return;
  const platform::PlistValue stored = prefs_.store().value("NotWindowListControllerAppList");
  platform::PlistArray list = stored.toArray();  // empty for anything but an array
  const std::string homeDirectory = home();
  auto names = [&](const platform::PlistValue& entry) {
    const std::string& path = entry["path"].toString();
    return !path.empty() && platform::expandTilde(path, homeDirectory) == record->path;
  };
  bool changed = false;
  if (tag == 0) {
    if (std::none_of(list.begin(), list.end(), names)) {
      list.push_back(platform::PlistValue::dictionary(
          {{"path", platform::PlistValue::string(platform::abbreviateWithTilde(record->path, homeDirectory))}}));
      changed = true;
    }
    if (record->identifier == controls_.iTunesIdentifier) controls_.iTunesEnableControllerFlag = false;
  } else {
    if (const auto at = std::find_if(list.begin(), list.end(), names); at != list.end()) {
      list.erase(at);
      changed = true;
    }
    if (record->identifier == controls_.iTunesIdentifier && prefs_.FlagWindowListEnableController())
      controls_.iTunesEnableControllerFlag = true;
  }
  if (changed) {
    prefs_.store().set("NotWindowListControllerAppList", platform::PlistValue::array(std::move(list)));
    prefs_.store().synchronize();
    const int preferences = model_.orvanPreferencesPID.load();
    if (preferences > 0)
      platform::distributedCenter().post("Zentile.reinitializeInWLController", std::to_string(preferences), {}, true);
  }
  panels_->selectionDidChange();
}

// ---------------------------------------------------------------- the players' change notices

void WindowListController::iTunesDidChangeInfo(const platform::DistributedNotification& n) {
  const auto text = [&n](const char* key) {
    const auto it = n.userInfo.find(key);
    return it != n.userInfo.end() && it->second.kind() == platform::PlistValue::Kind::String ? it->second.toString()
                                                                                             : std::string();
  };
  controls_.iTunesTrackString = playerTrackText(text("Name"), text("Artist"));
  if (!model_.runningOpenWindowList.load() || !controls_.iTunesEnableControllerFlag) return;
  const WindowListWindowRecord* record = selectedListRecord();
  if (!record || controls_.iTunesIdentifier.empty() || record->identifier != controls_.iTunesIdentifier) return;
  panels_->showSelectedTitle(controls_.iTunesTrackString.empty() ? record->title : controls_.iTunesTrackString);
  if (n.userInfo.find("Player State") == n.userInfo.end()) return;
  const std::string state = text("Player State");
  const bool playing = state == "Playing";
  showPlayerFaces(playing, playing || state == "Paused", state == "Stopped");
}

void WindowListController::showPlayerFaces(bool playing, bool running, bool stopped) {
  const bool right = controls_.windowListEnableButtonRightClickControllerFlag;
  const std::int32_t version = MyMethod::systemVersion();
  const WindowListControlRow row = panels_->controlRow();
  const auto set = [&](int i, const std::string& tip, bool offer, const char* image, const std::string& rightText,
                       bool clearOtherwise) {
    ui::WLControlButton* b = row.buttons[static_cast<std::size_t>(i)];
    if (!b || b->disableFlag()) return;
    std::string rightTip;
    if (right && offer) {
      b->setRightImage(controlImageName(image, version, true));
      b->setRightEnabled(true);
      rightTip = rightText;
    } else if (clearOtherwise) {
      b->setRightEnabled(false);
      b->setRightImage("");
    }
    b->setToolTip(QString::fromStdString(controlToolTip(tip, rightTip)));
    if (!b->runningClick()) b->updateEnabledTitleImage();
  };
  using namespace texts;
  if (ui::WLControlButton* b = row.buttons[1]; b && !b->disableFlag())
    b->setDefaultImage(controlImageName(playing ? "Pause" : "Play", version, true));
  set(0, core::localizedString(kControlPrevious), running, "SkipBack10s",
      "10" + core::localizedString(kControlStepBack), true);
  set(1, core::localizedString(playing ? kControlPause : kControlPlay), !stopped, "PlayerStop",
      core::localizedString(kControlStop), false);
  set(2, core::localizedString(kControlNext), running, "SkipAhead10s", "10" + core::localizedString(kControlStepAhead),
      true);
}

void WindowListController::showVideoPlayerFaces(bool playing, std::optional<bool> looping) {
  ui::WLControlButton* b = panels_->controlRow().buttons[1];
  if (!b || b->disableFlag()) return;
  using namespace texts;
  const std::int32_t version = MyMethod::systemVersion();
  b->setDefaultImage(controlImageName(playing ? "Pause" : "Play", version, true));
  std::string rightTip;
  if (looping && controls_.windowListEnableButtonRightClickControllerFlag) {
    b->setRightImage(controlImageName(*looping ? "LoopOn" : "LoopOff", version, true));
    b->setRightEnabled(true);
    rightTip = core::localizedString(*looping ? kControlLoopOff : kControlLoopOn);
  }
  b->setToolTip(
      QString::fromStdString(controlToolTip(core::localizedString(playing ? kControlPause : kControlPlay), rightTip)));
  if (!b->runningClick()) b->updateEnabledTitleImage();
}

void WindowListController::showMediaPlayerTrack(const WindowListWindowRecord& record, const std::string& track) {
  const std::string shown = QString::fromStdString(track).trimmed().toStdString();
  panels_->showSelectedTitle(shown.empty() ? record.title : shown);
  // The track is plain text already; the line lets a report (and the end-to-end test) see it.
  qCDebug(lcWindowList).noquote() << "control row track:" << QString::fromStdString(shown);
}

void WindowListController::mediaPlayerDidChange(long pid) {
  if (!model_.runningOpenWindowList.load()) return;
  const WindowListWindowRecord* record = selectedListRecord();
  const auto& shown = controls_.windowListControllerSetDict;
  // Only the row that shows this process's player follows it.
  if (!record || record->pid != pid || record->mediaPlayer.empty() || !shown || !sameControlRecord(*shown, *record) ||
      !controlsOfferedFor(*record))
    return;
  if (mediaPlayerNotice_.reading) {
    // A burst of notices (a volume drag) costs one more read, not one each.
    mediaPlayerNotice_.again = true;
    return;
  }
  mediaPlayerNotice_.reading = true;
  WindowListWindowRecord target = *record;
  target.image = target.thumbnail = target.icon = QImage();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInitiated, [this, alive, target, pid] {
    std::optional<platform::MediaPlayerState> state;
    if (platform::MediaPlayers* players = platform::backend().mediaPlayers) state = players->state(target.mediaPlayer);
    platform::runtime().async([this, alive, target, pid, state] {
      if (alive.expired()) return;
      mediaPlayerNotice_.reading = false;
      WindowListWindowRecord* now = selectedListRecord();
      if (state && model_.runningOpenWindowList.load() && now && sameControlRecord(*now, target) &&
          now->mediaPlayer == target.mediaPlayer) {
        const bool playing = state->playback == platform::MediaPlayback::Playing;
        if (now->mediaVideo) {
          // The loop toggle turns from what the player now says.
          if (now->mediaVideo->looping && state->loop)
            now->mediaVideo->looping = *state->loop != platform::MediaLoop::None;
          showVideoPlayerFaces(playing, now->mediaVideo->looping);
        } else {
          showMediaPlayerTrack(*now, playerTrackText(state->title, state->artist));
          showPlayerFaces(playing, playing || state->playback == platform::MediaPlayback::Paused,
                          state->playback == platform::MediaPlayback::Stopped);
        }
      }
      if (std::exchange(mediaPlayerNotice_.again, false)) mediaPlayerDidChange(pid);
    });
  });
}

}  // namespace window_list
