// status_item_place.cpp: the watch for a tray after start-up and the message when none comes.
#include "app/status_menu/status_item_place.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "app/app_log.h"
#include "app/status_menu/no_tray_texts.h"
#include "platform/platform.h"

namespace app {

namespace {

double graceFromEnvironment() {
  const char* given = std::getenv("ZENTILE_TRAY_WAIT");
  if (!given || !*given) return StatusItemPlaceWatch::kGracePeriod;
  char* end = nullptr;
  const double seconds = std::strtod(given, &end);
  if (*end != '\0' || !(seconds >= 0)) {
    qCWarning(lcApp) << "ZENTILE_TRAY_WAIT is no number of seconds:" << given << "; waiting"
                     << StatusItemPlaceWatch::kGracePeriod << "s for a tray";
    return StatusItemPlaceWatch::kGracePeriod;
  }
  return seconds;
}

}  // namespace

StatusItemPlaceWatch::StatusItemPlaceWatch(std::weak_ptr<platform::StatusItem> item, Tell tell)
    : item_(std::move(item)), tell_(std::move(tell)) {}

StatusItemPlaceWatch::~StatusItemPlaceWatch() {
  stop();
  if (shownLook_) shownLook_->invalidate();
  if (message_) message_->close();
}

void StatusItemPlaceWatch::start() {
  const auto item = item_.lock();
  if (!item) return;
  if (item->hasPlace()) {
    // The tray may still be taking the icon in and drawing it: looked at once, when a missing tray
    // would have been told of.
    graceSeconds_ = graceFromEnvironment();
    shownLook_ = platform::runtime().scheduleTimer({graceSeconds_, false, 0.2, platform::RunLoopMode::Common},
                                                   [this](platform::Timer&) { shownLookOver(); });
    return;
  }
  // Heard from the platform as a tray starts, so a desktop without one never wakes Zentile for it;
  // a tray that started before the watch was set is found by the second look.
  placeServices_ = &platform::uiServices();
  placeObserver_ = placeServices_->addStatusItemPlaceObserver([this] { placeMayHaveCome(); });
  if (item->hasPlace()) {
    stop();
    return;
  }
  graceSeconds_ = graceFromEnvironment();
  qCInfo(lcApp) << "no tray on this display yet: the icon shows once one starts; without one within" << graceSeconds_
                << "s Zentile says how to reach its settings and Quit";
  grace_ = platform::runtime().scheduleTimer({graceSeconds_, false, 0.2, platform::RunLoopMode::Common},
                                             [this](platform::Timer&) { graceOver(); });
}

void StatusItemPlaceWatch::graceOver() {
  grace_.reset();
  const auto item = item_.lock();
  if (!item) {
    stop();
    return;
  }
  if (item->hasPlace()) {
    placeMayHaveCome();
    return;
  }
  message_ = std::make_shared<platform::AlertCloser>();
  qCWarning(lcApp) << "no tray on this display after" << graceSeconds_
                   << "s: Zentile's icon and status menu cannot show; told how to reach its settings and Quit";
  if (tell_) tell_(message_, false);
}

void StatusItemPlaceWatch::shownLookOver() {
  shownLook_.reset();
  const auto item = item_.lock();
  if (!item || !item->isVisible() || !item->hasPlace() || item->isShown()) return;
  message_ = std::make_shared<platform::AlertCloser>();
  qCWarning(lcApp) << "the tray holds Zentile's icon but does not show it after" << graceSeconds_
                   << "s (its panel is hidden): told how to reach its settings and Quit";
  if (tell_) tell_(message_, true);
}

void StatusItemPlaceWatch::placeMayHaveCome() {
  const auto item = item_.lock();
  if (item && !item->hasPlace()) return;
  stop();
  if (!item) return;
  qCInfo(lcApp) << "a tray has started: it shows Zentile's icon now";
  // The icon is the way in now: the message that told of another goes, if still open.
  if (message_) message_->close();
}

void StatusItemPlaceWatch::stop() {
  if (grace_) grace_->invalidate();
  grace_.reset();
  // Only with the services it was added to still installed: a backend that went took it along.
  if (placeObserver_ && platform::backend().uiServices == placeServices_)
    placeServices_->removeStatusItemPlaceObserver(placeObserver_);
  placeObserver_ = 0;
  placeServices_ = nullptr;
}

platform::AlertRequest noTrayAlert(std::shared_ptr<platform::AlertCloser> closer, bool unseen) {
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Informational;
  alert.takesFocus = false;
  alert.messageText = core::localizedString(unseen ? texts::kUnseenTrayMessage : texts::kNoTrayMessage);
  alert.informativeText = core::localizedString(unseen ? texts::kUnseenTrayInformative : texts::kNoTrayInformative);
  alert.closer = std::move(closer);
  return alert;
}

}  // namespace app
