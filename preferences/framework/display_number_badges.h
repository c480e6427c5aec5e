// display_number_badges.h: the large numbers a page shows on every display while its display-order
// pop-up ("TagMultiDisplayOrder") is open: each display's position in the order of the item under
// the pointer, so the user sees what each choice would do. The pop-up (DisplayOrderPopUpButton)
// builds the badges as its list opens, numbers them as items are highlighted and closes them with
// the list; the page closes them too when it leaves the screen or the window loses the focus.
// The placement and the numbering are pure functions beside the widgets. Main thread.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

namespace preferences {

// Where each display's badge of `badge` size goes, in the displays' order: centred on the display
// (x rounded down, y up, as the badges are laid out), moved just left of `menu` when it would lie
// under the open list and the list's centre is right of the badge's centre, else just right of it.
// Screen coordinates, y down.
std::vector<QRect> displayBadgeFrames(const std::vector<QRect>& displays, QSize badge, const QRect& menu);

// Each display's number (1 = first) under the order `code`: 1-8 sort by the displays' left and top
// edges (rounded to multiples of 10), anything else keeps the system's order. Displays in the
// system's order, screen coordinates with y down.
std::vector<int> displayBadgeNumbers(const std::vector<QRect>& displays, std::int64_t code);

class DisplayNumberBadges {
 public:
  DisplayNumberBadges() = default;
  ~DisplayNumberBadges();
  DisplayNumberBadges(const DisplayNumberBadges&) = delete;
  DisplayNumberBadges& operator=(const DisplayNumberBadges&) = delete;

  // Builds hidden badges for the current screens beside `menu` (screen coordinates); none with
  // fewer than two screens.
  void open(const QRect& menu);
  // Numbers the badges for `code` and shows them; nothing when none are open.
  void number(std::int64_t code);
  // Closes every badge; nothing when none are open.
  void close();

  bool isOpen() const { return !badges_.empty(); }
  // The badges' texts and frames, in the screens' order, for tests.
  std::vector<QString> shownNumbers() const;
  std::vector<QRect> frames() const;

 private:
  std::vector<QRect> displays_;
  std::vector<QPointer<QLabel>> badges_;
};

// The display-order pop-up: items carry the order codes 0-8 (Qt::UserRole); bound to
// "TagMultiDisplayOrder". While its list is open the badges number the displays for the item under
// the pointer, or the chosen item when none is.
class DisplayOrderPopUpButton : public QComboBox {
  Q_OBJECT

 public:
  explicit DisplayOrderPopUpButton(QWidget* parent = nullptr);
  ~DisplayOrderPopUpButton() override;
  DisplayNumberBadges& badges() { return badges_; }
  void closeDisplayNumber() { badges_.close(); }

  void showPopup() override;
  void hidePopup() override;

 private:
  DisplayNumberBadges badges_;
};

}  // namespace preferences
