#include "platform/sim/sim_ui_services.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_workspace.h"

namespace platform::sim {

namespace {

// How often an alert with a closer looks whether it was closed while the user takes a while.
constexpr double kCloserLookStep = 0.1;

// A sound file of the simulated desktop: playing lasts its duration on virtual time.
class SimSound final : public Sound {
 public:
  SimSound(SimDesktop& d, std::weak_ptr<void> alive, std::string path, double duration)
      : d_(d), alive_(std::move(alive)), path_(std::move(path)), duration_(duration) {}

  void setVolume(float volume) override {
    std::lock_guard<std::mutex> lock(m_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
  }
  float volume() const override {
    std::lock_guard<std::mutex> lock(m_);
    return volume_;
  }
  bool play() override {
    float volume;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (playingLocked()) return false;  // as the platform: a playing sound does not start over
      startedAt_ = runtime().uptime();
      volume = volume_;
    }
    log("play " + path_ + " volume " + formatNumber(volume));
    return true;
  }
  void stop() override {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!playingLocked()) return;
      startedAt_ = -1;
    }
    log("stop " + path_);
  }
  bool isPlaying() const override {
    std::lock_guard<std::mutex> lock(m_);
    return playingLocked();
  }

 private:
  bool playingLocked() const { return startedAt_ >= 0 && runtime().uptime() < startedAt_ + duration_; }
  void log(const std::string& text) {
    // The sound may outlive the desktop that made it.
    if (const auto a = alive_.lock()) d_.log().append(LogKind::Sound, SimDesktop::kOwnPid, "", text);
  }

  SimDesktop& d_;
  std::weak_ptr<void> alive_;
  std::string path_;
  double duration_;
  mutable std::mutex m_;
  float volume_ = 1;
  double startedAt_ = -1;
};

}  // namespace

SimUiServices::SimUiServices(SimDesktop& desktop) : d_(desktop) {
  sources_ = {{"com.apple.keylayout.US", "U.S.", true}, {"com.apple.CharacterPaletteIM", "Emoji & Symbols", false}};
  currentSource_ = "com.apple.keylayout.US";
}

void SimUiServices::beep() {
  {
    std::lock_guard<std::mutex> lock(m_);
    ++beeps_;
  }
  d_.log().append(LogKind::Sound, SimDesktop::kOwnPid, "", "beep");
}

long SimUiServices::dragPasteboardChangeCount() {
  std::lock_guard<std::mutex> lock(m_);
  return dragPasteboardChanges_;
}

void SimUiServices::changeDragPasteboard() {
  std::lock_guard<std::mutex> lock(m_);
  ++dragPasteboardChanges_;
}

int SimUiServices::beepCount() const {
  std::lock_guard<std::mutex> lock(m_);
  return beeps_;
}

std::shared_ptr<Sound> SimUiServices::loadSound(const std::string& path) {
  auto* ws = static_cast<SimWorkspace*>(d_.areas().workspace);
  bool dir = false;
  if (!ws || !ws->fileExists(path, &dir) || dir) return nullptr;
  double duration = 1;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (auto it = soundDurations_.find(path); it != soundDurations_.end()) duration = it->second;
  }
  return std::make_shared<SimSound>(d_, weak_from_this(), path, duration);
}

void SimUiServices::setSoundDuration(const std::string& path, double seconds) {
  std::lock_guard<std::mutex> lock(m_);
  soundDurations_[path] = seconds;
}

AlertResponse SimUiServices::runModalAlert(const AlertRequest& request) {
  const std::size_t count = request.buttons.empty() ? 1 : request.buttons.size();
  const AlertResponse unanswered{request.escapeButton >= 0 && static_cast<std::size_t>(request.escapeButton) < count
                                     ? kAlertFirstButtonReturn + request.escapeButton
                                     : 0,
                                 false};
  const auto closedUnanswered = [&] {
    d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "alert closed \"" + request.messageText + "\"");
    return unanswered;
  };
  // Closed before it shows: it never does.
  if (request.closer && request.closer->closed()) return closedUnanswered();
  if (!request.takesFocus) {
    // Modeless: nothing waits for the person's answer, and no script is used.
    {
      std::lock_guard<std::mutex> lock(m_);
      alerts_.push_back(request);
    }
    d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "alert \"" + request.messageText + "\" modeless");
    return unanswered;
  }
  AlertScript script;
  {
    std::lock_guard<std::mutex> lock(m_);
    alerts_.push_back(request);
    if (!alertScripts_.empty()) {
      script = alertScripts_.front();
      alertScripts_.pop_front();
    }
  }
  // No suppression box, nothing to tick.
  if (!request.showsSuppressionButton) script.response.suppressed = false;
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "alert \"" + request.messageText + "\"");
  // The user takes a while; meanwhile the run loop runs in the modal-panel mode only, and the
  // alert's closer may close it before the answer.
  if (script.delay > 0 && request.closer) {
    for (double left = script.delay; left > 0 && !request.closer->closed(); left -= kCloserLookStep)
      runtime().runFor(std::min(left, kCloserLookStep), RunLoopMode::ModalPanel);
    if (request.closer->closed()) return closedUnanswered();
  } else if (script.delay > 0) {
    runtime().runFor(script.delay, RunLoopMode::ModalPanel);
  }
  d_.log().append(
      LogKind::Other, SimDesktop::kOwnPid, "",
      "alert answered " + std::to_string(script.response.button) + (script.response.suppressed ? " suppressed" : ""));
  return script.response;
}

void SimUiServices::showNotice(const AlertRequest& request) {
  const std::string closed = "notice closed \"" + request.messageText + "\"";
  if (request.closer && request.closer->closed()) {
    d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", closed);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    notices_.push_back(request);
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "notice \"" + request.messageText + "\"");
  if (!request.closer) return;
  request.closer->attach([weak = weak_from_this(), closed] {
    if (const auto self = weak.lock()) self->d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", closed);
  });
}

std::vector<AlertRequest> SimUiServices::notices() const {
  std::lock_guard<std::mutex> lock(m_);
  return notices_;
}

std::optional<std::vector<std::string>> SimUiServices::runOpenPanel(const OpenPanelRequest& request) {
  std::optional<std::vector<std::string>> result;
  {
    std::lock_guard<std::mutex> lock(m_);
    openPanels_.push_back(request);
    if (!openScripts_.empty()) {
      result = openScripts_.front();
      openScripts_.pop_front();
    }
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "",
                  "open panel " + (result ? std::to_string(result->size()) + " chosen" : std::string("cancelled")));
  return result;
}

std::optional<std::string> SimUiServices::runSavePanel(const SavePanelRequest& request) {
  std::optional<std::string> result;
  {
    std::lock_guard<std::mutex> lock(m_);
    savePanels_.push_back(request);
    if (!saveScripts_.empty()) {
      result = saveScripts_.front();
      saveScripts_.pop_front();
    }
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "",
                  "save panel " + (result ? *result : std::string("cancelled")));
  return result;
}

void SimUiServices::scriptAlert(const AlertScript& script) {
  std::lock_guard<std::mutex> lock(m_);
  alertScripts_.push_back(script);
}
void SimUiServices::scriptOpenPanel(std::optional<std::vector<std::string>> result) {
  std::lock_guard<std::mutex> lock(m_);
  openScripts_.push_back(std::move(result));
}
void SimUiServices::scriptSavePanel(std::optional<std::string> result) {
  std::lock_guard<std::mutex> lock(m_);
  saveScripts_.push_back(std::move(result));
}
std::vector<AlertRequest> SimUiServices::alerts() const {
  std::lock_guard<std::mutex> lock(m_);
  return alerts_;
}
std::vector<OpenPanelRequest> SimUiServices::openPanels() const {
  std::lock_guard<std::mutex> lock(m_);
  return openPanels_;
}
std::vector<SavePanelRequest> SimUiServices::savePanels() const {
  std::lock_guard<std::mutex> lock(m_);
  return savePanels_;
}

std::shared_ptr<StatusItem> SimUiServices::createStatusItem() {
  std::lock_guard<std::mutex> lock(m_);
  statusItems_.erase(
      std::remove_if(statusItems_.begin(), statusItems_.end(), [](const auto& w) { return w.expired(); }),
      statusItems_.end());
  auto item = std::make_shared<SimStatusItem>(d_, weak_from_this(), static_cast<int>(statusItems_.size()));
  item->setHasPlace(statusItemsPlaced_);
  item->setShown(statusItemsShown_);
  statusItems_.push_back(item);
  return item;
}

void SimUiServices::setStatusItemsHavePlace(bool placed) {
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    changed = statusItemsPlaced_ != placed;
    statusItemsPlaced_ = placed;
  }
  for (const auto& item : statusItems()) item->setHasPlace(placed);
  if (changed) statusItemPlaceObservers_.post(0);
}

void SimUiServices::setStatusItemsShown(bool shown) {
  {
    std::lock_guard<std::mutex> lock(m_);
    statusItemsShown_ = shown;
  }
  for (const auto& item : statusItems()) item->setShown(shown);
}

void SimUiServices::setOwnWindowShown(std::uint32_t windowNumber, bool shown) {
  std::lock_guard<std::mutex> lock(m_);
  if (shown) unshownOwnWindows_.erase(windowNumber);
  else unshownOwnWindows_.insert(windowNumber);
}

bool SimUiServices::ownWindowShown(std::uint32_t windowNumber) {
  std::lock_guard<std::mutex> lock(m_);
  return windowNumber != 0 && !unshownOwnWindows_.count(windowNumber);
}

int SimUiServices::addStatusItemPlaceObserver(std::function<void()> handler) {
  return statusItemPlaceObservers_.add([handler = std::move(handler)](const int&) { handler(); });
}

void SimUiServices::removeStatusItemPlaceObserver(int token) { statusItemPlaceObservers_.remove(token); }

std::vector<std::shared_ptr<SimStatusItem>> SimUiServices::statusItems() const {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::shared_ptr<SimStatusItem>> out;
  for (const auto& w : statusItems_)
    if (auto s = w.lock()) out.push_back(std::move(s));
  return out;
}

Appearance SimUiServices::appearance() {
  std::lock_guard<std::mutex> lock(m_);
  return appearance_;
}

AccessibilityDisplayOptions SimUiServices::accessibilityDisplayOptions() {
  AccessibilityDisplayOptions o;
  {
    std::lock_guard<std::mutex> lock(m_);
    o = displayOptions_;
  }
  // One fact with the accessibility interface's own answer.
  o.increaseContrast = d_.increaseContrast();
  return o;
}

int SimUiServices::addAppearanceObserver(std::function<void()> handler) {
  if (!handler) return 0;
  return appearanceObservers_.add([handler = std::move(handler)](const int&) { handler(); });
}

void SimUiServices::removeAppearanceObserver(int token) { appearanceObservers_.remove(token); }

void SimUiServices::setAppearance(const Appearance& appearance) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (appearance_ == appearance) return;
    appearance_ = appearance;
  }
  appearanceObservers_.post(0);
}

void SimUiServices::setAccessibilityDisplayOptions(const AccessibilityDisplayOptions& options) {
  if (accessibilityDisplayOptions() == options) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    displayOptions_ = options;
  }
  d_.setIncreaseContrast(options.increaseContrast);
  appearanceObservers_.post(0);
}

bool SimUiServices::translucentWindowsAvailable() {
  std::lock_guard<std::mutex> lock(m_);
  return translucent_;
}
void SimUiServices::prepareCutOutWindow(std::uint32_t windowNumber) {
  std::lock_guard<std::mutex> lock(m_);
  cutOutWindows_.push_back(windowNumber);
}
std::vector<std::uint32_t> SimUiServices::cutOutWindows() const {
  std::lock_guard<std::mutex> lock(m_);
  return cutOutWindows_;
}
void SimUiServices::markOwnPanelWindow(std::uint32_t windowNumber, bool notification) {
  std::lock_guard<std::mutex> lock(m_);
  if (windowNumber) ownPanelWindows_[windowNumber] = notification;
}
std::map<std::uint32_t, bool> SimUiServices::ownPanelWindows() const {
  std::lock_guard<std::mutex> lock(m_);
  return ownPanelWindows_;
}
void SimUiServices::setOwnWindowPicture(std::uint32_t windowNumber, const QImage& picture) {
  std::lock_guard<std::mutex> lock(m_);
  if (windowNumber == 0) return;
  if (picture.isNull()) ownWindowPictures_.erase(windowNumber);
  else ownWindowPictures_[windowNumber] = picture.copy();
  givenPictures_.push_back({windowNumber, picture.copy()});
}
QImage SimUiServices::ownWindowPicture(std::uint32_t windowNumber) const {
  std::lock_guard<std::mutex> lock(m_);
  const auto found = ownWindowPictures_.find(windowNumber);
  return found == ownWindowPictures_.end() ? QImage() : found->second;
}
std::vector<SimUiServices::GivenPicture> SimUiServices::givenOwnWindowPictures() const {
  std::lock_guard<std::mutex> lock(m_);
  return givenPictures_;
}
void SimUiServices::mapOwnWindowAhead(std::uint32_t windowNumber, const QRect& frame) {
  std::lock_guard<std::mutex> lock(m_);
  if (windowNumber == 0) return;
  const auto picture = ownWindowPictures_.find(windowNumber);
  mappedAhead_.push_back({windowNumber, frame, picture == ownWindowPictures_.end() ? QImage() : picture->second});
}
std::vector<SimUiServices::MappedAhead> SimUiServices::ownWindowsMappedAhead() const {
  std::lock_guard<std::mutex> lock(m_);
  return mappedAhead_;
}
void SimUiServices::placeOwnWindowBelow(std::uint32_t windowNumber, std::uint32_t above) {
  std::lock_guard<std::mutex> lock(m_);
  if (windowNumber == 0 || above == 0 || windowNumber == above) return;
  placedBelow_.emplace_back(windowNumber, above);
}
std::vector<std::pair<std::uint32_t, std::uint32_t>> SimUiServices::ownWindowsPlacedBelow() const {
  std::lock_guard<std::mutex> lock(m_);
  return placedBelow_;
}
void SimUiServices::setOwnWindowInputRegion(std::uint32_t windowNumber, const std::vector<QRect>& region) {
  std::lock_guard<std::mutex> lock(m_);
  if (windowNumber == 0) return;
  std::vector<QRect>& kept = inputRegions_[windowNumber];
  kept.clear();
  for (const QRect& r : region)
    if (!r.isEmpty()) kept.push_back(r);
}
std::optional<std::vector<QRect>> SimUiServices::ownWindowInputRegion(std::uint32_t windowNumber) const {
  std::lock_guard<std::mutex> lock(m_);
  const auto found = inputRegions_.find(windowNumber);
  if (found == inputRegions_.end()) return std::nullopt;
  return found->second;
}
void SimUiServices::setTranslucentWindowsAvailable(bool available) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (translucent_ == available) return;
    translucent_ = available;
  }
  translucencyObservers_.post(0);
}

int SimUiServices::addTranslucencyObserver(std::function<void()> handler) {
  if (!handler) return 0;
  return translucencyObservers_.add([handler = std::move(handler)](const int&) { handler(); });
}

void SimUiServices::removeTranslucencyObserver(int token) { translucencyObservers_.remove(token); }
bool SimUiServices::mouseKeysEnabled() {
  std::lock_guard<std::mutex> lock(m_);
  return mouseKeys_;
}
bool SimUiServices::stickyKeysEnabled() {
  std::lock_guard<std::mutex> lock(m_);
  return stickyKeys_;
}
int SimUiServices::functionKeyUsageType() {
  std::lock_guard<std::mutex> lock(m_);
  return fnUsage_;
}
bool SimUiServices::reportsFunctionKey() {
  std::lock_guard<std::mutex> lock(m_);
  return reportsFn_;
}
void SimUiServices::setReportsFunctionKey(bool reports) {
  std::lock_guard<std::mutex> lock(m_);
  reportsFn_ = reports;
}
void SimUiServices::setMouseKeysEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(m_);
  mouseKeys_ = enabled;
}
void SimUiServices::setStickyKeysEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(m_);
  stickyKeys_ = enabled;
}
void SimUiServices::setFunctionKeyUsageType(int type) {
  std::lock_guard<std::mutex> lock(m_);
  fnUsage_ = type;
}

std::vector<InputSource> SimUiServices::inputSources() {
  std::lock_guard<std::mutex> lock(m_);
  return sources_;
}

InputSource SimUiServices::currentInputSource() {
  std::lock_guard<std::mutex> lock(m_);
  for (const auto& s : sources_)
    if (s.identifier == currentSource_) return s;
  return {};
}

bool SimUiServices::selectInputSource(const std::string& identifier) {
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [&](const InputSource& s) { return s.identifier == identifier; });
    if (it == sources_.end() || !it->selectable) return false;
    currentSource_ = identifier;
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", "select input source " + identifier);
  return true;
}

void SimUiServices::setInputSources(const std::vector<InputSource>& sources, const std::string& current) {
  std::lock_guard<std::mutex> lock(m_);
  sources_ = sources;
  currentSource_ = current;
}

bool SimUiServices::setKeyboardViewerVisible(bool visible) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (keyboardViewer_ == visible) return true;
    keyboardViewer_ = visible;
  }
  d_.log().append(LogKind::Other, SimDesktop::kOwnPid, "", visible ? "show keyboard viewer" : "hide keyboard viewer");
  return true;
}

bool SimUiServices::keyboardViewerVisible() const {
  std::lock_guard<std::mutex> lock(m_);
  return keyboardViewer_;
}

bool SimUiServices::ownWindowHasKeyAppearance(std::uint32_t windowNumber) {
  std::lock_guard<std::mutex> lock(m_);
  return windowNumber != 0 && keyAppearanceWindow_ == windowNumber;
}

bool SimUiServices::acquireOwnWindowKeyAppearance(std::uint32_t windowNumber) {
  if (windowNumber == 0) return false;
  {
    std::lock_guard<std::mutex> lock(m_);
    keyAppearanceWindow_ = windowNumber;
  }
  d_.log().append(LogKind::Window, SimDesktop::kOwnPid, "", "acquireKeyAppearance " + std::to_string(windowNumber));
  return true;
}

void SimUiServices::setOwnKeyAppearanceWindow(std::uint32_t windowNumber) {
  std::lock_guard<std::mutex> lock(m_);
  keyAppearanceWindow_ = windowNumber;
}

// ---------------------------------------------------------------- status items

SimStatusItem::SimStatusItem(SimDesktop& desktop, std::weak_ptr<void> alive, int index)
    : d_(desktop), alive_(std::move(alive)), index_(index) {}

void SimStatusItem::setImage(const QImage& image) {
  std::lock_guard<std::mutex> lock(m_);
  image_ = image;
}
void SimStatusItem::setTitle(const std::string& title) {
  std::lock_guard<std::mutex> lock(m_);
  title_ = title;
}
void SimStatusItem::setToolTip(const std::string& text) {
  std::lock_guard<std::mutex> lock(m_);
  toolTip_ = text;
}
void SimStatusItem::setVisible(bool visible) {
  std::lock_guard<std::mutex> lock(m_);
  visible_ = visible;
}
bool SimStatusItem::isVisible() const {
  std::lock_guard<std::mutex> lock(m_);
  return visible_;
}

bool SimStatusItem::hasPlace() const {
  std::lock_guard<std::mutex> lock(m_);
  return placed_;
}

bool SimStatusItem::isShown() const {
  std::lock_guard<std::mutex> lock(m_);
  return placed_ && shown_;
}

void SimStatusItem::setShown(bool shown) {
  std::lock_guard<std::mutex> lock(m_);
  shown_ = shown;
}

void SimStatusItem::setHasPlace(bool placed) {
  std::lock_guard<std::mutex> lock(m_);
  placed_ = placed;
}

Rect SimStatusItem::frame() const {
  const auto alive = alive_.lock();
  if (!isVisible() || !alive) return Rect();
  const auto displays = d_.displays();
  if (displays.empty()) return Rect();
  // Items line up leftwards from the clock at the right end of the primary display's menu bar.
  const Rect f = displays.front().frame;
  const double h = d_.menuBarHeight();
  const double width = 24;
  return Rect(f.maxX() - 120 - (index_ + 1) * (width + 6), f.maxY() - h, width, h);
}

void SimStatusItem::setClickHandler(std::function<void(int, std::uint64_t)> handler) {
  std::lock_guard<std::mutex> lock(m_);
  handler_ = std::move(handler);
}

void SimStatusItem::click(int button, std::uint64_t modifierFlags) {
  runtime().async([weak = weak_from_this(), button, modifierFlags] {
    const auto self = weak.lock();
    if (!self || !self->isVisible()) return;
    std::function<void(int, std::uint64_t)> h;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      h = self->handler_;
    }
    if (h) h(button, modifierFlags);
  });
}

std::string SimStatusItem::title() const {
  std::lock_guard<std::mutex> lock(m_);
  return title_;
}
std::string SimStatusItem::toolTip() const {
  std::lock_guard<std::mutex> lock(m_);
  return toolTip_;
}
QImage SimStatusItem::image() const {
  std::lock_guard<std::mutex> lock(m_);
  return image_;
}

}  // namespace platform::sim
