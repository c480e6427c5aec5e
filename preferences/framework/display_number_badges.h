// display_number_badges.h: the large numbers a page shows on every display while its display-order
// pop-up ("TagMultiDisplayOrder") is open: each display's position in the order of the item under
// the pointer, so the user sees what each choice would do. The pop-up (DisplayOrderPopUpButton)
// builds the badges as its list opens, numbers them as items are highlighted and closes them with
// the list; the page closes them too when it leaves the screen or the window loses the focus.
// The placement and the numbering are pure functions beside the widgets. Main thread.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace preferences {

// Where each display's badge of `badge` size goes, in the displays' order: centred on the display,
// its left edge rounded down and its bottom edge up (as laid out with y upwards), moved just left
// of `menu` when it would lie under the open list and the list's centre is right of the badge's
// centre, else just right of it. Screen coordinates, y down.
std::vector<QRect> displayBadgeFrames(const std::vector<QRect>& displays, QSize badge, const QRect& menu);

// Where the open list lies, for moving badges out of its way: the pop-up's own columns, widened
// leftwards to the list's width when the list is wider (its right edge kept), over the whole height
// of the visible frame of the pop-up's screen when it has one.
QRect displayBadgeMenuArea(const QRect& popUp, int listWidth, const std::optional<QRect>& screenVisibleFrame);

// Each display's number (1 = first) under the order `code`: 1-8 sort by the displays' left and top
// edges as seen with y upwards from the primary's bottom left (rounded to multiples of 10),
// anything else keeps the system's order. Displays in the system's order, screen coordinates with y
// down; `primary` the primary display's frame.
std::vector<int> displayBadgeNumbers(const std::vector<QRect>& displays, std::int64_t code, const QRect& primary);

// The number's colours and the badge's opacity under the appearance: dark draws a dark grey number
// outlined light grey (white with high contrast), light a white number outlined black; high
// contrast makes the badge opaque, otherwise it is 0.7 opaque.
struct DisplayBadgeLook {
  QColor fill, stroke;
  double alpha = 0.7;
};
DisplayBadgeLook displayBadgeLook(bool dark, bool highContrast);

// A badge: its number filled and outlined, centred, on nothing (the window is shaped to the glyphs).
class DisplayNumberLabel : public QLabel {
 public:
  DisplayNumberLabel(const QFont& font, const DisplayBadgeLook& look);
  void setNumber(const QString& text);
  const DisplayBadgeLook& look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPainterPath glyphs() const;
  void reshape();
  DisplayBadgeLook look_;
};

class DisplayNumberBadges {
 public:
  DisplayNumberBadges() = default;
  ~DisplayNumberBadges();
  DisplayNumberBadges(const DisplayNumberBadges&) = delete;
  DisplayNumberBadges& operator=(const DisplayNumberBadges&) = delete;

  // Builds hidden badges for the current screens beside `menu` (screen coordinates), looking as
  // the system's appearance asks; none with fewer than two screens.
  void open(const QRect& menu);
  // The same for given displays (the system's order, the first the primary) and appearance.
  void open(const QRect& menu, const std::vector<QRect>& displays, bool dark, bool highContrast);
  // Numbers the badges for `code` and shows them; nothing when none are open.
  void number(std::int64_t code);
  // Closes every badge; nothing when none are open.
  void close();

  bool isOpen() const { return !badges_.empty(); }
  // The badges' texts and frames, in the screens' order, for tests.
  std::vector<QString> shownNumbers() const;
  std::vector<QRect> frames() const;
  std::vector<DisplayNumberLabel*> labels() const;

  // The badge's font: the system's fixed-pitch font, 288 pixels, regular weight; and the size of
  // two digits in it, which every badge takes.
  static QFont badgeFont();
  static QSize badgeSize(const QFont& font);

 private:
  std::vector<QRect> displays_;
  QRect primary_;
  std::vector<QPointer<DisplayNumberLabel>> badges_;
};

// The display-order pop-up: items carry the order codes 0-8 (Qt::UserRole); bound to
// "TagMultiDisplayOrder". While its list is open the badges number the displays for the item under
// the pointer, or the chosen item when none is (the list opens with it under the pointer, and the
// pointer may leave the list).
class DisplayOrderPopUpButton : public QComboBox {
  Q_OBJECT

 public:
  explicit DisplayOrderPopUpButton(QWidget* parent = nullptr);
  ~DisplayOrderPopUpButton() override;
  DisplayNumberBadges& badges() { return badges_; }
  void closeDisplayNumber() { badges_.close(); }

  void showPopup() override;
  void hidePopup() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DisplayNumberBadges badges_;
  QPointer<QWidget> watchedList_;
};

}  // namespace preferences
