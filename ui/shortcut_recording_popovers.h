// shortcut_recording_popovers.h: the two small popovers shown beside a keyboard-shortcut recorder
// while it records: the shortcut tooltip (allowed modifiers, forbidden keys, keys usable without
// modifiers, and a button back to the default shortcut) and the is-recording popover (the
// combination is already used, with a button that releases it and an OK button). They never take
// the keyboard focus from the recorder. The settings object's recording feedback drives them
// through an adapter of the application; the buttons report through the callbacks. Main thread.
#pragma once

#include <functional>
#include <vector>

#include <QFrame>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

namespace ui {

// Which side of the anchor a popover opens on, with the platform's edge numbers: 1 below (least
// y of a view counting upwards), 2 to the right, 3 above.
enum class PopoverSide { Below = 1, Right = 2, Above = 3 };

// Where a popover of `size` goes beside `anchor` (global coordinates, y down) on `side`, kept on
// `area` (unless empty) and clear of the anchor and of every rectangle of `clearOf` (another
// popover, the page's title): first touching the anchor on `side`, then on the opposite side, each
// centred on it or moved just past an obstacle's edge, so long as it still stands over or under the
// anchor; then above or below an obstacle. Where no place is clear, the place on `side`. Example: a
// 300 x 60 note above a recorder at (100, 80, 150, 24) under a title at (0, 20, 800, 30), with the
// tooltip at (251, 40, 200, 104), on a 1920 x 1080 area: neither above (the title) nor below (the
// tooltip, also at x 0), so under the tooltip, centred: (24, 144).
QRect popoverFrameClearOf(const QRect& anchor, const QSize& size, PopoverSide side, const QRect& area,
                          const std::vector<QRect>& clearOf);

// A frameless panel that shows beside a rectangle given in global coordinates (top left, y down).
class AnchoredPopover : public QFrame {
  Q_OBJECT
 public:
  explicit AnchoredPopover(QWidget* parent = nullptr);
  void setAnimates(bool animates) { animates_ = animates; }
  bool animates() const { return animates_; }
  // Shows next to `anchor` (global coordinates) on `side`, kept on the anchor's screen and clear of
  // the rectangles of `clearOf` where it can be (popoverFrameClearOf).
  void showRelativeTo(const QRect& anchor, PopoverSide side, const std::vector<QRect>& clearOf = {});
  // A regular close request fades out when animating; closing at once hides now.
  void closePopover(bool immediately);

 private:
  bool animates_ = false;
};

struct ModifierRun {
  QString text;
  bool glyph = true;  // a glyph in the label colour, else a name in the secondary colour
};

class ShortcutTooltipPopover : public AnchoredPopover {
  Q_OBJECT
 public:
  explicit ShortcutTooltipPopover(QWidget* parent = nullptr);
  void setTexts(const std::vector<ModifierRun>& modifiers, const QString& forbiddenKeys, const QString& withoutKeys);
  void setDefaultButton(const QString& title, bool enabled);
  QString modifierText() const;  // the rich text shown
  QPushButton* defaultButton() const { return defaultButton_; }
  std::function<void()> onDefault;

 private:
  QLabel *modifiers_, *forbidden_, *without_;
  QPushButton* defaultButton_;
};

class ShortcutIsRecordingPopover : public AnchoredPopover {
  Q_OBJECT
 public:
  explicit ShortcutIsRecordingPopover(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const;
  QPushButton* unregisterButton() const { return unregister_; }
  QPushButton* okButton() const { return ok_; }
  std::function<void()> onUnregister;
  std::function<void()> onOK;

 private:
  QLabel* text_;
  QPushButton *unregister_, *ok_;
};

}  // namespace ui
