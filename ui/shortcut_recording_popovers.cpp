#include "ui/shortcut_recording_popovers.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/core_texts.h"
#include "core/localization.h"
#include "ui/ui_texts.h"

namespace ui {

namespace {

QString localized(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

}  // namespace

AnchoredPopover::AnchoredPopover(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  // The recorder keeps the keyboard: showing a popover must not end its recording.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::StyledPanel);
}

void AnchoredPopover::showRelativeTo(const QRect& anchor, PopoverSide side) {
  adjustSize();
  const QSize s = sizeHint().expandedTo(minimumSizeHint());
  QPoint p;
  switch (side) {
    case PopoverSide::Right: p = QPoint(anchor.right() + 1, anchor.center().y() - s.height() / 2); break;
    case PopoverSide::Above: p = QPoint(anchor.center().x() - s.width() / 2, anchor.top() - s.height()); break;
    case PopoverSide::Below: p = QPoint(anchor.center().x() - s.width() / 2, anchor.bottom() + 1); break;
  }
  if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
    const QRect area = screen->availableGeometry();
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - s.width() + 1)));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - s.height() + 1)));
  }
  setWindowOpacity(1.0);
  setGeometry(QRect(p, s));
  show();
}

void AnchoredPopover::closePopover(bool) {
  // Both close at once: there is no fade in this window system's tool tips.
  hide();
}

ShortcutTooltipPopover::ShortcutTooltipPopover(QWidget* parent) : AnchoredPopover(parent) {
  auto* layout = new QVBoxLayout(this);
  const auto row = [&](const core::TextKey& captionKey, QLabel*& value) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(localized(captionKey)));
    value = new QLabel;
    value->setTextFormat(Qt::RichText);
    line->addWidget(value, 1);
    layout->addLayout(line);
  };
  row(texts::kModifierKeys, modifiers_);
  row(texts::kForbiddenKeys, forbidden_);
  row(texts::kWithoutModifierKeys, without_);
  forbidden_->setTextFormat(Qt::PlainText);
  without_->setTextFormat(Qt::PlainText);
  defaultButton_ = new QPushButton;
  defaultButton_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(defaultButton_, 0, Qt::AlignRight);
  connect(defaultButton_, &QPushButton::clicked, this, [this] {
    if (onDefault) onDefault();
  });
}

void ShortcutTooltipPopover::setTexts(const std::vector<ModifierRun>& modifiers, const QString& forbiddenKeys,
                                      const QString& withoutKeys) {
  const QString label = palette().color(QPalette::WindowText).name();
  const QString secondary = palette().color(QPalette::PlaceholderText).name();
  // Only the colour tells the keys from their names: the line keeps the popover's one font size.
  QString rich;
  for (const ModifierRun& r : modifiers)
    rich +=
        QStringLiteral("<span style=\"color:%1\">%2</span>").arg(r.glyph ? label : secondary, r.text.toHtmlEscaped());
  modifiers_->setText(rich);
  forbidden_->setText(forbiddenKeys);
  without_->setText(withoutKeys);
}

void ShortcutTooltipPopover::setDefaultButton(const QString& title, bool enabled) {
  defaultButton_->setText(title);
  defaultButton_->setEnabled(enabled);
}

QString ShortcutTooltipPopover::modifierText() const { return modifiers_->text(); }

ShortcutIsRecordingPopover::ShortcutIsRecordingPopover(QWidget* parent) : AnchoredPopover(parent) {
  setAnimates(true);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel;
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  layout->addWidget(text_);
  auto* buttons = new QHBoxLayout;
  unregister_ = new QPushButton(localized(texts::kUnregisterAbove));
  ok_ = new QPushButton(localized(core::texts::kOK));
  for (QPushButton* b : {unregister_, ok_}) b->setFocusPolicy(Qt::NoFocus);
  buttons->addStretch(1);
  buttons->addWidget(unregister_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  connect(unregister_, &QPushButton::clicked, this, [this] {
    if (onUnregister) onUnregister();
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (onOK) onOK();
  });
}

void ShortcutIsRecordingPopover::setText(const QString& t) { text_->setText(t); }
QString ShortcutIsRecordingPopover::text() const { return text_->text(); }

}  // namespace ui
