// previous_window_appearance_pane.h: the appearance page of the previous-window switcher: the
// thumbnail's size, the application icon over it and its size, the window title under it, how many
// recent windows it steps through, the next windows' application icons beside its count strip, and
// the thumbnail's refresh. Its live preview is the switcher's panels drawn with Zentile's own views
// and sizing (the thumbnail panel, the count strip, the two icon panels) at the bottom of the
// settings window's display, with the settings window as the sample window (captured when the
// preview opens); it follows each change of the page's settings and closes when the page is left,
// the application resigns active or the settings window resigns key or changes full screen.
// Main thread.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/pane_base.h"

namespace ui {
class MyPanel;
class MyPanel2;
class PreviousWindowView;
class PreviousWindowCountView;
}  // namespace ui

namespace preferences {

class PPreviousWindowThumbnailAppearanceViewController : public PViewController {
  Q_OBJECT
 public:
  PPreviousWindowThumbnailAppearanceViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PPreviousWindowThumbnailAppearanceViewController() override;

  QPushButton* windowListPreviousWindowPreviewButton = nullptr;

  void showWindowListPreviousWindow();
  void closeWindowListPreviousWindow(bool release);
  void closeWindowListPreviousWindowPreview();
  // Re-lays the shown thumbnail panel from the kept facts (no new capture).
  void updateWindowListPreviousWindowParameters();

  // ---- the preview, for tests: its panels (null before the first opening) and frames.
  ui::MyPanel* thumbnailPanel() const { return thumbnail_.get(); }
  ui::MyPanel2* countPanel() const { return count_.get(); }
  ui::MyPanel2* iconPanel(int n) const { return n == 1 ? icon1_.get() : icon2_.get(); }
  ui::PreviousWindowView* thumbnailView() const { return view_; }
  ui::PreviousWindowCountView* countView() const { return countView_; }
  bool previewShown() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Metrics;
  Metrics metrics() const;
  void settingChanged(const std::string& key);
  void countChanged();
  void showIconsByCount();
  QImage iconOfSide(double side) const;
  // The test hook: a debug line with the preview's panels as laid out.
  void logPreview() const;

  std::unique_ptr<ui::MyPanel> thumbnail_;
  std::unique_ptr<ui::MyPanel2> count_, icon1_, icon2_;
  ui::PreviousWindowView* view_ = nullptr;
  ui::PreviousWindowCountView* countView_ = nullptr;
  QLabel *iconImage1_ = nullptr, *iconImage2_ = nullptr;
  platform::Rect screenRect_, visibleScreenRect_;
  double scale_ = 1;
  platform::Rect windowRect_;  // the sample window, top-left coordinates
  QImage windowImage_, appIcon_;
  QString windowTitle_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

}  // namespace preferences
