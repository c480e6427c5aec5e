#include "features/controls/quicktime/quick_time_player_controller.h"

#include <algorithm>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/controls/controls_log.h"
#include "features/controls/quicktime/player_seek.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/media_players/media_players.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/preferences_controller.h"

namespace controls {

struct PlayerSeekKey {
  std::string identifier;
  std::string recordKey;
  std::string switchKey;
  bool forward;
};

namespace {

// The catalogue's rows of "quickTimePlayer": the step backward and the step forward.
const std::vector<PlayerSeekKey>& playerSeekKeys() {
  static const std::vector<PlayerSeekKey> keys = [] {
    std::vector<PlayerSeekKey> built;
    for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf("quickTimePlayer"))
      built.push_back({settings::hotKeyIdentifier(row->name), settings::hotKeySettingsKey(row->name),
                       settings::hotKeySwitchKey(row->name), row->name.ends_with("Forward")});
    return built;
  }();
  return keys;
}

const PlayerSeekKey* playerSeekKeyOf(const std::string& identifier) {
  for (const PlayerSeekKey& k : playerSeekKeys())
    if (identifier == k.identifier) return &k;
  return nullptr;
}

// The process that shows a window, 0 when the server does not know it.
int playerWindowOwner(std::int32_t windowNumber) {
  if (windowNumber < 1) return 0;
  const auto number = static_cast<platform::WindowNumber>(windowNumber);
  for (const auto& w :
       platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number))
    if (w.number == number) return w.ownerPid;
  return 0;
}

}  // namespace

QuickTimePlayerController::QuickTimePlayerController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences) {}

QuickTimePlayerController::~QuickTimePlayerController() {
  if (flagBinding_) flagBinding_->cancel();
  alive_.reset();
  for (const PlayerSeekKey& k : playerSeekKeys())
    if (slot(k)) platform::hotKeys().unregisterHotKey(k.identifier);
}

bool QuickTimePlayerController::FlagQuickTimePlayer() const {
  if (flag_) return *flag_;
  // Registered on; a store without it keeps the control on.
  const platform::PlistValue v = preferences_.store().object("FlagQuickTimePlayer");
  return v.isNone() || v.toBool();
}

void QuickTimePlayerController::awakeFromOrvan() {
  flag_ = FlagQuickTimePlayer();
  // Bound also when nothing is stored yet, so that switching the control off in the settings
  // application takes its keys away at once.
  std::weak_ptr<int> alive = alive_;
  flagBinding_ = preferences_.store().bind("values.FlagQuickTimePlayer", [this, alive](const platform::PlistValue& v) {
    if (!alive.expired()) setFlagQuickTimePlayer(v.isNone() || v.toBool());
  });
  for (const PlayerSeekKey& k : playerSeekKeys()) updateHotKeyRegister("initial", k.identifier);
}

void QuickTimePlayerController::setFlagQuickTimePlayer(bool on) {
  if (flag_ && *flag_ == on) return;
  flag_ = on;
  for (const PlayerSeekKey& k : playerSeekKeys()) {
    platform::hotKeys().unregisterHotKey(k.identifier);
    setSlot(k, nullptr);
  }
  if (on)
    for (const PlayerSeekKey& k : playerSeekKeys()) updateHotKeyRegister("initial", k.identifier);
}

std::optional<settings::HotKeyRecord> QuickTimePlayerController::record(const Key& k) const {
  const platform::PlistValue stored = settings::storedHotKeyRecordValue(preferences_.store(), k.recordKey);
  if (stored.isNone()) return std::nullopt;
  return settings::HotKeyRecord::fromPlist(stored);
}

bool QuickTimePlayerController::switchOn(const Key& k) const { return preferences_.store().boolForKey(k.switchKey); }

void QuickTimePlayerController::setSwitch(const Key& k, bool on) {
  preferences_.store().set(k.switchKey, platform::PlistValue::boolean(on));
}

std::shared_ptr<platform::HotKey> QuickTimePlayerController::slot(const Key& k) const {
  return k.forward ? model_.quickTimePlayerForwardHotKey.get() : model_.quickTimePlayerBackwardHotKey.get();
}

void QuickTimePlayerController::setSlot(const Key& k, std::shared_ptr<platform::HotKey> hotKey) {
  if (k.forward) model_.quickTimePlayerForwardHotKey = std::move(hotKey);
  else model_.quickTimePlayerBackwardHotKey = std::move(hotKey);
}

std::shared_ptr<platform::HotKey> QuickTimePlayerController::build(const Key& k) {
  const auto r = record(k);
  if (!r || !r->hasKey) return nullptr;
  auto hotKey = std::make_shared<platform::HotKey>();
  hotKey->identifier = k.identifier;
  hotKey->combo = platform::KeyCombo{r->keyCode, platform::hotKeyModifiersFromFlags(r->modifierFlags)};
  const bool forward = k.forward;
  hotKey->action = [this, forward](const platform::HotKeyEvent& e) { quickTimePlayerSeek(forward, &e); };
  return hotKey;
}

bool QuickTimePlayerController::clashes(const platform::HotKey& hotKey) const {
  platform::HotKeys& library = platform::hotKeys();
  for (const std::string& id : library.allHotKeys())
    if (id != hotKey.identifier && library.hotKeyWithIdentifier(id) == hotKey.combo) return true;
  // The other seek key with the same keys.
  for (const PlayerSeekKey& k : playerSeekKeys()) {
    if (hotKey.identifier == k.identifier) continue;
    const auto other = slot(k);
    if (other && other->combo == hotKey.combo) return true;
  }
  return false;
}

bool QuickTimePlayerController::playerInFront() const {
  if (playerPid_ < 1) return false;
  const auto front = platform::workspace().frontmostApplication();
  return front && front->pid == playerPid_;
}

void QuickTimePlayerController::place(const Key& k, std::shared_ptr<platform::HotKey> hotKey) {
  setSlot(k, hotKey);
  // Held by another program, the key stays on: it is tried again when the player comes forward.
  if (hotKey && playerInFront() && !platform::hotKeys().registerHotKey(*hotKey))
    qCWarning(lcControls) << "the video player's hot key" << k.identifier.c_str() << "is held by another program";
}

void QuickTimePlayerController::resetSeeks() {
  std::lock_guard<std::mutex> lock(seek_->mutex);
  seek_->running = false;
  seek_->sum = 0;
}

app::HotKeyClaims QuickTimePlayerController::hotKeyClaims() {
  app::HotKeyClaims claims;
  claims.owner = "quickTimePlayer";
  for (const PlayerSeekKey& k : playerSeekKeys()) claims.identifiers.push_back(k.identifier);
  return claims;
}

std::optional<platform::PlistDictionary> QuickTimePlayerController::updateHotKeyRegister(
    const std::string& command, const std::string& identifier) {
  const PlayerSeekKey* found = playerSeekKeyOf(identifier);
  if (!found) return std::nullopt;
  const PlayerSeekKey& k = *found;
  platform::HotKeys& library = platform::hotKeys();
  const auto usable = [&] {
    const auto r = record(k);
    return r && r->hasKey;
  };
  std::optional<platform::PlistDictionary> result;
  if (command == "initial") {
    if (switchOn(k) && FlagQuickTimePlayer()) {
      auto hotKey = build(k);
      if (!hotKey || clashes(*hotKey)) setSwitch(k, false);
      else place(k, hotKey);
    }
  } else if (command == "beginRecording") {
    library.unregisterHotKey(k.identifier);
    setSlot(k, nullptr);
  } else if (command == "endRecording" || command == "enableShortCut") {
    if (command == "enableShortCut") {
      library.unregisterHotKey(k.identifier);
      setSlot(k, nullptr);
    }
    if (switchOn(k) && FlagQuickTimePlayer() && usable()) {
      auto hotKey = build(k);
      if (clashes(*hotKey)) {
        if (!preferences_.preferencesShortCutRegisterHotKeyError(k.identifier, hotKey->combo)) setSwitch(k, false);
      } else {
        place(k, hotKey);
      }
    }
  } else if (command == "register") {
    if (!switchOn(k)) setSwitch(k, true);
    if (FlagQuickTimePlayer() && usable()) {
      auto hotKey = build(k);
      if (clashes(*hotKey)) setSwitch(k, false);
      else place(k, hotKey);
    }
  } else if (command == "unregister" || command == "unregister2") {
    library.unregisterHotKey(k.identifier);
    setSlot(k, nullptr);
    if (switchOn(k)) setSwitch(k, false);
    const platform::PlistValue stored = settings::storedHotKeyRecordValue(preferences_.store(), k.recordKey);
    std::optional<platform::PlistDictionary> r;
    if (stored.kind() == platform::PlistValue::Kind::Dictionary) r = stored.toDictionary();
    if (command == "unregister2") result = r;
    else preferences_.preferencesShortCutDidUnregisterHotKey(r);
  } else if (command == "temporarilyDisable") {
    library.unregisterHotKey(k.identifier);
  } else if (command == "reEnableTemporarily") {
    if (auto hotKey = slot(k); hotKey && playerInFront()) library.registerHotKey(*hotKey);
  }
  if (command == "endRecording" || command == "enableShortCut" || command == "unregister" || command == "unregister2") {
    resetSeeks();
    (k.forward ? lastForward_ : lastBackward_).reset();
  }
  return result;
}

void QuickTimePlayerController::applicationDidActivate(const platform::RunningApplication& application) {
  if (!FlagQuickTimePlayer() || application.pid < 1 || application.pid == model_.orvanPID.load()) return;
  // Whether the application owns a player is asked away from the main thread.
  const int pid = application.pid;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [this, alive, pid] {
    if (alive.expired()) return;
    std::optional<std::string> player = platform::mediaPlayers().playerOfProcess(pid);
    // Only a player that plays video is the video player: a browser or music player with a media
    // session keeps its Shift-arrow keys for text.
    if (player) {
      const std::optional<platform::MediaPlayerState> state = platform::mediaPlayers().state(*player);
      if (!state || !state->video) {
        qCInfo(lcControls) << "the media player" << player->c_str() << "of process" << pid
                           << "names no video type: not the video player";
        player.reset();
      }
    }
    platform::runtime().async([this, alive, pid, player] {
      if (alive.expired() || !player) return;
      const auto front = platform::workspace().frontmostApplication();
      if (!front || front->pid != pid) return;
      qCInfo(lcControls) << "the video player" << player->c_str() << "of process" << pid << "is in front";
      playerPid_ = pid;
      playerName_ = *player;
      quickTimePlayerDidActivateApp();
    });
  });
}

void QuickTimePlayerController::applicationDidDeactivate(const platform::RunningApplication& application) {
  if (application.pid < 1 || application.pid != playerPid_) return;
  quickTimePlayerDidDeactivateApp();
  playerPid_ = 0;
}

bool QuickTimePlayerController::isPlayerApplication(const platform::RunningApplication& application) const {
  // Any application may play media: the double click's action asks its player itself.
  return application.pid >= 1 && application.pid != model_.orvanPID.load();
}

void QuickTimePlayerController::quickTimePlayerDidActivateApp() {
  if (!FlagQuickTimePlayer()) return;
  {
    std::lock_guard<std::mutex> lock(seek_->mutex);
    seek_->running = false;
    seek_->sum = 0;
    ++seek_->requests;  // pending retries give up
  }
  platform::HotKeys& library = platform::hotKeys();
  for (const PlayerSeekKey& k : playerSeekKeys()) {
    const auto hotKey = slot(k);
    if (!hotKey) continue;
    if (library.hotKeyWithIdentifier(k.identifier) != hotKey->combo) {
      library.unregisterHotKey(k.identifier);
      if (!library.registerHotKey(*hotKey))
        qCWarning(lcControls) << "the video player's hot key" << k.identifier.c_str() << "is held by another program";
    }
    (k.forward ? lastForward_ : lastBackward_).reset();
  }
}

void QuickTimePlayerController::quickTimePlayerDidDeactivateApp() {
  for (const PlayerSeekKey& k : playerSeekKeys()) {
    if (!slot(k)) continue;
    platform::hotKeys().unregisterHotKey(k.identifier);
    if (!FlagQuickTimePlayer()) setSlot(k, nullptr);
  }
}

void QuickTimePlayerController::quickTimePlayerSeek(bool forward, const platform::HotKeyEvent* hotKey) {
  const PlayerSeekKey& k = playerSeekKeys()[forward ? 1 : 0];
  if (!FlagQuickTimePlayer()) {
    if (slot(k)) {
      platform::hotKeys().unregisterHotKey(k.identifier);
      setSlot(k, nullptr);
    }
    return;
  }
  if (!playerInFront()) {
    // The next activation of a player registers it again.
    platform::hotKeys().unregisterHotKey(k.identifier);
    return;
  }
  if (hotKey && !hotKey->pressed) return;
  if (shell_ && !shell_->arbitration.beforeActing(hotKey)) return;
  std::optional<platform::HotKeyEvent> key;
  if (hotKey) key = *hotKey;
  const double now = platform::runtime().uptime();
  std::optional<double>& last = forward ? lastForward_ : lastBackward_;
  const bool sequence =
      forward ? preferences_.FlagQuickTimePlayerForwardSequence() : preferences_.FlagQuickTimePlayerBackwardSequence();
  const std::int64_t index =
      forward ? preferences_.QuickTimePlayerForwardSeekTime() : preferences_.QuickTimePlayerBackwardSeekTime();
  std::optional<double> sinceLast;
  if (sequence && last) sinceLast = now - *last;
  const std::int32_t seconds = playerSeekSeconds(index, forward, sequence, sinceLast);
  if (sequence) last = now;
  (forward ? lastBackward_ : lastForward_).reset();

  std::uint64_t count = 0;
  {
    std::lock_guard<std::mutex> lock(seek_->mutex);
    count = ++seek_->requests;
    seek_->sum += seconds;
  }
  const std::string player = playerName_;
  const int pid = playerPid_;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [this, alive, count, player, key, pid] {
    if (!alive.expired()) runSeek(count, 0, player, key, pid);
  });
}

void QuickTimePlayerController::runSeek(std::uint64_t count, int retry, std::string player,
                                        std::optional<platform::HotKeyEvent> key, int pid) {
  std::shared_ptr<SeekState> state = seek_;
  std::int32_t sum = 0;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    // A newer press seeks everything collected.
    if (state->requests != count) return;
    if (state->running) {
      if (retry >= 50) return;
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(0.2, [this, alive, count, retry, player, key, pid] {
        platform::runtime().global(platform::QoS::UserInteractive, [this, alive, count, retry, player, key, pid] {
          if (!alive.expired()) runSeek(count, retry + 1, player, key, pid);
        });
      });
      return;
    }
    sum = state->sum;
    state->running = true;
    state->sum = 0;
  }
  if (sum != 0 && !platform::mediaPlayers().seekBy(player, sum)) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive, key, pid] {
      if (!alive.expired()) sendKeyOn(key, pid);
    });
  }
  std::lock_guard<std::mutex> lock(state->mutex);
  state->running = false;
}

void QuickTimePlayerController::sendKeyOn(const std::optional<platform::HotKeyEvent>& key, int pid) {
  if (!key || pid < 1 || key->combo.keyCode < 0) {
    platform::uiServices().beep();
    return;
  }
  platform::Events& events = platform::events();
  const auto code = static_cast<std::uint16_t>(key->combo.keyCode);
  const platform::ModifierFlags flags = platform::flagsFromHotKeyModifiers(key->combo.modifiers);
  events.postToPid(pid, platform::Event::keyboard(code, true, flags));
  events.postToPid(pid, platform::Event::keyboard(code, false));
  // The modifiers the user still holds go up for the application too, as its own keys would.
  struct ModifierKey {
    platform::ModifierFlags flag;
    std::uint16_t keyCode;
  };
  static constexpr ModifierKey kModifierKeys[] = {{platform::kModifierControl, 59},
                                                  {platform::kModifierOption, 58},
                                                  {platform::kModifierShift, 56},
                                                  {platform::kModifierCommand, 55}};
  for (const ModifierKey& m : kModifierKeys)
    if (flags & m.flag) events.postToPid(pid, platform::Event::keyboard(m.keyCode, false));
}

void QuickTimePlayerController::quickTimePlayerPlayPause(platform::Point pointer, std::int32_t windowNumber) {
  const int pid = playerWindowOwner(windowNumber);
  if (pid < 1) return;
  // A double click on the title bar is the window's own (it zooms); only one below it toggles.
  const platform::AXElement window = model_.cachedWindowElement(windowNumber, pid);
  if (!window) return;
  platform::Accessibility& ax = platform::accessibility();
  bool full = false;
  platform::Point position;
  if (!(platform::axCopyBool(ax, window, "AXFullScreen", full) == platform::AXError::Success && full) &&
      (platform::axCopyPoint(ax, window, "AXPosition", position) != platform::AXError::Success ||
       pointer.y <= position.y + MyMethod::windowTitleBarHeight()))
    return;
  std::weak_ptr<int> alive = alive_;
  std::shared_ptr<SeekState> state = seek_;
  platform::runtime().global(platform::QoS::UserInteractive, [alive, state, pid] {
    if (alive.expired()) return;
    const std::optional<std::string> player = platform::mediaPlayers().playerOfProcess(pid);
    if (!player) return;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (state->running) return;  // a seek runs: the click is dropped
      state->running = true;
    }
    if (!platform::mediaPlayers().command(*player, platform::MediaCommand::PlayPause))
      qCInfo(lcControls) << "the player" << player->c_str() << "did not take play or pause";
    std::lock_guard<std::mutex> lock(state->mutex);
    state->running = false;
  });
}

void QuickTimePlayerController::quickTimePlayerFullscreen(platform::Point pointer) {
  // The front window under the pointer, of an application with a player.
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
    if (w.layer != 0 || !platform::rectContainsPoint(w.bounds, pointer)) continue;
    const platform::AXElement element =
        model_.cachedWindowElement(static_cast<std::int32_t>(w.number), static_cast<std::int32_t>(w.ownerPid));
    if (!element) return;
    platform::Accessibility& ax = platform::accessibility();
    bool full = false;
    if (platform::axCopyBool(ax, element, "AXFullScreen", full) != platform::AXError::Success) full = false;
    if (full) {
      ax.setAttributeValue(element, "AXFullScreen", platform::AXValue(false));
      return;
    }
    // Full screen only from below the title bar, where the click is not the window's own.
    platform::Point position;
    if (platform::axCopyPoint(ax, element, "AXPosition", position) == platform::AXError::Success &&
        pointer.y > position.y + MyMethod::windowTitleBarHeight())
      ax.setAttributeValue(element, "AXFullScreen", platform::AXValue(true));
    return;
  }
}

}  // namespace controls
