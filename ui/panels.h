// panels.h: the family of panels Zentile's overlays, badges, tooltips and previews are made of. A
// panel is a Qt top-level window that keeps the window system's vocabulary: a style mask (borderless,
// titled, non-activating), a numeric level that orders our own panels among themselves (floating
// above ordinary windows when above 0), a collection behaviour, key status, alpha and mouse
// transparency. The classes differ only in how they answer the window system's questions about key
// status, the Dashboard space and the shadow; the features set everything else themselves.
#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace ui {

// Readies a top-level widget of ours, before it shows, to be a panel of this program: out of task
// bars, pagers and the window manager's focus cycling, as a utility window or a notification.
void prepareOwnPanelWindow(QWidget& window, bool notification = false);

// Style mask bits.
inline constexpr std::uint64_t kWindowStyleMaskBorderless = 0;
inline constexpr std::uint64_t kWindowStyleMaskTitled = 1 << 0;
inline constexpr std::uint64_t kWindowStyleMaskClosable = 1 << 1;
inline constexpr std::uint64_t kWindowStyleMaskResizable = 1 << 3;
inline constexpr std::uint64_t kWindowStyleMaskUtilityWindow = 1 << 4;
// Showing or clicking the panel leaves the active application active.
inline constexpr std::uint64_t kWindowStyleMaskNonactivatingPanel = 1 << 7;

// Collection behaviour bits.
inline constexpr std::uint64_t kCollectionBehaviorCanJoinAllSpaces = 1 << 0;
inline constexpr std::uint64_t kCollectionBehaviorMoveToActiveSpace = 1 << 1;
inline constexpr std::uint64_t kCollectionBehaviorTransient = 1 << 3;
inline constexpr std::uint64_t kCollectionBehaviorStationary = 1 << 4;
inline constexpr std::uint64_t kCollectionBehaviorIgnoresCycle = 1 << 6;
inline constexpr std::uint64_t kCollectionBehaviorFullScreenAuxiliary = 1 << 8;

// Window levels.
inline constexpr int kNormalWindowLevel = 0;
inline constexpr int kFloatingWindowLevel = 3;
inline constexpr int kModalPanelWindowLevel = 8;
inline constexpr int kMainMenuWindowLevel = 24;
inline constexpr int kStatusWindowLevel = 25;
inline constexpr int kPopUpMenuWindowLevel = 101;
inline constexpr int kScreenSaverWindowLevel = 1000;

class Panel : public QWidget {
  Q_OBJECT

 public:
  // A panel over `contentRect` (screen coordinates, origin bottom left, y up).
  Panel(const platform::Rect& contentRect, std::uint64_t styleMask);
  ~Panel() override;

  std::uint64_t styleMask() const { return styleMask_; }

  // ---- the window system's questions; the framework's answers unless a class overrides them.
  // Only panels with a title or resize bar can become key.
  virtual bool canBecomeKeyWindow() const;
  virtual bool allowedInDashboardSpace(std::uint64_t collectionBehavior) const;
  virtual std::uint32_t shadowOptions() const { return 0; }
  virtual platform::PlistDictionary shadowParameters() const { return systemShadowParameters(); }

  // ---- ordering and key status
  // Makes the panel key (gives it the keyboard focus) when it can become key; else nothing.
  virtual void makeKeyWindow();
  void makeKeyAndOrderFront();
  // Shows the panel at the front of its level without making it key.
  void orderFront();
  void orderFrontRegardless() { orderFront(); }
  // The same, but a hidden panel shown past the manager while panels of higher levels show (past
  // the manager too, on every space) maps in its place beneath them: never raised over them first,
  // which would have the window server draw it where they lie, and them raised again after.
  void orderFrontBeneathHigherLevels();
  void orderOut();
  // Places the panel on one space (the window server's id) until it is next ordered out: at once
  // when shown, else as it shows, so that it is born there. A panel on a space other than a current
  // one is left where it stacks when panels are ordered front, since raising a window on another
  // desktop makes some X11 managers switch to that desktop.
  void moveToSpace(std::uint64_t space);
  std::uint64_t space() const { return space_; }
  // A hidden panel gives back its native window and backing store (memory the size of the panel)
  // until it next shows, which makes new ones; a shown or cut-out panel keeps them.
  void releaseNativeWindow();
  // Where nothing composites the screen, the X server shows a see-through window by copying its
  // premultiplied pixels, alpha dropped (what is clear shows black), at the cost of a pixmap the
  // window's size made at every map and of that copy at the map and at every paint; and such a
  // window drawn there beneath an opaque one draws over it. So a hidden panel is made opaque there
  // and see-through where a compositing manager runs (a new native window when that changed since
  // the last); a shown one stays as it is. Whether the panel is see-through now.
  bool matchTranslucencyToScreen();
  // A hidden panel gives back its backing store's pixels but keeps its native window: the next
  // show draws into a fresh store of the panel's size. Cheaper to come back from than a new window.
  void releaseBackingStore();
  // The hidden panel's given-back store is made the panel's size again now and its pages made
  // resident on a background queue, so that the next show paints into pages already there rather
  // than faulting each in while it draws: call it where an opening starts, before the work that
  // precedes the show. Nothing for a kept store, a panel without a native window or one whose
  // updates are off (the window system fills it). A panel drawn before its map (whose first frame
  // is its picture) makes its store only as it maps, after the map request.
  void readyBackingStore();
  bool isKeyWindow() const;
  bool isVisiblePanel() const { return isVisible(); }

  // ---- window properties
  int level() const { return level_; }
  void setLevel(int level);
  std::uint64_t collectionBehavior() const { return collectionBehavior_; }
  // Joining all spaces takes effect on the shown panel (and each time it is ordered front).
  void setCollectionBehavior(std::uint64_t behavior);
  bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
  void setIgnoresMouseEvents(bool ignores);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);
  bool hasShadow() const { return hasShadow_; }
  void setHasShadow(bool shadow);
  // Shown past the window manager: the panel maps the moment it is ordered front, unframed and
  // unplaced, instead of waiting while the manager takes a new window in. Its key status is then
  // given by the program itself, not asked of the manager.
  bool bypassesWindowManager() const { return bypassesWindowManager_; }
  void setBypassesWindowManager(bool bypasses);
  // Drawn before it maps: each showing first draws the panel as it stands into a picture the window
  // server shows from the map on, so that it comes up drawn rather than empty until the program
  // hears of the map and paints. The picture goes at the first exposure (the map done): the server
  // never shows it over a later change. Shown past the manager, the drawn panel maps with its
  // picture at once, ahead of the toolkit's show (which asks the server a question first).
  void setDrawnBeforeMap(bool drawn) { drawnBeforeMap_ = drawn; }
  // Draws that picture for the show that follows now, so that what the opening still waits for
  // before the map (the server's copy of the screen) runs meanwhile; the show then uses it.
  void drawForComingShow();
  // Draws the picture of a coming show while the panel is closed and keeps it for that show, which
  // gives it with showPictureDrawnAhead when nothing it shows has changed since. One picture is
  // kept: any later drawing of a panel's picture takes its place.
  void drawPictureAhead();
  // Gives the picture drawn ahead for the coming show; false (nothing given) when there is none, or
  // another picture was drawn since, or the panel's size, scale or see-through changed.
  bool showPictureDrawnAhead();
  bool hasPictureDrawnAhead() const;
  // Hands the picture drawn ahead to the hidden window to keep, out of the picture memory the
  // panels share, so that memory can be let go while the coming show still finds the picture; a
  // void one is dropped.
  void handPictureAheadToWindow();
  // Cuts the panel to `outline` (empty: whole again), for panels that draw only an outline where
  // nothing composites the screen. The first cut, made before the panel is first shown, turns it
  // opaque, so what the cut takes away shows what lies beneath.
  void setOutlineMask(const QRegion& outline);
  QColor backgroundColor() const { return background_; }
  void setBackgroundColor(const QColor& color);
  bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
  void setHidesOnDeactivate(bool hides) { hidesOnDeactivate_ = hides; }

  // Frame in screen coordinates (origin bottom left, y up).
  platform::Rect frame() const;
  void setFrame(const platform::Rect& frame);

  // The number the window server knows the panel by.
  std::uint32_t windowNumber() const;
  // Tests on the simulated desktop give the panel the number of a simulated own window.
  void setWindowNumberForTesting(std::uint32_t number) { windowNumberOverride_ = number; }

  // The visible panels in their stacking order, back to front.
  static std::vector<Panel*> orderedPanels();

 protected:
  // The shadow parameters the window system would give a plain panel: none, as the window manager
  // draws shadows itself on X11.
  virtual platform::PlistDictionary systemShadowParameters() const { return {}; }
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // Where the panel shows beneath another (orderFrontBeneathHigherLevels), placed there now: after
  // the toolkit's raise of the window, before its map.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The panel drawn as it stands, given to the window server for its coming map.
  void givePictureForMap();
  // The panel as it stands drawn into the window server's picture memory.
  QImage drawPicture();
  void mapAhead();
  // Shown at the front of its level: beneath `under` (see orderFrontBeneathHigherLevels) when given,
  // else raised with those above it.
  void orderFrontAt(const Panel* under);
  // The lowest shown panel of a higher level, where this one can map beneath it; null otherwise.
  const Panel* lowestShownAbove() const;
  void dropPictureForMap();
  // The given-back store made the panel's size, its pages brought in on a background queue.
  void makeStoreReady();
  // Back where the program placed the panel, when the manager put it elsewhere.
  void keepAskedPlace();
  void applyWindowFlags();
  void applyCollectionBehavior(bool turnedOff);
  // Raises the panel (unless `bornInPlace`: just shown on the space it was placed on) and those
  // above it.
  void restack(bool bornInPlace = false);
  bool onCurrentSpace(const std::vector<std::uint64_t>& current) const;

  std::uint64_t styleMask_;
  int level_ = kNormalWindowLevel;
  std::uint64_t collectionBehavior_ = 0;
  bool ignoresMouseEvents_ = false;
  double alpha_ = 1;
  bool hasShadow_ = true;
  bool bypassesWindowManager_ = false;
  bool drawnBeforeMap_ = false;
  bool pictureGiven_ = false;
  bool drawnForComingShow_ = false;
  // The panel this one shows beneath during its show, if any.
  const Panel* showBeneath_ = nullptr;
  // The picture drawn ahead (over the server's picture memory where it has some) and the count of
  // pictures drawn when it was.
  QImage aheadPicture_;
  std::uint64_t aheadDrawing_ = 0;
  // The picture drawn ahead handed to the window instead, with its size and format: the window's
  // own from then on, whatever is drawn since.
  bool aheadWithWindow_ = false;
  QSize aheadSize_;
  QImage::Format aheadFormat_ = QImage::Format_Invalid;
  std::uint32_t markedWindow_ = 0;  // the native window last marked as a panel
  bool cutOut_ = false;
  QColor background_;
  bool hidesOnDeactivate_ = true;
  std::uint32_t windowNumberOverride_ = 0;
  std::uint64_t orderStamp_ = 0;
  std::uint64_t space_ = 0;  // none asked for: wherever the window server shows it
  // Where the program last placed the panel (Qt's coordinates): Qt's own geometry follows the
  // manager's moves too.
  QPoint askedOrigin_;
  // Shown and taken by the manager: a move the manager makes now is its own placement.
  bool placementWatched_ = false;
};

// Can always become key, also borderless; the feature owning it keeps didBecomeKeyFlag to tell the
// first key change after showing from later ones (the panel never reads it).
class MyPanel : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  bool canBecomeKeyWindow() const override { return true; }
  bool didBecomeKeyFlag() const { return didBecomeKeyFlag_; }
  void setDidBecomeKeyFlag(bool flag) { didBecomeKeyFlag_ = flag; }

 private:
  bool didBecomeKeyFlag_ = false;
};

// Allowed in the Dashboard space whatever its collection behaviour.
class MyPanel2 : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  bool allowedInDashboardSpace(std::uint64_t) const override { return true; }
};

// Never key, whatever code asks.
class MyPanel3 : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  bool canBecomeKeyWindow() const override { return false; }
  void makeKeyWindow() override {}
};

// Shadow option 4, and on macOS 10.13 a fixed light shadow.
class MyPanel5 : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  std::uint32_t shadowOptions() const override { return 4; }
  platform::PlistDictionary shadowParameters() const override;
};

// A small shadow (radius 3.0, offset 2.0) over whatever the system gives.
class MyPanel6 : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  platform::PlistDictionary shadowParameters() const override;
};

// Shadow option 1.
class MyPanel7 : public Panel {
  Q_OBJECT

 public:
  using Panel::Panel;
  std::uint32_t shadowOptions() const override { return 1; }
};

}  // namespace ui
