#include "ui/system_panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWindow>

#include "core/core_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/ui_texts.h"

namespace ui {

namespace {

// Some managers (IceWM) focus every window that maps and accepts input, whatever its user time: the
// window refuses the focus until the manager has shown it, and takes it like any other from then
// on, so a click or an activation reaches it. It is a notification: managers leave those out of
// their own window switchers (IceWM's Alt-Tab cycles through every utility window that takes the
// focus, whatever its skip states).
class AlertFocusRefusal : public QObject {
 public:
  explicit AlertFocusRefusal(QObject* parent = nullptr) : QObject(parent) {}
  void holdOff(QWidget& widget, QWindow& window) {
    widget_ = &widget;
    window.setFlag(Qt::WindowDoesNotAcceptFocus, true);
    widget.overrideWindowFlags(window.flags());
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed()) {
      window->removeEventFilter(this);
      window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
      if (widget_) widget_->overrideWindowFlags(window->flags());
      // The toolkit writes the window's type anew with its flags; ours goes first again.
      if (platform::backend().uiServices)
        platform::uiServices().markOwnPanelWindow(static_cast<std::uint32_t>(window->winId()), true);
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

// Brings the alert above every window and gives it the focus once the manager has shown it: asked
// for before, a manager that keeps the focus with the window that has it would leave the alert
// behind that window.
class AlertInFront : public QObject {
 public:
  void bringForward(QWidget& widget, QWindow& window) {
    widget_ = &widget;
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed()) {
      window->removeEventFilter(this);
      if (widget_) {
        widget_->raise();
        widget_->activateWindow();
      }
      platform::uiServices().acquireOwnWindowKeyAppearance(static_cast<std::uint32_t>(window->winId()));
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

// What a message closed without an answer gives where it has no escape button: as Cancel, never as
// one of its buttons.
constexpr int kAlertClosedReturn = 0;

// A message box that always closes on the window manager's close: Qt's keeps one with several
// buttons and no escape button open, which also stops the application from quitting.
class ClosableAlertBox : public QMessageBox {
 protected:
  void closeEvent(QCloseEvent* event) override {
    QMessageBox::closeEvent(event);
    if (event->isAccepted()) return;
    event->accept();
    reject();
  }
};

// The request's icon, texts and buttons (the first the default; none given: OK), the buttons in order.
std::vector<QPushButton*> fillAlertBox(QMessageBox& box, const platform::AlertRequest& request) {
  box.setIcon(request.style == platform::AlertStyle::Critical        ? QMessageBox::Critical
              : request.style == platform::AlertStyle::Informational ? QMessageBox::Information
                                                                     : QMessageBox::Warning);
  box.setText(QString::fromStdString(request.messageText));
  box.setInformativeText(QString::fromStdString(request.informativeText));
  std::vector<std::string> titles = request.buttons;
  if (titles.empty()) titles.push_back(core::localizedString(core::texts::kOK));
  std::vector<QPushButton*> buttons;
  for (const auto& title : titles)
    buttons.push_back(box.addButton(QString::fromStdString(title), QMessageBox::ActionRole));
  box.setDefaultButton(buttons.front());
  return buttons;
}

QStringList nameFilters(const std::vector<std::string>& extensions) {
  if (extensions.empty()) return {};
  QStringList patterns;
  for (const auto& e : extensions) patterns << QStringLiteral("*.") + QString::fromStdString(e);
  return {patterns.join(' ')};
}

class TrayStatusItem : public platform::StatusItem {
 public:
  TrayStatusItem() {
    QPixmap blank(16, 16);
    blank.fill(Qt::darkGray);
    icon_.setIcon(QIcon(blank));
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
      // A left click opens the menu as a right click does (the tray opens it on a right click). Qt
      // names a left press soon after the last one at the same place a double click, also when the
      // menu that first click opened has closed in between: that click opens it all the same.
      const bool left = reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
      QMenu* menu = icon_.contextMenu();
      if (left && menu && !menu->isVisible()) menu->popup(QCursor::pos());
      if (handler_) handler_(reason == QSystemTrayIcon::Context ? 1 : 0, 0);
    });
  }
  void setImage(const QImage& image) override {
    if (!image.isNull()) icon_.setIcon(QIcon(QPixmap::fromImage(image)));
  }
  void setTitle(const std::string&) override {}
  void setToolTip(const std::string& text) override { icon_.setToolTip(QString::fromStdString(text)); }
  void setVisible(bool visible) override { icon_.setVisible(visible); }
  bool isVisible() const override { return icon_.isVisible(); }
  // A tray on the display (its selection owned) or a status-notifier host on the session bus.
  bool hasPlace() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
  // The toolkit docks the icon in an X tray as a top-level widget of its own, the program's only
  // one of that class (each program has one icon). Without it the icon is drawn by a status-notifier
  // host on the session bus, which shows what it holds.
  bool isShown() const override {
    if (!hasPlace() || !icon_.isVisible()) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->inherits("QSystemTrayIconSys")) continue;
      return widget->testAttribute(Qt::WA_WState_Created) && platform::backend().uiServices &&
             platform::uiServices().ownWindowShown(static_cast<std::uint32_t>(widget->winId()));
    }
    return true;
  }
  platform::Rect frame() const override {
    const QRect g = icon_.geometry();
    return platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  }
  void setClickHandler(std::function<void(int, std::uint64_t)> handler) override { handler_ = std::move(handler); }
  void setMenu(QMenu* menu) override { icon_.setContextMenu(menu); }
  QMenu* menu() const override { return icon_.contextMenu(); }

 private:
  QSystemTrayIcon icon_;
  std::function<void(int, std::uint64_t)> handler_;
};

// A modeless message or notice closes unanswered when its caller closes it, and goes with the event
// loop when the program ends, still open or still waiting to show. The closer's call stays
// attached (it may be what is closing the box now): it finds the box gone once answered.
void closesUnanswered(QMessageBox& box, const platform::AlertRequest& request) {
  if (request.closer) {
    QPointer<QMessageBox> shown(&box);
    request.closer->attach([shown] {
      if (shown) shown->done(QDialog::Rejected);
    });
  }
  QMessageBox* owned = &box;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, owned, [owned] { delete owned; });
}

}  // namespace

platform::AlertResponse runAlert(const platform::AlertRequest& request) {
  // Closed unanswered (by its caller, or as the program ends): as the escape button, where it has one.
  const std::size_t buttonCount = request.buttons.empty() ? 1 : request.buttons.size();
  const int unanswered = request.escapeButton >= 0 && static_cast<std::size_t>(request.escapeButton) < buttonCount
                             ? platform::kAlertFirstButtonReturn + request.escapeButton
                             : kAlertClosedReturn;
  if (request.closer && request.closer->closed()) return platform::AlertResponse{unanswered, false};
  if (!request.takesFocus) {
    showUnaskedMessage(request);
    return platform::AlertResponse{unanswered, false};
  }
  ClosableAlertBox box;
  const std::vector<QPushButton*> buttons = fillAlertBox(box, request);
  if (request.escapeButton >= 0 && static_cast<std::size_t>(request.escapeButton) < buttons.size())
    box.setEscapeButton(buttons[static_cast<std::size_t>(request.escapeButton)]);
  QCheckBox* suppress = nullptr;
  if (request.showsSuppressionButton) {
    suppress = new QCheckBox(QString::fromStdString(
        request.suppressionTitle.empty() ? core::localizedString(texts::kDoNotShowAgain) : request.suppressionTitle));
    box.setCheckBox(suppress);
  }
  if (platform::backend().uiServices) {
    // Out of task bars and pagers as the program's other windows are; a toolkit dialog without a
    // parent would be listed as an application window.
    box.winId();
    prepareOwnPanelWindow(box, false);
  }
  AlertInFront inFront;
  if (request.opensInFront) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.winId();
    if (QWindow* window = box.windowHandle()) inFront.bringForward(box, *window);
  }
  // Closed by its caller: no button counts as clicked, whatever the toolkit took as the escape.
  bool closedByCaller = false;
  if (request.closer)
    request.closer->attach([&box, &closedByCaller] {
      closedByCaller = true;
      box.done(QDialog::Rejected);
    });
  box.exec();
  if (request.closer) request.closer->detach();
  platform::AlertResponse response;
  response.button = unanswered;
  for (std::size_t i = 0; i < buttons.size() && !closedByCaller; ++i)
    if (box.clickedButton() == buttons[i]) response.button = platform::kAlertFirstButtonReturn + static_cast<int>(i);
  response.suppressed = suppress && suppress->isChecked();
  return response;
}

void showUnaskedMessage(const platform::AlertRequest& request) {
  if (request.closer && request.closer->closed()) return;
  // Modeless, so that every other window of ours (an open list, the grid) keeps its mouse and
  // keys while it stands, and nothing waits for its answer. Made so before its window is:
  // QMessageBox makes itself application-modal, and turned modeless only once its window existed
  // and was marked, IceWM took it for a plain dialog (framed, focused as it mapped, in its own
  // Alt-Tab).
  auto* box = new ClosableAlertBox;
  box->setWindowModality(Qt::NonModal);
  const std::vector<QPushButton*> buttons = fillAlertBox(*box, request);
  if (request.escapeButton >= 0 && static_cast<std::size_t>(request.escapeButton) < buttons.size())
    box->setEscapeButton(buttons[static_cast<std::size_t>(request.escapeButton)]);
  // Shown beside the user's window without taking its keys.
  box->setAttribute(Qt::WA_ShowWithoutActivating, true);
  box->winId();
  if (QWindow* window = box->windowHandle()) {
    // Read when the window maps (a user time of 0 asks the manager not to focus it); the
    // attribute alone reaches only a window made after it.
    window->setProperty("_q_showWithoutActivating", true);
    (new AlertFocusRefusal(box))->holdOff(*box, *window);
  }
  if (platform::backend().uiServices) prepareOwnPanelWindow(*box, true);
  closesUnanswered(*box, request);
  if (!QGuiApplication::focusWindow()) {
    QObject::connect(box, &QDialog::finished, box, [box] { box->deleteLater(); });
    box->show();
    return;
  }
  // A manager gives a new window of the application that has the focus the focus too (openbox
  // does): while one of Zentile's own windows (an open window list) has it, the message waits,
  // and shows once the user's window has it back; closed meanwhile, it never shows.
  auto waiting = std::make_shared<QMetaObject::Connection>();
  *waiting = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, box, [box, waiting](QWindow* now) {
    if (now) return;
    QObject::disconnect(*waiting);
    box->show();
  });
  QObject::connect(box, &QDialog::finished, box, [box, waiting] {
    QObject::disconnect(*waiting);
    box->deleteLater();
  });
}

void showNotice(const platform::AlertRequest& request) {
  if (request.closer && request.closer->closed()) return;
  // Its own window beside the person's: modeless, so every other window of ours keeps its input,
  // and refusing the focus for good (no input hint): the manager's click-to-focus and a panel
  // handing the keyboard back both pass it over, and a click still answers it. Kept above the
  // normal windows, as a manager that leaves the focus where it is stacks a new window below the
  // focused one (openbox) and a settings window open then would hide it.
  auto* box = new ClosableAlertBox;
  fillAlertBox(*box, request);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_ShowWithoutActivating, true);
  box->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box->winId();
  // Read when the window maps: a user time of 0 asks the manager not to focus it either.
  if (QWindow* window = box->windowHandle()) window->setProperty("_q_showWithoutActivating", true);
  prepareOwnPanelWindow(*box, true);
  closesUnanswered(*box, request);
  QObject::connect(box, &QDialog::finished, box, [box] { box->deleteLater(); });
  box->show();
}

std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelRequest& request) {
  QFileDialog dialog(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.directory));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(request.canChooseDirectories && !request.canChooseFiles ? QFileDialog::Directory
                     : request.allowsMultipleSelection                       ? QFileDialog::ExistingFiles
                                                                             : QFileDialog::ExistingFile);
  dialog.setNameFilters(nameFilters(request.allowedExtensions));
  if (!request.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> out;
  for (const QString& f : dialog.selectedFiles()) out.push_back(f.toStdString());
  return out;
}

std::optional<std::string> runSavePanel(const platform::SavePanelRequest& request) {
  QFileDialog dialog(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.directory));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(nameFilters(request.allowedExtensions));
  dialog.selectFile(QString::fromStdString(request.fileName));
  if (!request.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::shared_ptr<platform::StatusItem> makeStatusItem() {
  // Made whether or not a tray runs now: the icon docks when a tray starts later.
  return std::make_shared<TrayStatusItem>();
}

}  // namespace ui
