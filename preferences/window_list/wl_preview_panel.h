// wl_preview_panel.h: the live preview of the window list panel beside the settings window. It
// lists the sample items (wl_preview_items.h) in the order and sections the list's settings ask
// for, and shows the selected item's image: the settings window drawn by Qt itself, so no
// compositor is needed and nothing covering the window shows in it. The Appearance page creates
// the panel and feeds it the frames of its layout. The panel takes no input. Main thread.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store/settings_store.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/window_list/wl_appearance_layout.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_preview_items.h"
#include "ui/list_collection_view.h"
#include "ui/list_rows.h"

namespace ui {
class WLPanelView;
}

namespace preferences {

// The frames of the preview, in the panel's own coordinates (origin top left) except `panel`, the
// panel's frame on the screen (Qt's coordinates).
struct WLPreviewLayout {
  QRect panel;
  QRect list;   // the rows and section headers
  QRect image;  // the selected item's image
  QRect title;  // the selected item's title under the image
  int rowHeight = 36;
  int headerHeight = 24;
  int footerHeight = 10;
  bool operator==(const WLPreviewLayout&) const = default;
};

// Where the preview panel stands so the settings window leaves it in view: beside the window on the
// first side with room for all of it (right, left, below, above), keeping the list's other
// coordinate; where no side has room, the side where the window covers least of it. Qt's screen
// coordinates; the panel stays inside `visible`. Example: a 500-wide panel, the window at x 100-900
// on a 1920-wide screen: x 908, right of it.
QRect wlPreviewBesideFrame(const QRect& panel, const QRect& settingsWindow, const QRect& visible);

// The generation of image requests: each request takes a new number and its result is shown only
// while that number is still the newest, so a request overtaken by a later one (or by the panel
// closing) does nothing.
class WLPreviewImageRequests {
 public:
  std::uint64_t begin() { return ++counter_; }
  bool isCurrent(std::uint64_t number) const { return number != 0 && number == counter_; }
  void reset() { counter_ = 0; }

 private:
  std::uint64_t counter_ = 0;
};

// The preview's content: the list's own panel view (search field, filter bar, rows, the selected
// window's area and image, control row), its collection view filled with the samples, and the
// pointer drawn over the image while Super is held.
class PWLPreviewPanel : public QWidget, public ui::WLCollectionViewDataSource {
  Q_OBJECT

 public:
  // `settingsWindow` is the first sample and the window whose image the preview shows; `store` the
  // main program's settings (order and appearance), which must outlive the panel.
  PWLPreviewPanel(QWidget* settingsWindow, const platform::SettingsStore& store, QWidget* parent = nullptr);
  ~PWLPreviewPanel() override;

  // Frames given directly: the rows at `list`, the image's picture at `image`, the title at `title`.
  void setPreviewLayout(const WLPreviewLayout& layout);
  const WLPreviewLayout& previewLayout() const { return layout_; }
  // One pass of the list's geometry: every control placed as the list places it, the rows sized.
  void applyListLayout(const WLAppearanceLayout& layout);

  // Makes the samples again from the settings window and the settings, sorts and groups them, and
  // fills the panel's fixed parts (filter bar, the selected window's row). Hiding the panel empties
  // the samples and the picture.
  void rebuild();
  // Sorts and groups the samples again for `order` (the order pop-up's tag).
  void setOrder(std::int32_t order);
  std::int32_t order() const { return order_; }
  // The rows drawn again from the samples (the row decorations follow the class-wide mask).
  void reload();
  // The samples' items made again for the row settings, sorted and drawn again.
  void refreshItems();
  // The look: 0 its own darkest, 1 the system's, 2 light, 3 dark.
  void setAppearanceType(long long type);

  // Asks for the selected item's image at once, after 0.1 s and after 0.5 s.
  void requestImages();
  // One request: takes the settings window as Qt last drew it (its backing store, copied; drawn
  // afresh while the window is not exposed) and hands the image over on the main queue.
  void requestImage();
  // Shows `image` when `number` is still the newest request; answers whether it did.
  bool deliverImage(std::uint64_t number, const QImage& image);
  WLPreviewImageRequests& imageRequests() { return requests_; }

  // The pointer over the image: shown while Super is held, placed from the real pointer's place
  // over the settings window (`pointer` in Qt's screen coordinates).
  void setCursorShown(bool shown);
  bool cursorShown() const;
  void updateCursor(QPoint pointer);
  QRect cursorFrame() const;
  // The pointing hand's hot spot and image size.
  QRect cursorRect() const { return cursorRect_; }

  const std::vector<window_list::WindowListItem>& items() const { return items_; }
  const std::optional<std::vector<window_list::WindowListSection>>& sections() const { return sections_; }
  const QImage& windowImage() const { return image_; }
  int imageUpdates() const { return imageUpdates_; }
  ui::WLPanelView* panelView() const { return panelView_; }
  ui::WLCollectionView* collectionView() const { return collection_; }

  // ---- the collection view's data source
  std::size_t numberOfSections(ui::WLCollectionView& view) override;
  std::size_t numberOfItems(ui::WLCollectionView& view, std::size_t section) override;
  void fillItem(ui::WLCollectionView& view, ui::WLCollectionViewItemView& row, ui::ListIndexPath path) override;
  void fillHeader(ui::WLCollectionView& view, ui::WLCollectionViewHeaderView& header, std::size_t section) override;
  void fillFooter(ui::WLCollectionView& view, ui::WLCollectionViewFooterView& footer, std::size_t section) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void arrange();
  void makeItems();
  void showImage();
  WLPreviewSampleSource sampleSource() const;
  const window_list::WindowListItem* itemAt(ui::ListIndexPath path) const;
  ui::ListLook look() const;

  QPointer<QWidget> settingsWindow_;
  const platform::SettingsStore& store_;
  ui::WLPanelView* panelView_ = nullptr;
  ui::WLCollectionView* collection_ = nullptr;
  QLabel* cursor_ = nullptr;
  QRect cursorRect_;
  WLPreviewLayout layout_;
  bool visibleScroller_ = false;
  std::int32_t order_ = window_list::kOrderSpace;
  std::vector<window_list::WindowListWindowRecord> records_;
  std::vector<window_list::WindowListItem> items_;
  std::optional<std::vector<window_list::WindowListSection>> sections_;
  WLPreviewImageRequests requests_;
  QImage image_;
  int imageUpdates_ = 0;
};

// The preview the Appearance page creates, and its host: the panel view in its live-preview host.
// Every change reaches the preview through one layout pass (`updateWindowListParameters`), which
// re-sorts, lays the panel out with the list's own geometry, reloads the rows, asks for the
// settings window's image and tells the page the aspect ratio; the page learns too when the panel
// closed. The panel and its host are made at the first show and kept until a close with release.
class WLPreview : public QObject, public WLPreviewHost {
  Q_OBJECT

 public:
  // `settingsWindow` may be null: `show(QWidget*)` names it.
  WLPreview(QWidget* settingsWindow, platform::SettingsStore& store, QObject* parent = nullptr);
  // The page's preview: the page is told when the panel closed and after every layout pass.
  WLPreview(PWLAppearanceViewController& page, platform::SettingsStore& store);
  ~WLPreview() override;

  // The panel's view and host; they exist from the first show until a close with release.
  PWLPreviewPanel* view() const { return view_; }
  LivePreviewHost& host() { return *host_; }
  bool hasPanel() const { return host_ != nullptr; }

  // ---- the page's host
  // Fills the preview from `settingsWindow` and the settings, lays it out and shows it beside it.
  bool show(QWidget* settingsWindow) override;
  void close(bool release) override;
  bool isVisible() const override;
  double aspectRatio() const override { return aspectRatio_; }
  void updateParameters() override { updateWindowListParameters(false, false, false); }

  // The one layout pass: `rearrange` sorts and groups the samples again first, `panel` recomputes
  // the geometry, `reload` redraws the rows. Nothing happens without samples.
  void updateWindowListParameters(bool rearrange, bool panel, bool reload);
  // The last geometry pass's result (the list's own geometry, bottom-left coordinates).
  const WLAppearanceLayout& appearanceLayout() const { return appearance_; }
  // The order the preview sorts by: the order pop-up's tag.
  std::int32_t order() const { return order_; }
  // The layout passes run so far (each setting change that reaches the preview runs one).
  int layoutPasses() const { return layoutPasses_; }

  // The settings the preview follows, each as last delivered. A delivered value equal to the one
  // kept does nothing; a changed one is kept and, for the settings the panel shows at once, lays
  // the shown preview out again (the look is restyled even while the preview is closed).
  static const std::vector<std::string>& mirroredKeys();
  const platform::PlistValue& mirror(const std::string& key) const;
  void setMirror(const std::string& key, const platform::PlistValue& value);

  // ---- frames given directly (no geometry pass)
  // Builds the samples, lays them out over `layout` and shows the panel.
  void show(const WLPreviewLayout& layout, std::int32_t order, double refreshRate);
  // A new layout (or the same one again): laid out and the image asked for again.
  void setPreviewLayout(const WLPreviewLayout& layout);
  void close();

 private:
  void makePanel(QWidget* settingsWindow);
  void dropPanel();
  void updateWindowListPanel();
  void followPointer();
  void bindMirrors();
  void refreshTick();

  QPointer<PWLAppearanceViewController> page_;
  QPointer<QWidget> settingsWindow_;
  platform::SettingsStore& store_;
  PWLPreviewPanel* view_ = nullptr;
  std::unique_ptr<LivePreviewHost> host_;
  std::map<std::string, platform::PlistValue> mirrors_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  int layoutPasses_ = 0;
  WLAppearanceLayout appearance_;
  QRect panelFrame_;
  double aspectRatio_ = 0;
  std::int32_t order_ = -1;
  double lastRefresh_ = 0;
};

// The preview's frames inside the panel (Qt's coordinates, origin top left) from one pass of the
// list's geometry; the panel's frame on the screen is left empty.
WLPreviewLayout wlPreviewLayoutOf(const WLAppearanceLayout& layout);

}  // namespace preferences
