// key_panel.h: MyPanel4, a borderless panel that can always become key and may also appear in the
// Dashboard space, and the factory of Model's invisible 1 by 1 point key panel built from it. The
// application hands makeOrvanKeyPanel to Model at creation; features move that panel to where a
// context menu pops up and make it key so the menu can track while another application is active.
#pragma once

#include <cstdint>
#include <memory>

#include <QWidget>

#include "core/model/own_window.h"
#include "platform/geometry.h"

namespace ui {

class MyPanel4 : public QWidget {
  Q_OBJECT

 public:
  // A panel with the given content rectangle (screen coordinates).
  explicit MyPanel4(const platform::Rect& contentRect, QWidget* parent = nullptr);

  // A panel that can always become key, also while another application is active.
  bool canBecomeKeyWindow() const { return true; }
  // Allowed in the Dashboard space, whatever its collection behaviour says.
  bool allowedInDashboardSpace(std::uint64_t collectionBehavior) const {
    (void)collectionBehavior;
    return true;
  }
  // Set and read by the panel's users around key changes.
  bool didBecomeKeyFlag() const { return didBecomeKeyFlag_; }
  void setDidBecomeKeyFlag(bool flag) { didBecomeKeyFlag_ = flag; }

  // Window properties the platform keeps per window.
  int level() const { return level_; }
  void setLevel(int level) { level_ = level; }
  std::uint64_t collectionBehavior() const { return collectionBehavior_; }
  void setCollectionBehavior(std::uint64_t behavior) { collectionBehavior_ = behavior; }
  bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
  void setIgnoresMouseEvents(bool ignores);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);

  // Frame in screen coordinates (origin bottom left, y up).
  platform::Rect screenFrame() const;
  void setScreenFrameOrigin(platform::Point origin);

 private:
  bool didBecomeKeyFlag_ = false;
  int level_ = 0;
  std::uint64_t collectionBehavior_ = 0;
  bool ignoresMouseEvents_ = false;
  double alpha_ = 1;
};

// The collection behaviour bits the key panel uses: joins all spaces (1), transient (8), ignores
// window cycling (64).
inline constexpr std::uint64_t kKeyPanelCollectionBehavior = 1 | 8 | 64;
// The main-menu window level.
inline constexpr int kKeyPanelLevel = 24;

// Model's key panel: a MyPanel4 at the content rectangle, without shadow, at the main-menu level,
// not movable, transparent (alpha 0), ignoring the mouse, on all spaces.
std::unique_ptr<core::KeyPanel> makeOrvanKeyPanel(const platform::Rect& contentRect);

}  // namespace ui
