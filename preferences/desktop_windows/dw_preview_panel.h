// dw_preview_panel.h: the live preview of the desktop windows overlay on the settings window's
// display, drawn with the overlay's own views (its panel view, grid and cells, and its dim or blur
// background; features/desktop_windows, a library both programs link) and laid out by
// dw_preview_layout.h: one row of thumbnails of the settings window, every other one shown as
// minimised, hidden and on another display so that every badge shows, the first selected. The
// settings it follows are mirrored from Zentile's store; a change lays the shown preview out again
// at once, and a closed one at its next opening. The panel takes no input. Main thread.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/desktop_windows/desktop_windows_records.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/desktop_windows/dw_preview_layout.h"
#include "preferences/framework/live_preview_host.h"

namespace desktop_windows {
class DWBackgroundView;
class DWCollectionView;
class DWPanelView;
}  // namespace desktop_windows
namespace ui {
class Panel;
}

namespace preferences {

// The page's side of the preview: `show` opens (or re-opens) it for `settingsWindow` and says
// whether it did; `close` hides it, and with `release` drops its panels too.
class DWPreviewHost {
 public:
  virtual ~DWPreviewHost() = default;
  virtual bool show(QWidget* settingsWindow) = 0;
  virtual void close(bool release) = 0;
  virtual bool isVisible() const = 0;
  virtual double aspectRatio() const = 0;
  // Set by the page: told when the preview closed by any means, and after every layout pass with
  // the aspect ratio it used.
  std::function<void()> onClosed;
  std::function<void(double aspectRatio)> onLayout;
};

// The preview's content: the overlay's panel view with its scroll view and grid.
class PDWCycleWindowsPanelViewController : public QWidget {
  Q_OBJECT

 public:
  explicit PDWCycleWindowsPanelViewController(QWidget* parent = nullptr);
  ~PDWCycleWindowsPanelViewController() override;

  desktop_windows::DWPanelView* hotKeyCycleWindowsPanelView() const { return panelView_; }
  desktop_windows::DWCollectionView* hotKeyCycleWindowsCollectionView() const { return collection_; }
  // The sample items of the last layout.
  const std::vector<desktop_windows::DesktopWindowItem>& items() const { return items_; }

  // Fills the grid for `geometry` with `count` samples of `image` (the settings window, `windowRect`
  // its frame, top-left) titled `title`, `icon` the application's icon at the icon size.
  void fill(const DWPreviewGeometry& geometry, std::int32_t screenID, double scaleFactor, const QImage& image,
            const platform::Rect& windowRect, const QString& title, const QImage& icon);
  // Empties the grid (the preview closed).
  void empty();

 private:
  desktop_windows::DWPanelView* panelView_ = nullptr;
  desktop_windows::DWCollectionView* collection_ = nullptr;
  std::vector<desktop_windows::DesktopWindowItem> items_;
};

// The preview and its host on the screen: the content in a live-preview panel, and the background
// panel while dimming or blurring is on.
class DWPreview : public QObject, public DWPreviewHost {
  Q_OBJECT

 public:
  explicit DWPreview(platform::SettingsStore& store, QObject* parent = nullptr);
  ~DWPreview() override;

  bool show(QWidget* settingsWindow) override;
  void close(bool release) override;
  bool isVisible() const override;
  double aspectRatio() const override { return geometry_.aspectRatio; }

  // One layout pass from the mirrored settings (nothing without a sample: before the first opening
  // and after a close).
  void updateHotKeyCycleWindowsParameters();
  const DWPreviewGeometry& geometry() const { return geometry_; }
  int layoutPasses() const { return layoutPasses_; }
  PDWCycleWindowsPanelViewController* view() const { return view_; }
  ui::Panel* backgroundPanel() const { return background_.get(); }
  bool hasPanel() const { return host_ != nullptr; }

  // The settings the preview follows, as last delivered; an equal value does nothing, another lays
  // the shown preview out again.
  static const std::vector<std::string>& mirroredKeys();
  DWPreviewSettings settings() const;
  void setMirror(const std::string& key, const platform::PlistValue& value);

 private:
  void makePanel(QWidget* settingsWindow);
  void dropPanel();
  void updateBackground(const platform::Rect& screenFrame);
  void closeBackground();
  void logLayout() const;

  platform::SettingsStore& store_;
  QPointer<QWidget> settingsWindow_;
  PDWCycleWindowsPanelViewController* view_ = nullptr;
  std::unique_ptr<LivePreviewHost> host_;
  std::unique_ptr<ui::Panel> background_;
  desktop_windows::DWBackgroundView* backgroundView_ = nullptr;
  std::map<std::string, platform::PlistValue> mirrors_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  // The sample, taken at each opening.
  bool hasSample_ = false;
  QImage sampleImage_;
  platform::Rect sampleRect_;
  QString sampleTitle_;
  DWPreviewGeometry geometry_;
  int layoutPasses_ = 0;
};

}  // namespace preferences
