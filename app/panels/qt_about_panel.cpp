// qt_about_panel.cpp: see qt_about_panel.h.
#include "app/panels/qt_about_panel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <utility>

#include "app/app_texts.h"
#include "app/status_menu/status_menu.h"
#include "core/localized_format.h"
#include "ui/window_frame.h"

namespace app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int kCreditsWidth = 360;

// Hands the panel the events of its dialog its window delegate hears of.
class QtAboutPanelEventFilter : public QObject {
 public:
  explicit QtAboutPanelEventFilter(std::function<void(QEvent::Type)> onEvent) : onEvent_(std::move(onEvent)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate || type == QEvent::Close || type == QEvent::WindowStateChange) onEvent_(type);
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QEvent::Type)> onEvent_;
};

void callIfSet(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

QtAboutPanel::QtAboutPanel() = default;
QtAboutPanel::~QtAboutPanel() = default;

void QtAboutPanel::make() {
  dialog_ = std::make_unique<QDialog>();
  dialog_->setWindowTitle(qs(core::localizedString(texts::kMenuAbout)));
  auto* layout = new QVBoxLayout(dialog_.get());
  layout->setSpacing(6);
  auto* icon = new QLabel;
  QImage image = ui::statusItemTemplateImage("ZentileIconTemplate")
                     .scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  image.setDevicePixelRatio(2.0);
  icon->setPixmap(QPixmap::fromImage(image));
  icon->setAlignment(Qt::AlignCenter);
  name_ = new QLabel;
  QFont bold = name_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  name_->setFont(bold);
  name_->setAlignment(Qt::AlignCenter);
  version_ = new QLabel;
  version_->setAlignment(Qt::AlignCenter);
  credits_ = new QTextBrowser;
  credits_->setOpenExternalLinks(true);
  credits_->setFrameShape(QFrame::NoFrame);
  credits_->setFixedWidth(kCreditsWidth);
  credits_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  credits_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // On the dialog's own background, as part of the panel rather than a text field.
  QPalette palette = credits_->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  credits_->setPalette(palette);
  rights_ = new QLabel;
  rights_->setAlignment(Qt::AlignCenter);
  QFont small = rights_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  rights_->setFont(small);
  auto* buttons = new QDialogButtonBox;
  QPushButton* close = buttons->addButton(qs(core::localizedString(texts::kAboutClose)), QDialogButtonBox::AcceptRole);
  // Closed, not just hidden, so the window delegate hears of it as of a close from the title bar.
  QObject::connect(close, &QPushButton::clicked, dialog_.get(), &QDialog::close);
  for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(name_), static_cast<QWidget*>(version_),
                     static_cast<QWidget*>(credits_), static_cast<QWidget*>(rights_)})
    layout->addWidget(w);
  layout->addWidget(buttons);
  auto* filter = new QtAboutPanelEventFilter([this](QEvent::Type type) {
    if (type == QEvent::WindowActivate) {
      // A delegate the wait installs has been told of this becoming key by it.
      const bool hadDelegate = hasWindowDelegate();
      callIfSet(std::exchange(whenKey_, {}));
      if (hadDelegate) callIfSet(delegate_.didBecomeKey);
    } else if (type == QEvent::Close) {
      whenKey_ = {};
      if (dialog_->isVisible()) callIfSet(delegate_.willClose);
    } else if (const bool minimized = dialog_->isMinimized(); minimized != minimized_) {
      minimized_ = minimized;
      callIfSet(minimized ? delegate_.didMiniaturize : delegate_.didDeminiaturize);
    }
  });
  filter->setParent(dialog_.get());
  dialog_->installEventFilter(filter);
}

void QtAboutPanel::showAboutPanel(const AboutPanelContents& contents) {
  if (!dialog_) make();
  name_->setText(qs(contents.name));
  version_->setText(qs(core::localizedFormat(texts::kAboutVersionFormat, {contents.version})));
  credits_->setHtml(qs(aboutPanelCreditsHtml(contents)));
  // As tall as its text, so nothing needs scrolling.
  credits_->document()->setTextWidth(kCreditsWidth);
  credits_->setFixedHeight(static_cast<int>(credits_->document()->size().height()) + 4);
  rights_->setText(qs(contents.rights));
  dialog_->adjustSize();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void QtAboutPanel::whenKey(std::function<void()> run) {
  whenKey_ = {};
  if (!dialog_ || !run) return;
  if (isKeyWindow()) run();
  else if (dialog_->isVisible()) whenKey_ = std::move(run);
}

std::uint32_t QtAboutPanel::windowNumber() const {
  return dialog_ && dialog_->testAttribute(Qt::WA_WState_Created) ? static_cast<std::uint32_t>(dialog_->winId()) : 0;
}
bool QtAboutPanel::isVisible() const { return dialog_ && dialog_->isVisible(); }
bool QtAboutPanel::isKeyWindow() const { return dialog_ && dialog_->isActiveWindow(); }
platform::Rect QtAboutPanel::frame() const {
  if (!dialog_) return {};
  const QRect g = ui::frameGeometryNow(*dialog_);
  return platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}
void QtAboutPanel::close() {
  if (dialog_) dialog_->close();
}
void QtAboutPanel::makeKeyWindow() {
  if (!dialog_ || !dialog_->isVisible()) return;
  dialog_->raise();
  dialog_->activateWindow();
}
bool QtAboutPanel::isMiniaturized() const { return dialog_ && dialog_->isMinimized(); }
void QtAboutPanel::miniaturize() {
  if (dialog_ && dialog_->isVisible()) dialog_->showMinimized();
}
void QtAboutPanel::deminiaturize() {
  if (!dialog_ || !dialog_->isMinimized()) return;
  dialog_->showNormal();
  dialog_->raise();
}
std::string QtAboutPanel::title() const { return dialog_ ? dialog_->windowTitle().toStdString() : std::string(); }
core::OwnWindowListTraits QtAboutPanel::windowListTraits() const {
  // A titled panel with the manager's minimise button: the window list minimises it like any other.
  core::OwnWindowListTraits t;
  t.title = title();
  t.minimized = isMiniaturized();
  t.miniaturizable = true;
  return t;
}

}  // namespace app
