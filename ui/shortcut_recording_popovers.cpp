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

QRect popoverFrameClearOf(const QRect& anchor, const QSize& size, PopoverSide side, const QRect& area,
                          const std::vector<QRect>& clearOf) {
  const int w = size.width(), h = size.height();
  const auto onArea = [&](QPoint p) {
    if (area.isEmpty()) return QRect(p, size);
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - w + 1)));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - h + 1)));
    return QRect(p, size);
  };
  std::vector<QRect> obstacles = clearOf;
  obstacles.push_back(anchor);
  const auto clear = [&](const QRect& r) {
    return std::none_of(obstacles.begin(), obstacles.end(), [&](const QRect& o) { return o.intersects(r); });
  };
  const int centredX = anchor.center().x() - w / 2;
  if (side == PopoverSide::Right) {
    // At the anchor's right, centred on it, else moved down or up past an obstacle while it still
    // stands level with some of the anchor.
    const QRect right = onArea(QPoint(anchor.right() + 1, anchor.center().y() - h / 2));
    if (clear(right) || clearOf.empty()) return right;
    for (const QRect& o : clearOf)
      for (int y : {o.bottom() + 1, o.top() - h})
        if (const QRect r = onArea(QPoint(anchor.right() + 1, y));
            r.top() <= anchor.bottom() && r.bottom() >= anchor.top() && clear(r))
          return r;
  }
  // The rows tried: touching the anchor on the side asked for, then on the other, then past each
  // obstacle; in each, centred on the anchor first, then just past each obstacle's left or right.
  const int above = anchor.top() - h, below = anchor.bottom() + 1;
  std::vector<int> rows = side == PopoverSide::Below ? std::vector<int>{below, above} : std::vector<int>{above, below};
  for (const QRect& o : clearOf) rows.insert(rows.end(), {o.bottom() + 1, o.top() - h});
  std::vector<int> columns{centredX};
  for (const QRect& o : obstacles) columns.insert(columns.end(), {o.left() - w, o.right() + 1});
  // Still under or over the anchor: a note slid off it would read as another control's.
  const auto besideAnchor = [&](const QRect& r) { return r.left() <= anchor.right() && r.right() >= anchor.left(); };
  for (int y : rows)
    for (int x : columns)
      if (const QRect r = onArea(QPoint(x, y)); besideAnchor(r) && clear(r)) return r;
  return onArea(QPoint(centredX, side == PopoverSide::Below ? below : above));
}

void AnchoredPopover::showRelativeTo(const QRect& anchor, PopoverSide side, const std::vector<QRect>& clearOf) {
  adjustSize();
  const QSize s = sizeHint().expandedTo(minimumSizeHint());
  const QScreen* screen = QGuiApplication::screenAt(anchor.center());
  setWindowOpacity(1.0);
  setGeometry(popoverFrameClearOf(anchor, s, side, screen ? screen->availableGeometry() : QRect(), clearOf));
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
