#include "preferences/framework/window_picker.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/preferences_log.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString pickerText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

std::optional<platform::WindowInfo> pickerWindowEntry(platform::WindowServer& server, std::uint32_t number) {
  for (const platform::WindowInfo& w :
       server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number))
    if (w.number == number) return w;
  return std::nullopt;
}

platform::Rect pickedFrameUnion(const platform::Rect& a, const platform::Rect& b) {
  if (a.size.width <= 0 || a.size.height <= 0) return b;
  const double minX = std::min(a.origin.x, b.origin.x), minY = std::min(a.origin.y, b.origin.y);
  const double maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const double maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return platform::Rect{platform::Point{minX, minY}, platform::Size{maxX - minX, maxY - minY}};
}

bool pickedRectIsEmpty(const platform::Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// The window numbers the spaces of full-screen windows hold (a full-screen space's own window, the
// windows of a tiled pair).
std::set<std::uint32_t> fullScreenWindowNumbers(platform::WindowServer& server) {
  std::set<std::uint32_t> numbers;
  for (const platform::SpaceId space : server.copySpaces(5)) {
    const int type = server.spaceGetType(space);
    const platform::PlistDictionary values = server.spaceCopyValues(space);
    const PlistValue all = PlistValue::dictionary(values);
    if (type == 1) {
      numbers.insert(static_cast<std::uint32_t>(all["fs_wid"].toInt()));
    } else if (type == 4) {
      const char* key = MyMethod::systemVersion() >= MyMethod::kSystemVersion10_15 ? "TileWindowID" : "fs_wid";
      for (const PlistValue& tile : all["TileLayoutManager"]["TileSpaces"].toArray())
        numbers.insert(static_cast<std::uint32_t>(tile[key].toInt()));
    }
  }
  numbers.erase(0);
  return numbers;
}

// Where windows in full screen make no space of their own (X11), the window says so itself.
bool windowSaysFullScreen(int pid, std::uint32_t number) {
  auto& ax = platform::accessibility();
  platform::AXValue windows;
  if (ax.copyAttributeValue(ax.createApplication(pid), "AXWindows", windows) != platform::AXError::Success)
    return false;
  for (const platform::AXElement& window : windows.elements().value_or(std::vector<platform::AXElement>{})) {
    std::uint32_t id = 0;
    if (ax.getWindow(window, id) != platform::AXError::Success || id != number) continue;
    platform::AXValue fullScreen;
    return ax.copyAttributeValue(window, "AXFullScreen", fullScreen) == platform::AXError::Success &&
           fullScreen.boolean().value_or(false);
  }
  return false;
}

}  // namespace

WindowPickOutcome examineWindowPick(const platform::Event& release, int selfPid, int zentilePid, bool allowFullscreen) {
  WindowPickOutcome out;
  if (release.windowNumber < 1 || release.ownWindow || !desktopReachable()) return out;
  auto& server = platform::windowServer();
  const std::uint32_t clicked = release.windowNumber;
  const auto entry = pickerWindowEntry(server, clicked);
  if (!entry) return out;
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && entry->ownerName == "WindowManager") return out;
  // A regular layer (0 to 9, as an unsigned number), another program's, on screen.
  if (static_cast<unsigned>(entry->layer) > 9 || entry->ownerPid == selfPid || entry->ownerPid == zentilePid ||
      !entry->isOnscreen)
    return out;
  const auto app = platform::workspace().runningApplication(entry->ownerPid);
  platform::Rect frame;
  if (platform::Rect r;
      server.getScreenRectForWindow(clicked, r) == platform::CGError::Success && !pickedRectIsEmpty(r))
    frame = r;
  std::set<std::uint32_t> numbers = {clicked};
  const std::vector<platform::WindowNumber> associated = server.copyAssociatedWindows(clicked);
  if (associated.size() >= 2) {
    for (const platform::WindowNumber other : associated) {
      if (other == 0 || other == clicked) continue;
      const auto otherEntry = pickerWindowEntry(server, other);
      if (!otherEntry || otherEntry->alpha <= 0 || otherEntry->isOnscreen != entry->isOnscreen) continue;
      if (platform::Rect r;
          server.getScreenRectForWindow(other, r) == platform::CGError::Success && !pickedRectIsEmpty(r))
        frame = pickedFrameUnion(frame, r);
      numbers.insert(other);
    }
  }
  if (!app || pickedRectIsEmpty(frame)) return out;
  if (!allowFullscreen) {
    bool fullScreen = windowSaysFullScreen(entry->ownerPid, clicked);
    for (const std::uint32_t n : fullScreenWindowNumbers(server)) fullScreen = fullScreen || numbers.count(n) > 0;
    if (fullScreen) {
      out.kind = WindowPickOutcome::Kind::FullScreen;
      return out;
    }
  }
  out.kind = WindowPickOutcome::Kind::Picked;
  out.app = *app;
  out.windowID = clicked;
  out.rect = frame;
  return out;
}

// ---------------------------------------------------------------- PSelectWindowViewController

PSelectWindowViewController::PSelectWindowViewController(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  selectWindowInfoTextField = new QLabel(pickerText(texts::kSelectWindowDescription), this);
  selectWindowInfoTextField->setObjectName("selectWindowInfoTextField");
  selectWindowInfoTextField->setWordWrap(true);
  selectWindowInfoTextField->setMinimumWidth(300);
  layout->addWidget(selectWindowInfoTextField);
  auto* buttons = new QHBoxLayout;
  selectWindowCancelButton = new QPushButton(pickerText(texts::kCancel), this);
  selectWindowCancelButton->setObjectName("selectWindowCancelButton");
  selectWindowChooseButton = new QPushButton(pickerText(texts::kSelectWindowChoose), this);
  selectWindowChooseButton->setObjectName("selectWindowChooseButton");
  selectWindowChooseButton->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(selectWindowCancelButton);
  buttons->addWidget(selectWindowChooseButton);
  layout->addLayout(buttons);
  connect(selectWindowChooseButton, &QPushButton::clicked, this, [this] { pushSelectWindowChooseButton(); });
  connect(selectWindowCancelButton, &QPushButton::clicked, this, [this] { pushSelectWindowCancelButton(); });
}

PSelectWindowViewController::~PSelectWindowViewController() { stopListening(); }

void PSelectWindowViewController::pushSelectWindowChooseButton() {
  selectWindowInfoTextField->setText(pickerText(texts::kSelectWindowInfo));
  selectWindowChooseButton->setEnabled(false);
  auto* delegate = AppDelegate::shared();
  selfPid_ = delegate ? delegate->orvanPreferencesPID() : static_cast<int>(::getpid());
  zentilePid_ = delegate ? delegate->orvanPID() : 0;
  if (!listening_) listen();
}

void PSelectWindowViewController::listen() {
  QPointer<PSelectWindowViewController> alive(this);
  listening_ = desktopReachable() && platform::events().beginWindowPick([alive](const platform::Event& e) {
    if (alive) alive->windowPicked(e);
  });
  qCDebug(lcPreferences) << "listening for a window pick:" << listening_;
  if (!listening_) {
    // Another program holds the pointer (an open menu, a drag): try again with the button.
    qCWarning(lcPreferences) << "the pointer could not be taken to pick a window";
    if (auto* delegate = AppDelegate::shared()) delegate->beep();
    selectWindowChooseButton->setEnabled(true);
  }
}

void PSelectWindowViewController::stopListening() {
  if (!listening_) return;
  listening_ = false;
  if (desktopReachable()) platform::events().endWindowPick();
}

void PSelectWindowViewController::windowPicked(const platform::Event& e) {
  listening_ = false;  // each answer ends the pick; listening goes on by beginning again
  qCDebug(lcPreferences) << "window pick answered: type" << int(e.type) << "window" << e.windowNumber << "own"
                         << e.ownWindow;
  if (!window()->isVisible()) return;
  // Escape, or a click on one of this program's windows: listening stops.
  if (e.type == platform::EventType::KeyDown || e.ownWindow) {
    selectWindowInfoTextField->setText(pickerText(texts::kSelectWindowDescription));
    selectWindowChooseButton->setEnabled(true);
    return;
  }
  const WindowPickOutcome outcome = examineWindowPick(e, selfPid_, zentilePid_, allowFullscreenFlag);
  qCDebug(lcPreferences) << "the clicked window" << e.windowNumber << "came to" << int(outcome.kind);
  if (outcome.kind == WindowPickOutcome::Kind::FullScreen) {
    selectWindowInfoTextField->setText(pickerText(texts::kSelectWindowInfoAlert));
    if (auto* delegate = AppDelegate::shared()) delegate->beep();
  } else if (outcome.kind == WindowPickOutcome::Kind::Picked) {
    selectApp = outcome.app;
    selectWindowID = static_cast<std::int32_t>(outcome.windowID);
    selectWindowRect = outcome.rect;
    qCDebug(lcPreferences) << "picked window" << outcome.windowID << "of" << outcome.app.pid;
    QPointer<PSelectWindowViewController> alive(this);
    if (delegate) delegate->choosedInPSelectWindowViewController(this);
    if (!alive || !window()->isVisible()) return;
  }
  listen();
}

void PSelectWindowViewController::pushSelectWindowCancelButton() { window()->close(); }

void PSelectWindowViewController::viewWillDisappear() { stopListening(); }

void PSelectWindowViewController::hideEvent(QHideEvent* event) {
  viewWillDisappear();
  QWidget::hideEvent(event);
}

// ---------------------------------------------------------------- PSelectWindowWindowController

PSelectWindowWindowController::PSelectWindowWindowController(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(pickerText(texts::kSelectWindowTitle));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  content_ = new PSelectWindowViewController(this);
  layout->addWidget(content_);
  // The window has loaded: when it closes, the opener brings the settings window back.
  showPreferencesWindowFlag = true;
}

void PSelectWindowWindowController::closeEvent(QCloseEvent* event) {
  content_->viewWillDisappear();
  QWidget::closeEvent(event);
  if (event->isAccepted() && !told_) {
    told_ = true;
    if (delegate) delegate->windowDidCloseInPSelectWindowWindowController(this);
  }
}

QPoint PSelectWindowWindowController::placement(const QRect& visible, const QSize& picker) {
  const int x = static_cast<int>(std::floor(visible.x() + visible.width() / 2.0 - picker.width() / 2.0));
  // The platform places the picker's bottom ceil((free height) / 1.5) above the visible bottom.
  const int free = visible.height() - picker.height();
  const int fromBottom = static_cast<int>(std::ceil(free / 1.5));
  return QPoint(x, visible.y() + free - fromBottom);
}

PSelectWindowWindowController* PSelectWindowWindowController::open(QWidget* settingsWindow,
                                                                   PSelectWindowViewControllerDelegate* opener,
                                                                   PSelectWindowWindowControllerDelegate* windowOpener,
                                                                   bool allowFullscreen) {
  auto* picker = new PSelectWindowWindowController;
  picker->delegate = windowOpener;
  picker->contentViewController()->delegate = opener;
  picker->contentViewController()->allowFullscreenFlag = allowFullscreen;
  picker->adjustSize();
  QRect visible;
  if (settingsWindow && settingsWindow->screen()) visible = settingsWindow->screen()->availableGeometry();
  if (visible.isEmpty() && QGuiApplication::primaryScreen())
    visible = QGuiApplication::primaryScreen()->availableGeometry();
  if (!visible.isEmpty()) picker->move(placement(visible, picker->size()));
  picker->show();
  picker->activateWindow();
  // The choose button has the keyboard: Space starts listening.
  picker->contentViewController()->selectWindowChooseButton->setFocus();
  if (auto* delegate = AppDelegate::shared()) delegate->shouldTerminate = false;
  if (settingsWindow) settingsWindow->hide();
  return picker;
}

void PSelectWindowWindowController::restoreSettingsWindow(PSelectWindowWindowController* picker,
                                                          QWidget* settingsWindow) {
  if (!picker || !picker->showPreferencesWindowFlag) return;
  if (settingsWindow) {
    settingsWindow->show();
    settingsWindow->raise();
    settingsWindow->activateWindow();
  }
  if (auto* delegate = AppDelegate::shared()) delegate->shouldTerminate = true;
}

}  // namespace preferences
