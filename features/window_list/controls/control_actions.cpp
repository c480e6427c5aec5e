#include "features/window_list/controls/control_actions.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/system/system_version_codes.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/media_players/media_players.h"
#include "platform/platform.h"
#include "platform/runtime.h"

namespace window_list {

namespace {

constexpr int kActionTimeout = 2;
// A media player that plays video has no backward play: the video player's faster seek modes step
// by this much instead.
constexpr double kMediaVideoFastSeekSeconds = 30;

std::optional<bool> readAXBool(const platform::AXElement& e, const char* attribute) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success) return std::nullopt;
  return v.boolean();
}

std::optional<std::string> readAXString(const platform::AXElement& e, const char* attribute) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success) return std::nullopt;
  return v.string();
}

std::optional<platform::AXElement> readAXElement(const platform::AXElement& e, const char* attribute) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success) return std::nullopt;
  return v.element();
}

// ---- Zentile's own panels: which button of which panel or sheet a push sends.
enum class SheetIs { None, Some, NotTested, Window, AlertWindow };
enum class Owner { Tools, MenuBar, Presets };
enum class Does { Nothing, Send, SendToOwner, Alert };
struct OwnPanelRow {
  int button;
  Owner owner;
  const char* window;
  SheetIs sheet;
  const char* sheetName;  // Window / AlertWindow
  Does does;
  const char* action;  // Send, SendToOwner
  const char* target;  // Send: the button; Alert: the alert
  int alertButton;     // Alert: 1-based
};

// clang-format off
const OwnPanelRow kOwnPanelRows[] = {
  {1, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::AlertWindow, "editFavoriteMenuBarItemCloseAlert", Does::Alert, "", "editFavoriteMenuBarItemCloseAlert", 3},
  {1, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::AlertWindow, "editWindowOperationPresetItemCloseAlert", Does::Alert, "", "editWindowOperationPresetItemCloseAlert", 3},
  {2, Owner::Tools, "quitAllAppWindow", SheetIs::None, "", Does::Send, "pushQuitAllAppCancelButton:", "quitAllAppCancelButton", 0},
  {2, Owner::Tools, "quitAllAppWindow", SheetIs::Some, "", Does::Nothing, "", "", 0},
  {2, Owner::Tools, "relaunchAllAppWindow", SheetIs::NotTested, "", Does::Send, "pushRelaunchAllAppCancelButton:", "relaunchAllAppCancelButton", 0},
  {2, Owner::Tools, "rebootAppWindow", SheetIs::None, "", Does::Send, "pushRebootAppCancelButton:", "rebootAppCancelButton", 0},
  {2, Owner::Tools, "rebootAppWindow", SheetIs::Some, "", Does::Nothing, "", "", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::None, "", Does::Nothing, "", "", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemMenuBarItemWindow", Does::Send, "closeFavoriteItemMenuBarItemWindow:", "favoriteItemMenuBarItemCancelButton", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemSendKeyWindow", Does::Send, "closeFavoriteItemSendKeyWindow:", "favoriteItemSendKeyCancelButton", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemAppleScriptWindow", Does::Send, "closeFavoriteItemAppleScriptWindow:", "favoriteItemAppleScriptCancelButton", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemAutomatorWorkflowWindow", Does::Send, "closeFavoriteItemAutomatorWorkflowWindow:", "favoriteItemAutomatorWorkflowCancelButton", 0},
  {2, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Some, "", Does::Alert, "", "editFavoriteMenuBarItemCloseAlert", 2},
  {2, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::None, "", Does::Nothing, "", "", 0},
  {2, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::Window, "windowOperationPresetItemWindow", Does::Send, "closeWindowOperationPresetItemWindow:", "windowOperationPresetItemCancelButton", 0},
  {2, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::Some, "", Does::Alert, "", "editWindowOperationPresetItemCloseAlert", 2},
  {3, Owner::Tools, "quitAllAppWindow", SheetIs::Some, "", Does::SendToOwner, "closeOffListOfQuitAllApp:", "", 0},
  {3, Owner::Tools, "quitAllAppWindow", SheetIs::None, "", Does::Send, "pushQuitAllAppOKButton:", "quitAllAppOKButton", 0},
  {3, Owner::Tools, "relaunchAllAppWindow", SheetIs::NotTested, "", Does::Send, "pushRelaunchAllAppOKButton:", "relaunchAllAppOKButton", 0},
  {3, Owner::Tools, "rebootAppWindow", SheetIs::Some, "", Does::SendToOwner, "closeHiddenListOfRebootApp:", "", 0},
  {3, Owner::Tools, "rebootAppWindow", SheetIs::None, "", Does::Send, "pushRebootAppRebootButton:", "rebootAppRebootButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::None, "", Does::Send, "pushOKEditFavoriteMenuBarItem:", "editFavoriteMenuBarItemOKButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemMenuBarItemWindow", Does::Send, "closeFavoriteItemMenuBarItemWindow:", "favoriteItemMenuBarItemOKButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemSendKeyWindow", Does::Send, "closeFavoriteItemSendKeyWindow:", "favoriteItemSendKeyOKButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemAppleScriptWindow", Does::Send, "closeFavoriteItemAppleScriptWindow:", "favoriteItemAppleScriptOKButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Window, "favoriteItemAutomatorWorkflowWindow", Does::Send, "closeFavoriteItemAutomatorWorkflowWindow:", "favoriteItemAutomatorWorkflowOKButton", 0},
  {3, Owner::MenuBar, "editFavoriteMenuBarItemPanel", SheetIs::Some, "", Does::Alert, "", "editFavoriteMenuBarItemCloseAlert", 1},
  {3, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::None, "", Does::Send, "pushOKEditWindowOperationPresetItem:", "editWindowOperationPresetItemItemOKButton", 0},
  {3, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::Window, "windowOperationPresetItemWindow", Does::Send, "closeWindowOperationPresetItemWindow:", "windowOperationPresetItemOKButton", 0},
  {3, Owner::Presets, "editWindowOperationPresetItemPanel", SheetIs::Some, "", Does::Alert, "", "editWindowOperationPresetItemCloseAlert", 1},
};
// clang-format on

OwnPanelControlHooks* ownerHooks(const WindowListControlHooks* hooks, Owner owner) {
  if (!hooks) return nullptr;
  switch (owner) {
    case Owner::Tools: return hooks->applicationTools;
    case Owner::MenuBar: return hooks->menuBar;
    case Owner::Presets: return hooks->windowOperation;
  }
  return nullptr;
}

}  // namespace

// A push's script and how its answer reads. A push to a media player carries its call instead of
// a script (run on the same background queue; it answers as the player scripts do).
struct ControlActions::PushScript {
  enum class Then { Nothing, PlayPauseImage, StoreWindowId };
  PushScript() = default;
  PushScript(ControlActionScript source, Then after) : script(std::move(source)), then(after) {}
  ControlActionScript script;
  Then then = Then::Nothing;
  std::function<ControlActionAnswer()> mediaCall;
};

// The slider's volume sender: the latest value waits in `pending` while one is being sent.
struct ControlActions::VolumeJob {
  std::mutex m;
  bool running = false;
  struct Pending {
    std::string target;          // the application or player, for the log
    std::function<bool()> send;  // true when the volume was taken
    double before = 0;
  };
  std::optional<Pending> pending;
};

ControlActions::ControlActions(ControlActionHost& host, ControlScriptRunner run, WindowListControlHooks* hooks,
                               std::int32_t systemVersion)
    : host_(host),
      run_(std::move(run)),
      hooks_(hooks),
      systemVersion_(systemVersion),
      volume_(std::make_shared<VolumeJob>()) {}

ControlActions::~ControlActions() = default;

std::optional<ControlActions::PushScript> ControlActions::scriptFor(int n, bool right,
                                                                    const WindowListWindowRecord& r) const {
  const WindowListControlFields& f = host_.controlFields();
  using Then = PushScript::Then;
  switch (controlKindFor(r, f.iTunesIdentifier)) {
    case WindowListControlKind::musicApp:
    case WindowListControlKind::spotify: {
      const PlayerApp app = r.identifier == kSpotifyIdentifier ? PlayerApp::Spotify : PlayerApp::Music;
      if (!right)
        return PushScript{playerButtonScript(app, systemVersion_, n), n == 2 ? Then::PlayPauseImage : Then::Nothing};
      auto s = playerRightScript(app, systemVersion_, n);
      if (!s) return std::nullopt;
      return PushScript{*s, n == 2 ? Then::PlayPauseImage : Then::Nothing};
    }
    case WindowListControlKind::quickTimePlayer: {
      if (!r.quickTimePlayer) return std::nullopt;
      if (n == 2) {
        if (right) return PushScript{quickTimeLoopingScript(r.number, !r.quickTimePlayerLooping), Then::Nothing};
        return PushScript{quickTimePlayPauseScript(r.number), Then::PlayPauseImage};
      }
      if (right && !r.quickTimePlayerExtension) return std::nullopt;
      // Seek by the set times with the feature on, else play faster; a right click plays faster.
      const std::int32_t mode = right                        ? (n == 1 ? 2 : 4)
                                : r.quickTimePlayerExtension ? (n == 1 ? 1 : 3)
                                                             : (n == 1 ? 2 : 4);
      const std::string source = hooks_ && hooks_->quickTimePlayer
                                     ? hooks_->quickTimePlayer->quickTimePlayerWindowList(mode, r.number)
                                     : std::string();
      if (source.empty()) return std::nullopt;
      return PushScript{{source, ControlActionScript::Answer::Flag}, Then::Nothing};
    }
    case WindowListControlKind::mediaPlayer: return mediaPush(n, right, r);
    case WindowListControlKind::safari:
    case WindowListControlKind::chrome: {
      const bool chrome = r.identifier == kChromeIdentifier;
      auto s = browserActionScript(chrome, browserAction(n, right), r.number, r.chromeID, r.title);
      const bool byTitle = s.answer == ControlActionScript::Answer::FlagThenWindowId;
      return PushScript{std::move(s), byTitle ? Then::StoreWindowId : Then::Nothing};
    }
    default: return std::nullopt;
  }
}

std::optional<ControlActions::PushScript> ControlActions::mediaPush(int n, bool right,
                                                                    const WindowListWindowRecord& r) {
  using platform::MediaCommand;
  const std::string player = r.mediaPlayer;
  std::function<bool(platform::MediaPlayers&)> call;
  const auto command = [&call, &player](MediaCommand c) {
    call = [player, c](platform::MediaPlayers& p) { return p.command(player, c); };
  };
  const auto seek = [&call, &player](double seconds) {
    call = [player, seconds](platform::MediaPlayers& p) { return p.seekBy(player, seconds); };
  };
  if (const std::optional<MediaVideoControls>& v = r.mediaVideo) {
    // The video player's buttons: seek back / play-pause / seek ahead by the set times with its
    // feature on, else the faster seeks; right: the faster seeks (feature on only) and the loop.
    if (n == 2 && !right) {
      command(MediaCommand::PlayPause);
    } else if (n == 2) {
      if (!v->looping) return std::nullopt;
      // Looping plays the one video again; any loop the player had counts as on.
      const platform::MediaLoop loop = *v->looping ? platform::MediaLoop::None : platform::MediaLoop::Track;
      call = [player, loop](platform::MediaPlayers& p) { return p.setLoop(player, loop); };
    } else if (right && !v->seekFeature) {
      return std::nullopt;
    } else {
      const double step = right || !v->seekFeature ? kMediaVideoFastSeekSeconds
                          : n == 1                 ? v->backwardSeekSeconds
                                                   : v->forwardSeekSeconds;
      if (step <= 0) return std::nullopt;
      seek(n == 1 ? -step : step);
    }
  } else if (!right || n == 2) {
    // The music player's buttons: previous, play-pause, next; right: ten seconds back, stop, ten ahead.
    command(right    ? MediaCommand::Stop
            : n == 1 ? MediaCommand::Previous
            : n == 2 ? MediaCommand::PlayPause
                     : MediaCommand::Next);
  } else {
    seek(n == 1 ? -10 : 10);
  }
  PushScript out;
  const bool readState = n == 2 && !(right && r.mediaVideo);
  out.then = readState ? PushScript::Then::PlayPauseImage : PushScript::Then::Nothing;
  out.mediaCall = [player, call, readState] {
    ControlActionAnswer a;
    platform::MediaPlayers* players = platform::backend().mediaPlayers;
    if (!players) return a;
    a.done = call(*players);
    // The play-pause image shows what the player says it does now.
    if (a.done && readState)
      if (const auto state = players->state(player))
        a.playerState = state->playback == platform::MediaPlayback::Playing  ? kPlayerPlaying
                        : state->playback == platform::MediaPlayback::Paused ? kPlayerPaused
                                                                             : kPlayerStopped;
    return a;
  };
  return out;
}

void ControlActions::sendPush(int n, bool right, const WindowListWindowRecord& record, std::uint64_t started,
                              const PushScript& s) {
  ++inFlight_;
  std::weak_ptr<int> alive = alive_;
  auto run = run_;
  platform::runtime().global(platform::QoS::UserInitiated, [this, alive, run, s, n, right, record, started] {
    ControlActionAnswer a;
    bool answered = true;
    if (s.mediaCall) {
      a = s.mediaCall();
    } else {
      const std::optional<std::string> answer = run(s.script.source, kActionTimeout, record.identifier);
      answered = answer.has_value();
      a = readControlActionAnswer(s.script.answer, answer);
    }
    platform::runtime().async([this, alive, s, a, answered, n, right, record, started] {
      if (alive.expired()) return;
      --inFlight_;
      finishScriptPush(n, right, record, started, s, a, answered);
    });
  });
}

void ControlActions::pushWindowListControlButton(int n, bool fromKey) {
  if (host_.controlFields().runningWindowListSetController) return;
  ControlButtonFace* b = host_.controlButton(n);
  if (!b || !b->defaultEnabled() || b->disableFlag()) return;
  if (fromKey) b->runMouseClick();
  const WindowListWindowRecord* selected = host_.selectedControlRecord();
  if (!selected) return;
  const WindowListWindowRecord record = *selected;
  const std::uint64_t started = ++generation_;
  if (auto script = scriptFor(n, false, record)) {
    sendPush(n, false, record, started, *script);
    return;
  }
  bool attempted = false;
  const bool done = fallback(n, record, attempted);
  if (attempted) watchClosedWindow(record);
  if (!done) {
    --generation_;
    return;
  }
  afterAction(n, record, false);
}

void ControlActions::rightMousePushWindowListControlButton(int n, bool fromKey) {
  if (host_.controlFields().runningWindowListSetController) return;
  ControlButtonFace* b = host_.controlButton(n);
  if (!b || !b->rightEnabled() || b->disableFlag()) return;
  if (fromKey) b->runRightMouseClick();
  const WindowListWindowRecord* selected = host_.selectedControlRecord();
  if (!selected) return;
  const WindowListWindowRecord record = *selected;
  const std::uint64_t started = ++generation_;
  const auto script = scriptFor(n, true, record);
  if (!script) {
    --generation_;
    return;
  }
  sendPush(n, true, record, started, *script);
}

void ControlActions::finishScriptPush(int n, bool right, const WindowListWindowRecord& record, std::uint64_t started,
                                      const PushScript& s, const ControlActionAnswer& a, bool answered) {
  // A newer control action was made while this script ran: its answer no longer decides anything
  // (the newer action refreshes the window itself).
  if (generation_ != started) {
    qCDebug(lcWindowList) << "a control action was overtaken by a newer one";
    return;
  }
  // The row now shows another window's controls: its buttons are not this window's.
  const WindowListWindowRecord* now = host_.selectedControlRecord();
  const bool stillSelected = host_.windowListOpen() && now && sameControlRecord(*now, record);
  if (s.then == PushScript::Then::StoreWindowId && a.matchCount > 1) {
    // Two windows of this title: which one the user meant cannot be told.
    --generation_;
    host_.beep();
    return;
  }
  if (!a.done) {
    if (!answered) qCDebug(lcWindowList) << "a control script failed for" << record.identifier.c_str();
    if (s.mediaCall) qCDebug(lcWindowList) << "the media player refused a control:" << record.mediaPlayer.c_str();
    if (right) {
      --generation_;
      return;
    }
    bool attempted = false;
    const bool done = stillSelected && fallback(n, record, attempted);
    if (attempted) watchClosedWindow(record);
    if (!done) {
      --generation_;
      return;
    }
    afterAction(n, record, false);
    return;
  }
  ControlButtonFace* b = stillSelected ? host_.controlButton(n) : nullptr;
  if (s.then == PushScript::Then::PlayPauseImage && b) {
    const bool quickTime = s.script.answer == ControlActionScript::Answer::FlagThenPlaying;
    if (quickTime || a.playerState >= 0)
      playPauseImage(*b, quickTime ? a.playing : a.playerState == kPlayerPlaying, !right);
  }
  if (s.then == PushScript::Then::StoreWindowId && a.windowId > 0) host_.storeChromeID(record, a.windowId);
  if (!stillSelected) {
    // Done, but nothing of the row or the selection is this window's any more.
    ++generation_;
    return;
  }
  afterAction(n, record, true);
}

void ControlActions::playPauseImage(ControlButtonFace& b, bool playing, bool redraw) {
  const bool eleven = systemVersion_ >= MyMethod::kSystemVersion11;
  b.setDefaultImage(playing ? (eleven ? "Pause11Template" : "PauseTemplate")
                            : (eleven ? "Play11Template" : "PlayTemplate"));
  if (redraw && !b.runningClick()) b.updateEnabledTitleImage();
}

bool ControlActions::fallback(int n, const WindowListWindowRecord& record, bool& attempted) {
  ControlButtonFace* b = host_.controlButton(n);
  if (b && b->buttonElement()) {
    const platform::AXElement element = b->buttonElement();
    if (readAXBool(element, "AXEnabled") != true) return false;
    attempted = true;
    return platform::accessibility().performAction(element, "AXPress") == platform::AXError::Success;
  }
  if (record.spaces != kPlaceOwnPanel) return false;
  const bool done = ownPanelAction(n, record);
  attempted = done;
  return done;
}

bool ControlActions::ownPanelAction(int n, const WindowListWindowRecord& record) {
  const core::OwnWindow* w = record.orvanWindow;
  if (!w || !(w->isVisible() || w->isMiniaturized())) return false;
  const core::OwnWindow* sheet = w->attachedSheet();
  if (sheet) {
    const core::OwnWindow* inner = sheet->attachedSheet() ? sheet->attachedSheet() : sheet;
    if (hooks_ && hooks_->savePanels && hooks_->savePanels->isSavePanel(*inner)) {
      if (n != 3) return false;
      hooks_->savePanels->cancelSavePanel(*inner);
      return true;
    }
  }
  for (const OwnPanelRow& row : kOwnPanelRows) {
    if (row.button != n) continue;
    OwnPanelControlHooks* owner = ownerHooks(hooks_, row.owner);
    if (!owner || owner->controlPanelWindow(row.window) != w) continue;
    bool matches = false;
    switch (row.sheet) {
      case SheetIs::None: matches = !sheet; break;
      case SheetIs::Some: matches = sheet != nullptr; break;
      case SheetIs::NotTested: matches = true; break;
      case SheetIs::Window: matches = sheet && owner->controlPanelWindow(row.sheetName) == sheet; break;
      case SheetIs::AlertWindow: matches = sheet && owner->controlPanelAlertWindow(row.sheetName) == sheet; break;
    }
    if (!matches) continue;
    switch (row.does) {
      case Does::Nothing: return false;
      case Does::SendToOwner: owner->sendControlPanelAction(row.action, ""); return true;
      case Does::Send: {
        const auto button = owner->controlPanelButton(row.target);
        if (!button || !button->enabled) return false;
        owner->sendControlPanelAction(row.action, row.target);
        return true;
      }
      case Does::Alert: {
        if (owner->controlPanelAlertWindow(row.target) != sheet) return false;
        const auto buttons = owner->controlPanelAlertButtons(row.target);
        const auto k = static_cast<std::size_t>(row.alertButton);
        if (buttons.size() < k || !buttons[k - 1].enabled) return false;
        owner->performControlPanelAlertClick(row.target, k - 1);
        return true;
      }
    }
  }
  return false;
}

void ControlActions::watchClosedWindow(const WindowListWindowRecord& record) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.3, [this, alive, record] {
    if (alive.expired() || !host_.windowListOpen() || !host_.windowListHolds(record)) return;
    host_.removeWindowListItem(record);
    if (!host_.windowListHolds(record)) return;
    platform::runtime().after(0.4, [this, alive, record] {
      if (alive.expired() || !host_.windowListOpen() || !host_.windowListHolds(record)) return;
      host_.removeWindowListItem(record);
    });
  });
}

void ControlActions::afterAction(int n, const WindowListWindowRecord& record, bool quickRefresh) {
  const std::uint64_t g = ++generation_;
  bool disabled = false;
  for (int i = 1; i <= 3; ++i)
    if (ControlButtonFace* b = host_.controlButton(i); b && b->buttonElement()) {
      b->setDisableFlag(true);
      disabled = true;
    }
  ControlSliderFace* slider = host_.controlSlider();
  if (slider && slider->isEnabled() && record.scrollElement) {
    slider->setDisableFlag(true);
    disabled = true;
  }
  std::weak_ptr<int> alive = alive_;
  auto& rt = platform::runtime();
  if (disabled)
    rt.after(0.5, [this, alive, g] {
      if (alive.expired() || generation_ != g || host_.controlFields().runningWindowListSetController) return;
      for (int i = 1; i <= 3; ++i)
        if (ControlButtonFace* b = host_.controlButton(i)) b->setDisableFlag(false);
      if (ControlSliderFace* s = host_.controlSlider()) s->setDisableFlag(false);
    });
  WindowListControlRefreshRequest request{g, record, true, false, true};
  const auto send = [this, alive](double delay, WindowListControlRefreshRequest r) {
    platform::runtime().after(delay, [this, alive, r] {
      if (!alive.expired()) windowListChangedController(r);
    });
  };
  if (quickRefresh) {
    WindowListControlRefreshRequest quick = request;
    quick.control = false;
    send(0.05, quick);
  }
  send(0.35, request);
  send(0.75, request);
  if (ControlButtonFace* b = host_.controlButton(n)) b->setTimestamp(rt.uptime());
  host_.setWindowListLocalDate(rt.wallClock());
}

// ---- the slider

double ControlActions::changeWindowListControlSlider(double value, bool changed, double delta, bool precise,
                                                     bool tracking) {
  WindowListControlFields& f = host_.controlFields();
  ControlSliderFace* slider = host_.controlSlider();
  if (f.runningWindowListSetController || !slider || !slider->isEnabled() || slider->disableFlag()) return -1;
  const WindowListWindowRecord* selected = host_.selectedControlRecord();
  if (!selected) return -1;
  const WindowListWindowRecord record = *selected;
  ++generation_;
  const double before = f.beforeWindowListControlSliderValue;
  std::optional<double> applied;
  const WindowListControlKind kind = controlKindFor(record, f.iTunesIdentifier);
  if (kind == WindowListControlKind::musicApp || kind == WindowListControlKind::spotify ||
      kind == WindowListControlKind::mediaPlayer) {
    const double v = std::round(value), b = std::round(before);
    if (changed || v != b) {
      if (kind == WindowListControlKind::mediaPlayer) {
        const std::string player = record.mediaPlayer;
        const int volume = static_cast<int>(v);
        sendVolume(
            player,
            [player, volume] {
              platform::MediaPlayers* players = platform::backend().mediaPlayers;
              return players && players->setVolume(player, volume);
            },
            before);
      } else {
        const PlayerApp app = record.identifier == kSpotifyIdentifier ? PlayerApp::Spotify : PlayerApp::Music;
        sendVolume(
            record.identifier,
            scriptSender(record.identifier, playerVolumeScript(app, systemVersion_, static_cast<std::int64_t>(v))),
            before);
      }
      applied = v;
    }
  } else if (kind == WindowListControlKind::quickTimePlayer && record.quickTimePlayer) {
    if (changed || value != before) {
      sendVolume(record.identifier, scriptSender(record.identifier, quickTimeVolumeScript(record.number, value / 100)),
                 before);
      applied = value;
    }
  } else if (record.scrollElement) {
    applied = scroll(record, value, delta, precise, changed, before);
  }
  if (!applied) {
    --generation_;
    return -1;
  }
  return sliderSuccess(record, *applied, tracking);
}

std::function<bool()> ControlActions::scriptSender(const std::string& identifier, ControlActionScript script) const {
  return [run = run_, identifier, script = std::move(script)] {
    return readControlActionAnswer(script.answer, run(script.source, kActionTimeout, identifier)).done;
  };
}

void ControlActions::sendVolume(const std::string& target, std::function<bool()> send, double before) {
  std::shared_ptr<VolumeJob> job = volume_;
  {
    std::lock_guard<std::mutex> lock(job->m);
    job->pending = VolumeJob::Pending{target, std::move(send), before};
    if (job->running) return;
    job->running = true;
  }
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInitiated, [this, alive, job] {
    for (;;) {
      VolumeJob::Pending next;
      {
        std::lock_guard<std::mutex> lock(job->m);
        if (!job->pending) {
          job->running = false;
          return;
        }
        next = std::move(*job->pending);
        job->pending.reset();
      }
      if (!next.send()) {
        // The application refused or did not answer: the slider keeps the user's value, the last
        // applied one is the one before (unless a newer value is on its way).
        const double before = next.before;
        platform::runtime().async([this, alive, job, before] {
          if (alive.expired()) return;
          std::lock_guard<std::mutex> lock(job->m);
          if (!job->pending) host_.controlFields().beforeWindowListControlSliderValue = before;
        });
        qCDebug(lcWindowList) << "a volume change failed for" << next.target.c_str();
      }
    }
  });
}

std::optional<double> ControlActions::scroll(const WindowListWindowRecord& record, double value, double delta,
                                             bool precise, bool changed, double before) {
  ControlSliderFace* slider = host_.controlSlider();
  const double lo = slider ? slider->minValue() : 0, hi = slider ? slider->maxValue() : 100;
  if (!changed) {
    if (delta == 0 && value == before) return std::nullopt;
    if (delta != 0 && value + delta >= 100 && before == 100 && value == 100) return std::nullopt;
    if (delta != 0 && value + delta <= 0 && before == 0 && value == 0) return std::nullopt;
  }
  const double factor = precise ? 100 : 4500;
  const platform::AXElement& element = record.scrollElement;
  const auto role = readAXString(element, "AXRole");
  if (!role) return std::nullopt;
  auto& ax = platform::accessibility();
  double next = value;
  platform::AXElement bar;
  if (*role == "AXScrollArea") {
    if (delta != 0) {
      // The content's height: a web or text area wins, then the first table or outline, then the
      // first grid or list, then the first scroll area.
      double c = 0;
      std::string last;
      platform::AXValue children;
      if (ax.copyAttributeValue(element, "AXChildren", children) == platform::AXError::Success)
        if (const auto list = children.elements())
          for (const platform::AXElement& child : *list) {
            const auto r = readAXString(child, "AXRole");
            if (!r) continue;
            const bool measure = *r == "AXWebArea" || *r == "AXTextArea" ||
                                 ((*r == "AXTable" || *r == "AXOutline") &&
                                  (last.empty() || last == "AXGrid" || last == "AXList" || last == "AXScrollArea")) ||
                                 ((*r == "AXGrid" || *r == "AXList") && (last.empty() || last == "AXScrollArea")) ||
                                 (*r == "AXScrollArea" && last.empty());
            if (measure) {
              platform::AXValue size;
              if (ax.copyAttributeValue(child, "AXSize", size) == platform::AXError::Success)
                if (const auto s = size.size()) {
                  c = s->height;
                  last = *r;
                }
            }
            if (c > 0 && (last == "AXWebArea" || last == "AXTextArea")) break;
          }
      next = std::clamp(value + delta * (c > 0 ? factor / c : 1), lo, hi);
    }
    const auto found = readAXElement(element, "AXVerticalScrollBar");
    if (!found) return std::nullopt;
    bar = *found;
  } else if (*role == "AXScrollBar") {
    const double h = record.areaHeight;
    next = std::clamp(h > 0 ? value + factor * delta / h : value + delta, lo, hi);
    bar = element;
  } else {
    return std::nullopt;
  }
  if (ax.setAttributeValue(bar, "AXValue", platform::AXValue((100 - next) / 100)) != platform::AXError::Success)
    return std::nullopt;
  return next;
}

double ControlActions::sliderSuccess(const WindowListWindowRecord& record, double applied, bool tracking) {
  WindowListControlFields& f = host_.controlFields();
  const double before = f.beforeWindowListControlSliderValue;
  const std::uint64_t g = ++generation_;
  const WindowListControlRefreshRequest y{g, record, false, tracking, true};
  std::weak_ptr<int> alive = alive_;
  auto& rt = platform::runtime();
  const auto later = [this, alive](double delay, WindowListControlRefreshRequest r) {
    platform::runtime().after(delay, [this, alive, r] {
      if (!alive.expired()) windowListChangedController(r);
    });
  };
  if (!runningChanged_) {
    WindowListControlRefreshRequest n = y;
    n.control = false;
    if (rt.uptime() - changedDate_ >= 1.0 / 60) windowListChangedController(n);
    else if (!tracking) later(0.05, n);
  }
  if (std::abs(applied - before) > 10) {
    WindowListControlRefreshRequest extra = y;
    extra.control = false;
    later(0.1, extra);
  }
  later(0.3, y);
  f.beforeWindowListControlSliderValue = applied;
  return applied;
}

void ControlActions::pushWindowListControlSliderButton(bool right) {
  ControlSliderFace* slider = host_.controlSlider();
  if (!slider || !slider->isEnabled()) return;
  const double value = std::clamp(slider->value() + (right ? 5.0 : -5.0), slider->minValue(), slider->maxValue());
  if (value == slider->value()) return;
  const double result = changeWindowListControlSlider(value, false, 0, false, false);
  if (result < 0) return;
  slider->setValue(result);
  host_.controlFields().windowListControlSliderScrollWheelDelta = 0;
}

// ---- the refresh after an action

void ControlActions::windowListChangedController(const WindowListControlRefreshRequest& request) {
  if (!host_.windowListOpen() || request.count != generation_) return;
  const WindowListWindowRecord* selected = host_.selectedControlRecord();
  if (!selected || !sameControlRecord(*selected, request.dict)) return;
  runningChanged_ = true;
  host_.setWindowListLocalDate(platform::runtime().wallClock());
  std::weak_ptr<int> alive = alive_;
  const bool readTitle = request.button && request.dict.spaces != kPlaceShowDesktop && request.dict.number > 0;
  host_.refreshControlWindow(request.dict, readTitle, request.tracking, [this, alive, request] {
    if (alive.expired()) return;
    if (request.control && !request.tracking && host_.windowListOpen()) {
      const WindowListWindowRecord* now = host_.selectedControlRecord();
      if (now && sameControlRecord(*now, request.dict)) {
        WindowListControlFields& f = host_.controlFields();
        f.runningWindowListSetController = true;
        for (int i = 1; i <= 3; ++i)
          if (ControlButtonFace* b = host_.controlButton(i)) b->setDisableFlag(true);
        if (ControlSliderFace* s = host_.controlSlider()) s->setDisableFlag(true);
        const std::uint64_t count = ++*f.controlRequestGeneration;
        host_.windowListSetController(WindowListControlRequest{*now, count, true});
      }
    }
    changedDate_ = platform::runtime().uptime();
    runningChanged_ = false;
  });
}

}  // namespace window_list
