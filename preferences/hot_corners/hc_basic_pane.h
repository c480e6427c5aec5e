// hc_basic_pane.h: the first page of the Hot Corner section. Its corner diagram is a picture of the
// display the settings window is on, with a glyph in each corner for what that corner does (a corner
// mark when unassigned, a space badge for switching spaces, a window for the window list, a
// two-item strip for the thumbnail strip, laid out as the strip's settings say) and each corner's
// action pop-up in that corner; choosing an item stores the corner's value (the action, or the
// action with the modifier keys it needs). An options button beside each pop-up opens the chosen
// action's page. Where there is a Dock, each choice is weighed against the Dock's own action on the
// same corner: the user keeps both (optionally leaving the moments of the Dock's modifier keys to
// it, the corner's disabling keys), cancels the choice, or removes the Dock's action. X11 has no
// Dock: there the page stores the choice and asks nothing.
#pragma once

#include <QComboBox>
#include <QImage>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/settings_store/settings_store.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

// The corner diagram. Corners in the key order: 0 top-left, 1 bottom-left, 2 bottom-right, 3
// top-right.
class PHotCornerView : public QWidget {
  Q_OBJECT

 public:
  explicit PHotCornerView(QWidget* parent = nullptr);
  ~PHotCornerView() override;
  // What corner `corner` draws: 0 unassigned, 1 switch space, 2 window list, 3 the strip.
  int cornerType(int corner) const { return types_[static_cast<std::size_t>(corner)]; }
  bool verticalStrip() const { return layout_ == 2; }
  bool orderInverted() const { return invert_; }
  // The strip glyph's item frames of a corner (selected, other) in the picture's coordinates.
  std::pair<QRectF, QRectF> stripItemRects(int corner) const;
  // Reloads the display's picture (a click on the picture does too).
  void reloadDesktopImage();
  // Where each corner's pop-up goes.
  std::array<QComboBox*, 4> popUps{};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRectF cornerArea(int corner) const;
  QRectF stripRect(int corner) const;
  std::array<int, 4> types_{};
  std::int64_t layout_ = 1;
  bool invert_ = false;
  QImage picture_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCBasicViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCBasicViewController(QString title, QWidget* parent = nullptr);
  ~PHCBasicViewController() override;

  // The pop-ups' action: the disabling keys of the corner after a choice.
  void changeHotCornerPopUpButton(int corner);
  // Appends the disabling keys' glyphs to the selected item of a corner without required keys.
  void updateHotCornerPopUpButtonMenuItem(int corner);

  PHotCornerView* preferencesHotCornerView = nullptr;
  std::array<QComboBox*, 4> popUpButtons{};
  std::array<POpenSettingButton*, 4> openSettingButtons{};

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Each corner's value before the change being handled (0 when the page was made).
  std::array<std::int64_t, 4> beforeTags_{};
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
