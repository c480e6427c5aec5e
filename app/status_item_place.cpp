// status_item_place.cpp: the watch for a tray after start-up and the message when none comes.
#include "app/status_item_place.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "app/app_log.h"
#include "app/no_tray_texts.h"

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
  if (timer_) timer_->invalidate();
}

void StatusItemPlaceWatch::start() {
  const auto item = item_.lock();
  if (!item || item->hasPlace()) return;
  grace_ = graceFromEnvironment();
  qCInfo(lcApp) << "no tray on this display yet: the icon shows once one starts; without one within" << grace_
                << "s Zentile says how to reach its settings and Quit";
  timer_ = platform::runtime().scheduleTimer({kLookInterval, true, 0.2, platform::RunLoopMode::Common},
                                             [this](platform::Timer& timer) { look(timer); });
}

void StatusItemPlaceWatch::look(platform::Timer& timer) {
  const auto item = item_.lock();
  if (!item) {
    timer.invalidate();
    return;
  }
  waited_ += kLookInterval;
  if (item->hasPlace()) {
    qCInfo(lcApp) << "a tray has started: it shows Zentile's icon now";
    timer.invalidate();
    // The icon is the way in now: the message that told of another goes, if still open.
    if (message_) message_->close();
    return;
  }
  // Said once a start: a later look that still finds none stays quiet.
  if (message_ || waited_ < grace_) return;
  message_ = std::make_shared<platform::AlertCloser>();
  qCWarning(lcApp) << "no tray on this display after" << waited_
                   << "s: Zentile's icon and status menu cannot show; told how to reach its settings and Quit";
  if (tell_) tell_(message_);
}

platform::AlertRequest noTrayAlert(std::shared_ptr<platform::AlertCloser> closer) {
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Informational;
  alert.takesFocus = false;
  alert.messageText = core::localizedString(texts::kNoTrayMessage);
  alert.informativeText = core::localizedString(texts::kNoTrayInformative);
  alert.closer = std::move(closer);
  return alert;
}

}  // namespace app
