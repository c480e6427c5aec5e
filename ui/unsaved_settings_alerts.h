// unsaved_settings_alerts.h: tells the user in an alert that changed settings cannot be written to
// the settings folder (a full disk, a folder this user may not write), rather than lose them
// unseen: once when the writes of the program's stores start failing, not again before one has
// succeeded, and once more when the program quits with changes still unwritten, where the user may
// make room and try again. Both programs make one, on the main thread, for the stores they write.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/localization.h"
#include "platform/settings_store/settings_store.h"
#include "platform/termination_signals.h"
#include "platform/ui_services.h"

namespace ui {

class UnsavedSettingsAlerts {
 public:
  // The program's own texts; the informative ones take the folder.
  struct Texts {
    core::TextKey message, informativeFormat;          // while the program runs
    core::TextKey quitMessage, quitInformativeFormat;  // at quit
    core::TextKey tryAgain, quitAnyway;                // the quit alert's buttons
  };
  using RunAlert = std::function<platform::AlertResponse(const platform::AlertRequest&)>;

  // `takesFocus`: whether the alert of a failure seen while running takes the focus (the user is at
  // the program's window) or shows without taking it.
  UnsavedSettingsAlerts(std::vector<std::shared_ptr<platform::SettingsStore>> stores, Texts texts, RunAlert runAlert,
                        bool takesFocus);
  ~UnsavedSettingsAlerts();
  UnsavedSettingsAlerts(const UnsavedSettingsAlerts&) = delete;
  UnsavedSettingsAlerts& operator=(const UnsavedSettingsAlerts&) = delete;

  // The failure seen now was told by an alert of its own (the import's): no second one for it.
  void failureTold();
  // At quit: writes what waits once more (waiting a moment for another program's write) and, while it cannot be written, asks whether to try
  // again (after making room) or to quit without it. No alert of a running program follows.
  // Ended by a signal (`signalled`, also one that came while the question was open), the write is
  // tried once and nothing is asked: a warning names the folder and the keys not saved.
  void beforeQuit(const std::function<bool()>& signalled = platform::TerminationSignals::received);

 private:
  void writeStateChanged(platform::SettingsStore* store, bool failing);
  // The folder of the first store with changes not written (its writes fail, or another program's
  // lock kept its last write out), or empty.
  std::string unsavedFolder() const;
  // The keys not written, of every store, for the log.
  QString unsavedKeys() const;
  // Warns, for each store, of the changes that could not be written.
  void tellUnsavedAtSignal() const;

  std::vector<std::shared_ptr<platform::SettingsStore>> stores_;
  Texts texts_;
  RunAlert runAlert_;
  bool takesFocus_;
  std::vector<platform::SettingsStore*> failing_;
  bool told_ = false;  // for the failures since the last time every store wrote
  bool quitting_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
