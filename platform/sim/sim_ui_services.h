// sim_ui_services.h: the user-interface services of the simulated desktop: the beep (counted),
// sounds from the workspace's file set, modal alerts and open/save panels answered from scripts the
// test queues up, status items, the appearance and display options with their change observers,
// keyboard accessibility states and the input sources.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_observers.h"
#include "platform/ui_services.h"

namespace platform::sim {

class SimDesktop;
class SimLog;
class SimStatusItem;

class SimUiServices final : public UiServices, public std::enable_shared_from_this<SimUiServices> {
 public:
  explicit SimUiServices(SimDesktop& desktop);

  void beep() override;
  std::shared_ptr<Sound> loadSound(const std::string& path) override;
  AlertResponse runModalAlert(const AlertRequest& request) override;
  // Logged "notice \"<message>\"", and "notice closed \"<message>\"" when its closer closes it
  // (at once when closed before it shows); no script answers it.
  void showNotice(const AlertRequest& request) override;
  std::optional<std::vector<std::string>> runOpenPanel(const OpenPanelRequest& request) override;
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  std::shared_ptr<StatusItem> createStatusItem() override;
  // Told at each setStatusItemsHavePlace that changes the place.
  int addStatusItemPlaceObserver(std::function<void()> handler) override;
  void removeStatusItemPlaceObserver(int token) override;
  long dragPasteboardChangeCount() override;
  Appearance appearance() override;
  AccessibilityDisplayOptions accessibilityDisplayOptions() override;
  int addAppearanceObserver(std::function<void()> handler) override;
  void removeAppearanceObserver(int token) override;
  bool translucentWindowsAvailable() override;
  int addTranslucencyObserver(std::function<void()> handler) override;
  void removeTranslucencyObserver(int token) override;
  void prepareCutOutWindow(std::uint32_t windowNumber) override;
  // The windows readied to be cut to an outline, in order.
  std::vector<std::uint32_t> cutOutWindows() const;
  void markOwnPanelWindow(std::uint32_t windowNumber, bool notification) override;
  // Our windows marked as panels, with whether as a notification (the latest mark of each).
  std::map<std::uint32_t, bool> ownPanelWindows() const;
  void setOwnWindowPicture(std::uint32_t windowNumber, const QImage& picture) override;
  void setOwnWindowPictureKept(std::uint32_t windowNumber, const QImage& picture) override {
    setOwnWindowPicture(windowNumber, picture);  // each picture is kept as a copy here
  }
  QImage ownWindowPictureCanvas(const QSize& size, QImage::Format format) override {
    ++pictureCanvasesAsked_;
    return QImage(size, format);
  }
  // How many times a picture of one of our windows was begun on the canvas.
  std::size_t pictureCanvasesAsked() const { return pictureCanvasesAsked_; }
  void releaseOwnWindowPictureCanvas() override {}
  // The picture one of our windows has now (null when none), and every picture given, in order.
  QImage ownWindowPicture(std::uint32_t windowNumber) const;
  struct GivenPicture {
    std::uint32_t windowNumber = 0;
    QImage picture;
  };
  std::vector<GivenPicture> givenOwnWindowPictures() const;
  void mapOwnWindowAhead(std::uint32_t windowNumber, const QRect& frame) override;
  // Every window mapped ahead of its show, in order, with its frame and the picture it had then.
  struct MappedAhead {
    std::uint32_t windowNumber = 0;
    QRect frame;
    QImage picture;
  };
  std::vector<MappedAhead> ownWindowsMappedAhead() const;
  void placeOwnWindowBelow(std::uint32_t windowNumber, std::uint32_t above) override;
  void setOwnWindowInputRegion(std::uint32_t windowNumber, const std::vector<QRect>& region) override;
  // The input region last given to one of our windows; nullopt when none was (it takes the pointer
  // over all of itself).
  std::optional<std::vector<QRect>> ownWindowInputRegion(std::uint32_t windowNumber) const;
  // Every placement of one of our windows below another, in order: (window, the one above it).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ownWindowsPlacedBelow() const;
  // The simulated server has no window manager taking windows in: `handler` is never called.
  void whenManagerHasWindow(std::uint32_t, std::function<void()>) override {}
  bool mouseKeysEnabled() override;
  bool stickyKeysEnabled() override;
  int functionKeyUsageType() override;
  bool reportsFunctionKey() override;
  std::vector<InputSource> inputSources() override;
  InputSource currentInputSource() override;
  bool selectInputSource(const std::string& identifier) override;
  bool setKeyboardViewerVisible(bool visible) override;
  // Each acquisition is logged (kind Window): "acquireKeyAppearance <number>".
  bool ownWindowHasKeyAppearance(std::uint32_t windowNumber) override;
  bool acquireOwnWindowKeyAppearance(std::uint32_t windowNumber) override;
  // The simulated desktop's focus never goes to no window.
  void ownWindowLeftKeyboard(std::uint32_t) override {}
  bool ownWindowShown(std::uint32_t windowNumber) override;

  // ---- set-up and inspection for tests
  int beepCount() const;
  // A drag (or a copy) puts new data on the drag pasteboard: its change count grows by one.
  void changeDragPasteboard();
  // How long a sound file plays (1 s unless set); sounds load only from files of the workspace.
  void setSoundDuration(const std::string& path, double seconds);
  // The user's next answers, used in order; without one an alert answers its default button and a
  // panel is cancelled. An alert's answer may take `delay` seconds, run in the modal-panel mode;
  // its closer may close it meanwhile (logged "alert closed", answered as closed unanswered). An
  // alert that does not take the focus is modeless: logged "alert \"<message>\" modeless", it
  // returns at once as closed unanswered and uses no script.
  struct AlertScript {
    AlertResponse response;
    double delay = 0;
  };
  void scriptAlert(const AlertScript& script);
  void scriptOpenPanel(std::optional<std::vector<std::string>> result);
  void scriptSavePanel(std::optional<std::string> result);
  std::vector<AlertRequest> alerts() const;
  std::vector<AlertRequest> notices() const;
  std::vector<OpenPanelRequest> openPanels() const;
  std::vector<SavePanelRequest> savePanels() const;
  // Status items alive now, in order of creation.
  std::vector<std::shared_ptr<SimStatusItem>> statusItems() const;
  // Whether the menu bar has room for status items, those alive and those made later (on X11:
  // whether a tray runs); true unless set. A change tells the place observers.
  void setStatusItemsHavePlace(bool placed);
  // Whether a placed item also shows (on X11: the tray's panel is not hidden); true unless set.
  // Nothing is told: a tray says nothing as its panel hides.
  void setStatusItemsShown(bool shown);
  // Our own windows shown (ownWindowShown): every one but those set hidden here.
  void setOwnWindowShown(std::uint32_t windowNumber, bool shown);
  // Each notifies the appearance observers.
  void setAppearance(const Appearance& appearance);
  void setAccessibilityDisplayOptions(const AccessibilityDisplayOptions& options);
  void setMouseKeysEnabled(bool enabled);
  // Whether the simulated keyboard reports its fn key (it does unless set).
  void setReportsFunctionKey(bool reports);
  // Whether the simulated desktop composites (on unless set); a change notifies the translucency
  // observers.
  void setTranslucentWindowsAvailable(bool available);
  void setStickyKeysEnabled(bool enabled);
  void setFunctionKeyUsageType(int type);
  void setInputSources(const std::vector<InputSource>& sources, const std::string& current);
  bool keyboardViewerVisible() const;
  // The own window drawn as key (0: none); a test sets it as the window server would.
  void setOwnKeyAppearanceWindow(std::uint32_t windowNumber);

 private:
  SimDesktop& d_;
  SimObservers<int> appearanceObservers_;
  SimObservers<int> statusItemPlaceObservers_;
  SimObservers<int> translucencyObservers_;
  mutable std::mutex m_;
  int beeps_ = 0;
  long dragPasteboardChanges_ = 0;
  std::map<std::string, double> soundDurations_;
  std::deque<AlertScript> alertScripts_;
  std::deque<std::optional<std::vector<std::string>>> openScripts_;
  std::deque<std::optional<std::string>> saveScripts_;
  std::vector<AlertRequest> alerts_;
  std::vector<AlertRequest> notices_;
  std::vector<OpenPanelRequest> openPanels_;
  std::vector<SavePanelRequest> savePanels_;
  std::vector<std::weak_ptr<SimStatusItem>> statusItems_;
  Appearance appearance_;
  AccessibilityDisplayOptions displayOptions_;
  bool mouseKeys_ = false, stickyKeys_ = false, translucent_ = true, reportsFn_ = true;
  bool statusItemsPlaced_ = true, statusItemsShown_ = true;
  std::set<std::uint32_t> unshownOwnWindows_;
  std::vector<std::uint32_t> cutOutWindows_;
  std::map<std::uint32_t, bool> ownPanelWindows_;
  std::map<std::uint32_t, QImage> ownWindowPictures_;
  std::vector<GivenPicture> givenPictures_;
  std::vector<MappedAhead> mappedAhead_;
  std::size_t pictureCanvasesAsked_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> placedBelow_;
  std::map<std::uint32_t, std::vector<QRect>> inputRegions_;
  int fnUsage_ = 1;
  std::vector<InputSource> sources_;
  std::string currentSource_;
  bool keyboardViewer_ = false;
  std::uint32_t keyAppearanceWindow_ = 0;
};

// A status item of the simulated menu bar, with a click injection for tests.
class SimStatusItem final : public StatusItem, public std::enable_shared_from_this<SimStatusItem> {
 public:
  SimStatusItem(SimDesktop& desktop, std::weak_ptr<void> alive, int index);
  void setImage(const QImage& image) override;
  void setTitle(const std::string& title) override;
  void setToolTip(const std::string& text) override;
  void setVisible(bool visible) override;
  bool isVisible() const override;
  bool hasPlace() const override;
  bool isShown() const override;
  Rect frame() const override;
  void setClickHandler(std::function<void(int button, std::uint64_t modifierFlags)> handler) override;
  void setMenu(QMenu* menu) override { menu_ = menu; }
  QMenu* menu() const override { return menu_; }

  // The user clicks the item; the handler runs on the main queue.
  void click(int button = 0, std::uint64_t modifierFlags = 0);
  void setHasPlace(bool placed);  // through SimUiServices::setStatusItemsHavePlace
  void setShown(bool shown);      // through SimUiServices::setStatusItemsShown
  std::string title() const;
  std::string toolTip() const;
  QImage image() const;

 private:
  SimDesktop& d_;
  std::weak_ptr<void> alive_;  // the desktop's area: gone means the desktop is gone
  int index_;
  mutable std::mutex m_;
  QImage image_;
  std::string title_, toolTip_;
  bool visible_ = true;
  bool placed_ = true, shown_ = true;
  std::function<void(int, std::uint64_t)> handler_;
  QMenu* menu_ = nullptr;
};

}  // namespace platform::sim
