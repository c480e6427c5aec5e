// status_item_place.h: watches whether Zentile's status item finds a place (on X11 a tray) after
// start-up. Without one after a short grace period, since a panel may still be starting at log-in,
// it logs a warning and tells the person once how to reach Zentile's settings and Quit without the
// icon; the icon itself shows whenever a tray starts, and the message, if still open, closes then,
// the icon being the way in. A tray that holds the icon but does not show it once the grace period
// is over (its panel hidden) is told of the same way. Made by the delegate's status item set-up.
#pragma once

#include <functional>
#include <memory>

#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace app {

class StatusItemPlaceWatch {
 public:
  // Seconds a missing tray is waited for before the person is told, unless ZENTILE_TRAY_WAIT gives
  // another number of seconds.
  static constexpr double kGracePeriod = 10.0;

  // `tell` shows the message, closed by the closer it is given once a tray starts or the watch
  // goes (the icon switched off); the watch holds `item` weakly and ends with it.
  // `unseen`: a tray holds the icon, hidden; otherwise no tray runs.
  using Tell = std::function<void(std::shared_ptr<platform::AlertCloser>, bool unseen)>;
  StatusItemPlaceWatch(std::weak_ptr<platform::StatusItem> item, Tell tell);
  ~StatusItemPlaceWatch();
  StatusItemPlaceWatch(const StatusItemPlaceWatch&) = delete;
  StatusItemPlaceWatch& operator=(const StatusItemPlaceWatch&) = delete;

  void start();

 private:
  void graceOver();
  // The grace period over with a tray from the start: whether the icon shows in it.
  void shownLookOver();
  // The platform's word that a place may have come: the tray's own announcement, never a look.
  void placeMayHaveCome();
  void stop();

  std::weak_ptr<platform::StatusItem> item_;
  Tell tell_;
  std::shared_ptr<platform::Timer> grace_;
  std::shared_ptr<platform::Timer> shownLook_;
  platform::UiServices* placeServices_ = nullptr;  // where the observer was added
  int placeObserver_ = 0;
  std::shared_ptr<platform::AlertCloser> message_;  // once told
  double graceSeconds_ = kGracePeriod;
};

// The message itself, as the X11 desktop needs it said: start Zentile again for its settings, Quit
// in the settings application's menu; `closer` closes it. `unseen`: said of a tray that holds the
// icon unseen.
platform::AlertRequest noTrayAlert(std::shared_ptr<platform::AlertCloser> closer, bool unseen = false);

}  // namespace app
