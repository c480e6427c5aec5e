// quick_time_player_controller.h: QuickTimePlayerController, the video player control. On this
// desktop the player is the media player (MPRIS) of the application in front: while such an
// application is active its two seek hot keys are registered (held in Model otherwise, where every
// registrar counts their keys as taken) and move the playing position by the configured steps,
// presses that come while a seek runs being joined into one; a seek that cannot be done sends the
// key on to the application. A double click in one of its windows toggles play and pause, or full
// screen. Entry points on the main thread; the player is asked on a background job.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/controllers/quick_time_player.h"
#include "platform/hot_keys.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_record.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace controls {

struct PlayerSeekKey;

class QuickTimePlayerController : public app::QuickTimePlayerController {
 public:
  // Both outlive the controller.
  QuickTimePlayerController(core::Model& model, settings::PreferencesController& preferences);
  ~QuickTimePlayerController() override;

  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override;
  bool FlagQuickTimePlayer() const override;
  void quickTimePlayerFullscreen(platform::Point pointer) override;
  void quickTimePlayerPlayPause(platform::Point pointer, std::int32_t windowNumber) override;
  void quickTimePlayerDidActivateApp() override;
  void quickTimePlayerDidDeactivateApp() override;
  void applicationDidActivate(const platform::RunningApplication& application) override;
  void applicationDidDeactivate(const platform::RunningApplication& application) override;
  bool isPlayerApplication(const platform::RunningApplication& application) const override;

  // The master switch's binding: a change drops both hot keys and, switched on, makes them again.
  void setFlagQuickTimePlayer(bool on);
  // The seek keys' action.
  void quickTimePlayerSeek(bool forward, const platform::HotKeyEvent* hotKey);
  // The process whose player is in front, 0 when none.
  int playerPid() const { return playerPid_; }

 private:
  using Key = PlayerSeekKey;
  std::optional<settings::HotKeyRecord> record(const Key& k) const;
  std::shared_ptr<platform::HotKey> build(const Key& k);
  bool clashes(const platform::HotKey& hotKey) const;
  void place(const Key& k, std::shared_ptr<platform::HotKey> hotKey);
  void setSlot(const Key& k, std::shared_ptr<platform::HotKey> hotKey);
  std::shared_ptr<platform::HotKey> slot(const Key& k) const;
  bool playerInFront() const;
  bool switchOn(const Key& k) const;
  void setSwitch(const Key& k, bool on);
  void resetSeeks();
  void runSeek(std::uint64_t count, int retry, std::string player, std::optional<platform::HotKeyEvent> key, int pid);
  void sendKeyOn(const std::optional<platform::HotKeyEvent>& key, int pid);

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  std::optional<bool> flag_;  // the bound switch once awake
  std::shared_ptr<platform::SettingsStore::Subscription> flagBinding_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int playerPid_ = 0;
  std::string playerName_;
  // The seek state, shared with the background jobs.
  struct SeekState {
    std::mutex mutex;
    bool running = false;
    std::int32_t sum = 0;
    std::uint64_t requests = 0;
  };
  std::shared_ptr<SeekState> seek_ = std::make_shared<SeekState>();
  std::optional<double> lastBackward_, lastForward_;
};

}  // namespace controls
