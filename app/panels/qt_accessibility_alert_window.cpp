#include "app/panels/qt_accessibility_alert_window.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "core/localization.h"

namespace app {

namespace {
QString text(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
}  // namespace

QtAccessibilityAlertWindow::QtAccessibilityAlertWindow() : dialog_(std::make_unique<QDialog>()) {
  dialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(dialog_.get());
  auto* message = new QLabel(text(texts::kAccessibilityMessage));
  QFont bold = message->font();
  bold.setBold(true);
  message->setFont(bold);
  informative_ = new QLabel(text(texts::kAccessibilityInformative));
  informative_->setWordWrap(true);
  layout->addWidget(message);
  layout->addWidget(informative_);
  auto* buttons = new QHBoxLayout;
  open_ = new QPushButton(text(texts::kOpenSystemPreferences));
  auto* quit = new QPushButton(text(texts::kQuit));
  auto* cont = new QPushButton(text(texts::kContinue));
  buttons->addWidget(quit);
  buttons->addStretch();
  buttons->addWidget(cont);
  buttons->addWidget(open_);
  layout->addLayout(buttons);
  QObject::connect(open_, &QPushButton::clicked, [this] {
    if (onOpen) onOpen();
  });
  QObject::connect(quit, &QPushButton::clicked, [this] {
    if (onQuit) onQuit();
  });
  QObject::connect(cont, &QPushButton::clicked, [this] {
    if (onContinue) onContinue();
  });
  dialog_->setFixedWidth(460);
  dialog_->adjustSize();
}

QtAccessibilityAlertWindow::~QtAccessibilityAlertWindow() = default;

void QtAccessibilityAlertWindow::setInformativeText(const std::string& t) {
  informative_->setText(QString::fromStdString(t));
  dialog_->adjustSize();
}

void QtAccessibilityAlertWindow::setOpenButtonTitle(const std::string& title) {
  open_->setText(QString::fromStdString(title));
}

platform::Size QtAccessibilityAlertWindow::size() const {
  return platform::Size{double(dialog_->width()), double(dialog_->height())};
}

void QtAccessibilityAlertWindow::setFrameOrigin(platform::Point origin) {
  // Screen coordinates count up from the primary display's bottom; Qt counts down from its top.
  const QScreen* primary = QGuiApplication::primaryScreen();
  const double height = primary ? primary->geometry().height() : 0;
  dialog_->move(int(origin.x), int(height - origin.y - dialog_->height()));
}

void QtAccessibilityAlertWindow::makeKeyAndOrderFront() {
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void QtAccessibilityAlertWindow::close() { dialog_->hide(); }
bool QtAccessibilityAlertWindow::isVisible() const { return dialog_->isVisible(); }

}  // namespace app
