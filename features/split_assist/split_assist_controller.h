// split_assist_controller.h: WindowOperationAssistController, the split assist's one long-lived
// controller. After a window was placed into part of a screen (by an operation's hot key, a drag
// snap, a preset or on demand) it works out the free areas beside the window, gathers every other
// window that could fill them as a candidate with its thumbnail, and prepares each free area's
// opposite choices with their target rectangles; then it shows them until the user closes the
// assist (split_assist_show.cpp, with split_assist_layout, _input, _placing, _closing and
// _thumbnails beside it; the list, icon, toolbar and preview panels are those of panels/).
//
// The engine drives it through SplitAssistHooks and is its delegate. Main thread; the gathering's
// jobs and the live thumbnails' captures run on global queues and hand their result back on the
// main queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "app/controllers/window_operation.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/key_taking_panel.h"
#include "features/controls/pointer_warp.h"
#include "features/split_assist/assist_wheel.h"
#include "features/split_assist/gathering/candidate_gathering.h"
#include "features/split_assist/geometry/opposite_choices.h"
#include "features/split_assist/panels/assist_layout.h"
#include "features/split_assist/split_assist_access.h"
#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "platform/events.h"
#include "platform/window_server.h"
#include "ui/thumbnail_metrics.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace WindowOperation {
class WindowOperationEngine;
}
namespace platform {
struct Event;
class Timer;
}  // namespace platform
namespace ui {
class Panel;
}
class QWidget;
namespace split_assist {

class AssistPanels;
class AssistOwnPanel;
struct AssistListItem;
// A panel gliding from one frame to another (bottom-left coordinates), its content view following.
struct AssistPanelMove {
  ui::Panel* panel = nullptr;
  QWidget* view = nullptr;
  Rect from, to;
};
struct AssistOtherAreaPanel;

// What the list panel's view holds of the open assist (its geometry and the windows it placed).
struct AssistPanelViewState {
  int assistEdge = 0;
  int assistType = 0;
  int layoutType = 0;
  double padding = 0.5;
  Point marginDelta;
  double stageManagerMarginDelta = 0;
  Rect assistScreenInvertRect, assistVisibleScreenInvertRect;  // bottom-left coordinates
  Rect assistInvertRect;                                       // bottom-left coordinates
  Rect assistWindowRect, assistWindowInvertRect;
  Rect assistVisibleScreenMarginRect;
  bool windowSnapFlag = false;
  std::vector<AssistPlacedWindow> executedOppositeArray;
};

// A free area of the open assist with its choices; the first choice is selected when it opens.
struct AssistEdgeEntry {
  AssistEdgeRecord dict;
  std::vector<AssistOppositeRecord> oppositeArray;
  std::int64_t oppositeSelection = -1;
};

// Who asked for the assist on demand: the assist's hot key (press or release), a modifier double
// press or the menu item (the focused window), or the mouse operations naming a window.
struct AssistHotKeySender {
  bool pressed = true;
};
struct AssistFocusedWindowSender {};
using AssistSender =
    std::variant<AssistHotKeySender, AssistFocusedWindowSender, WindowOperation::OperationWindowRecord>;

class WindowOperationAssistController : public app::WindowOperationAssistController,
                                        public WindowOperation::SplitAssistHooks,
                                        public SplitAssistAccess,
                                        public app::KeyTakingPanel {
 public:
  // Both outlive the controller.
  WindowOperationAssistController(core::Model& model, settings::PreferencesController& preferences);
  ~WindowOperationAssistController() override;

  // The engine: the frames of the operations, the focused window and the pre-assist question.
  void setEngine(WindowOperation::WindowOperationEngine* engine) { engine_ = engine; }
  // The pointer-warp control, whose panel the open assist leaves its presses, wheel and keys to.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }

  // ---- app::WindowOperationAssistController
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  core::OwnWindow* windowOperationAssistPanel() const override;
  bool windowOperationAssistKeyDownLocalEventMonitorInstalled() const { return keyMonitor_ != 0; }
  bool windowOperationAssistKeyDown(const platform::Event& event);
  // ---- app::KeyTakingPanel: the open assist takes the others' hot keys as its keys.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "splitAssist"; }
  int keyTakingPanelRank() const override { return 50; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override;
  void windowOperationAssistFromMenu() override { windowOperationAssist(AssistFocusedWindowSender{}); }
  void windowOperationAssistForWindow(const app::NamedWindowRequest& r) override {
    WindowOperation::OperationWindowRecord record;
    record.element = r.element;
    record.pid = r.pid;
    record.windowID = r.windowID;
    record.child = r.child;
    record.windowRect = r.windowRect;
    record.windowScreenRect = r.windowScreenRect;
    record.windowVisibleScreenRect = r.windowVisibleScreenRect;
    record.windowScreenID = r.windowScreenID;
    record.isResizable = r.isResizable;
    record.isSeparateSpaces = r.isSeparateSpaces;
    windowOperationAssist(record);
  }

  // ---- the three settings it keeps itself; a changed switch resets the assist.
  std::int64_t TagThumbnailListAppearance() const { return tagThumbnailListAppearance_; }
  void setTagThumbnailListAppearance(std::int64_t value);
  void setFlagWindowOperationWindowSnapAssist(bool on);
  void setFlagWindowOperationHotKeyAssist(bool on);
  // Ends whatever the assist was doing and forgets it.
  void enableWindowOperationAssist();

  // ---- on demand: free areas beside the window where it stands, then the gathering and the show.
  void windowOperationAssist(const AssistSender& sender);

  // ---- the free areas and their choices.
  std::optional<AssistEdgeResult> windowOperationAssistEdgeDict(std::uint64_t sideNumber, const Rect& windowRect,
                                                                const Rect& marginRect, const Rect& afterRect,
                                                                const Rect& typeRect, double padding) const;
  std::vector<AssistOppositeRecord> subShowWindowOperationAssist1(const AssistEdgeRecord& area) const;
  // The geometry of the open assist (the panel view's margin rectangle, padding and placed windows).
  AssistGeometry assistGeometry() const;

  // ---- what the show hands to the panels
  // Waits (keeping the main queue turning) for the gathering under way, moves its candidates into
  // the list and gives every free area its choices, dropping areas without one. False when there
  // is nothing to offer.
  bool prepareWindowOperationAssist();
  const std::vector<AssistCandidateRecord>& arrangedCandidates() const { return arrangedCandidates_; }
  const std::vector<AssistEdgeEntry>& edgeAreas() const { return edgeAreas_; }
  std::int64_t edgeSelection() const { return edgeSelection_; }
  const AssistPanelViewState& panelView() const { return panelView_; }
  // The gathered candidates not yet moved into the list.
  const std::vector<AssistCandidateRecord>& windowOperationAssistArray() const { return windowOperationAssistArray_; }
  bool gatheringUnderWay() const { return gathering_; }
  std::int32_t windowOperationAssistWindowLayer() const { return windowOperationAssistWindowLayer_; }

  // ---- WindowOperation::SplitAssistHooks
  bool windowOperationAssistPanelIsVisible() const override;
  void closeWindowOperationAssistPanel() override { closeWindowOperationAssist(); }
  bool FlagWindowOperationHotKeyAssist() const override { return flagHotKeyAssist_; }
  bool FlagWindowOperationWindowSnapAssist() const override { return flagWindowSnapAssist_; }
  bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t number) override;
  // The preset that opened the open assist closes it when pressed again.
  bool windowOperationAssistPreExecuteWindowOperationPreset(std::int64_t presetAllID) override;
  WindowOperation::SplitAssistPanelState windowOperationAssistPanelViewState() const override;
  void resetParameters() override;
  void setWindowSnapFlag(bool flag) override { panelView_.windowSnapFlag = flag; }
  void holdPicturesUntilMove() override { picturesHeldAtMove_ = true; }
  void holdAssistPicturesBeforeMove(const Rect& target) override;
  void preShowWindowOperationAssist(std::int32_t windowID, const Rect& screenRect, const Rect& visibleScreenRect,
                                    std::int32_t screenID, bool isSeparate) override;
  void windowOperationAssistResizeRepositionWindow1(std::uint64_t number, const Rect& target, const Rect& placedArea,
                                                    const Rect& windowRect, const Rect& marginRect, Point marginDelta,
                                                    double stageManagerDelta) override;
  void windowOperationAssistResizeRepositionWindow2(std::uint64_t number, std::int64_t presetAllID, std::int32_t pid,
                                                    std::int32_t windowID, std::optional<double> date) override;
  std::vector<std::uint64_t> windowOperationAssistResizeRepositionNumberArray(const Rect& presetRect,
                                                                              const Rect& windowRect,
                                                                              const Rect& marginRect,
                                                                              double padding) override;
  void windowOperationAssistWindowOperationWindowSnap2(bool offStage) override;
  bool showWindowOperationAssist(bool show, std::int32_t pid, std::int32_t windowID, double date) override;
  bool holdKeysUntilShown() override;
  void releaseHeldKeys() override;
  bool deferUntilShown(std::function<void()> work) override { return deferWhileShowing(std::move(work)); }

  // ---- the open assist
  // The list panel's candidate selection (-1 none) and the open panels, for the tests.
  bool runningShowWindowOperationAssist() const { return runningShowWindowOperationAssist_; }
  AssistPanels* panels() const { return panels_.get(); }
  const AssistFrames& assistFrames() const { return frames_; }
  std::int64_t candidateSelection() const { return candidateSelection_; }
  // Selects candidate `index` (held to the list), reached by a step of `step`, scrolls the list to
  // it (centred, or only into view) and shows it in the free area.
  void selectWindowOperationAssistCandidate(std::int64_t index, int step = 0, bool center = true);
  // The pointer over the list, in its view's flipped coordinates. A left press arms the thumbnail
  // under it (drawn nearer); its release places that window. Dragging off that thumbnail, or a
  // right press or drag, disarms it. Resting on a thumbnail selects it. `onButton`: the press was
  // on a scroll-edge button.
  void windowOperationAssistListLeftMouseDown(Point at, bool onButton);
  void windowOperationAssistListLeftMouseUp();
  void windowOperationAssistListMouseMoved(Point at, bool left, bool right);
  bool windowOperationAssistArmed() const { return windowOperationAssistLeftMouseDownFlag_; }
  // After a snap, the pointer at `pointer` (bottom-left coordinates): the panels fade with its
  // distance from them, lose the selection while it is away and close past their margin.
  void windowOperationAssistSnapPointerMoved(Point pointer);
  // Takes every panel of the open assist down and gives back the keyboard.
  void closeWindowOperationAssist();
  // Ends the assist: at once when it shows fully (or barely), else fading out from its present
  // alpha (0.15 s while it still fades in). `fadeOut` after a placement: the panels fade in
  // 0.2 s and the preview waits for the placed window (at most about a second) before its own fade.
  // The assist counts as closed from the start of the fade.
  void closeWindowOperationAssistWithFadeOut(bool fadeOut);
  bool fadingOutWindowOperationAssist() const { return fadingOut_; }
  // Outlines the areas that stay free beside the chosen one, in line with the selection (none for
  // bringing forward); the outlines shown.
  void updateWindowOperationAssistOtherOppositeSide();
  std::vector<ui::Panel*> otherOppositeSidePanels() const;
  // Places the selected candidate at the selected free area's chosen rectangle through the engine
  // (with its restore history), then offers what is left of the free areas to the remaining
  // candidates, or closes when nothing is left. A second call while one waits for the engine is
  // ignored.
  void executeWindowOperationAssist();
  // A wheel or trackpad scroll over the list: the selection moves once the deltas pass the user's
  // threshold.
  void windowOperationAssistScrollWheel(const platform::Event& event);
  // Whether any of the open assist's timers (opening fade, live thumbnails, window watch) is left.
  bool windowOperationAssistTimersRunning() const;
  // A click on thumbnail `index`: selects and places it.
  void pickWindowOperationAssistCandidate(int index);
  // Moves the preview to the selected free area's choice `index`, or `step` choices on (wrapping).
  void changeWindowOperationAssistOppositeSide(std::optional<int> index, int step);
  // Turns the selected free area's alternative width (or height) over and moves the preview to
  // the choice's rectangle for it; false without a selected free area.
  bool changeWindowOperationAssistEdgeAlt(bool width);
  // The modifier keys choose what a placement does: Option moves without resizing, Command resizes
  // in proportion, Control only brings the window forward (each when switched on). A key held
  // since the opening counts only once it was let go and pressed again.
  void windowOperationAssistFlagsChanged();
  // Shows or hides the toolbar and keeps the choice for later openings; false when an assist
  // opened by a drag snap has the pointer outside its list.
  bool toggleWindowOperationAssistToolbar();
  // After a snap the toolbar shown by T: beside the list where it stands, on the selection.
  void placeSnappedToolbar();
  // Switches the open assist to the free area of `edge`, or to the next one; lays the panels out
  // again for it.
  void rearrangeWindowOperationAssist(std::optional<int> edge);
  // Takes the visible thumbnails' windows again on a global queue and shows the new pictures,
  // unless the assist changed, closed or was opened anew meanwhile.
  // Once, just after opening: the thumbnails the gathering left at their capture's size drawn at
  // the size the list shows them, on a global queue.
  void refreshWindowOperationAssistThumbnailImage();
  // The image timer's tick: while the assist stands still, the visible windows captured again.
  void timerWindowOperationAssistImage();

 private:
  // The rest of a gathering begun by preShowWindowOperationAssist, on a global queue: the shared
  // window list, then the jobs.
  static void gatherWindowOperationAssist(core::Model& model,
                                          const std::shared_ptr<std::atomic<std::uint64_t>>& generation,
                                          WindowOperationAssistController* self,
                                          const std::shared_ptr<AssistGatheringInput>& in, std::uint64_t mine);
  // The show's steps after the candidates are in: layout, panels, monitors.
  bool openWindowOperationAssist(bool placed, std::int32_t pid, std::int32_t windowID, double date);
  AssistItemMetrics assistItemMetrics() const;
  // The list panel's items for `candidates` (the show, the placing, the thumbnails and the drop of
  // gone windows each hand the list its items anew).
  static std::vector<AssistListItem> assistListItemsOf(const std::vector<AssistCandidateRecord>& candidates);
  Rect selectedOppositeRect() const;
  // Where the preview shows the selected window (bottom-left coordinates): the whole chosen area,
  // or, moving only, in proportion or for a window that keeps its size, the frame it would get;
  // where it stands when only brought forward.
  Rect windowOperationAssistOppositeSideRect() const;
  // The area code of the selected free area's selected choice; 0 for none.
  int selectedOppositeEdge() const;
  // The areas of our own panels on screen now (top-left coordinates). Where the server keeps no
  // whole window images a window's picture is what the screen shows over it: taken where one of
  // these lies it would show our panel.
  static std::vector<Rect> ownPanelAreas();
  // The icon panel's next-area buttons for the free areas after the selected one.
  void updateWindowOperationAssistNextIcon();
  // The icon panel and the toolbar (after a snap the toolbar alone) centred again on the selected
  // thumbnail along the strip, after the selection changed or the strip scrolled.
  void updateWindowOperationAssistPanelOrigins();
  // Sizes and places the list, icon and toolbar panels for the selected free area.
  void layoutWindowOperationAssist(bool opening, Point pointer);
  // After a placement that keeps the free area: the toolbar rebuilt on `selectedBefore` (the
  // placed thumbnail, relative to the list as it stood), the list keeping its frame unless its
  // scroll buttons are no longer needed, the panels fully shown again.
  void relayoutWindowOperationAssistAfterPlacement(const Rect& selectedBefore);
  // The preview's glide to the next choice (0.2 s on) and its next picture (0.15 s on), each
  // dropped when a newer move or picture comes first.
  void scheduleOppositeSideAfterPlacement();
  // The preview's move to the selection's place `delay` seconds on, dropped when a newer move
  // comes first.
  void moveWindowOperationAssistOppositeSideAfter(double delay);
  // Fades the panels in, `delay` seconds from now at the earliest.
  void startOpeningTimer(double delay);
  void updateOppositeSidePreview();
  void magnifyWindowOperationAssist(bool on);
  // Fades `panels` from the first one's alpha to clear over `duration` (ease-out), then `done`.
  std::shared_ptr<platform::Timer> fadeWindowOperationAssistPanels(std::vector<ui::Panel*> panels, double duration,
                                                                   std::function<void()> done);
  void closeWindowOperationAssistOppositeSideWithFadeOut();
  // Glides the preview to `to` (bottom-left coordinates) at the platform's resize pace once it
  // shows fully; before that it jumps there.
  void moveWindowOperationAssistOppositeSide(const Rect& to);
  // The preview's label: the operation the placement would run, and whether the window resizes.
  void updateWindowOperationAssistOppositeSideLabel();
  // Glides the panels of `moves` together at the pace of the one that travels farthest.
  void animateWindowOperationAssistPanels(std::vector<AssistPanelMove> moves);
  void stopWindowOperationAssistOppositeSideFade();
  void closeWindowOperationAssistOtherOppositeSide();
  void retireOtherAreaPanels(std::vector<std::unique_ptr<AssistOtherAreaPanel>>& list);
  void disarmWindowOperationAssist();
  void hoverWindowOperationAssist(Point at, bool leftDrag);
  void startImageTimer();
  // After a placement into the area at `placedArea` with choice `edge` and executed rectangle
  // `executed`: the free areas' choices again, the placed candidate off the list; false when the
  // assist has nothing left to offer.
  bool continueWindowOperationAssist(std::int64_t placedArea, const Rect& executed, int edge);
  void installWindowOperationAssistMonitors();
  // Candidates whose windows went away leave the list (the assist closes when none is left).
  void dropGoneWindowOperationAssistCandidates();
  // Events the open assist leaves alone: those of the pointer-warp control's panel and, with
  // `byLevel`, of a window at level 100 (ours over the assist, such as a menu's).
  bool windowOperationAssistExemptEvent(const platform::Event& e, bool byLevel) const;
  void removeWindowOperationAssistMonitors();
  // A placement arriving while the show is being built runs once the show is done.
  bool deferWhileShowing(std::function<void()> work);
  void finishShowing();
  AssistSettings assistSettings() const;
  double assistPadding() const;
  // Fills the free-area list from the edge dictionaries of `numbers` and hands the panel view the
  // geometry of the first; false when no number leaves a free area.
  bool fillEdgeAreas(const std::vector<std::uint64_t>& numbers, const Rect& windowRect, const Rect& marginRect,
                     const Rect& afterRect, const Rect& typeRect, double padding, Point marginDelta,
                     double stageManagerDelta);
  void bindSetting(const char* key, void (*apply)(WindowOperationAssistController&, const platform::PlistValue&));

  core::Model& model_;
  settings::PreferencesController& preferences_;
  WindowOperation::WindowOperationEngine* engine_ = nullptr;

  std::int64_t tagThumbnailListAppearance_ = 1;
  bool flagWindowSnapAssist_ = true;
  bool flagHotKeyAssist_ = true;
  std::vector<std::shared_ptr<void>> bindings_;  // the settings' bindings

  AssistPanelViewState panelView_;
  std::vector<AssistEdgeEntry> edgeAreas_;
  std::int64_t edgeSelection_ = -1;
  std::vector<AssistCandidateRecord> windowOperationAssistArray_;
  std::vector<AssistCandidateRecord> arrangedCandidates_;
  std::int32_t windowOperationAssistWindowLayer_ = 0;
  std::uint64_t windowOperationAssistCloseResizeRepositionNumber_ = 0;
  std::int64_t windowOperationAssistClosePresetAllID_ = 0;
  std::optional<Size> windowOperationAssistScreenResolution_;
  double windowOperationAssistScreenScaleFactor_ = 1.0;
  double windowOperationAssistScreenRefreshRate_ = 60.0;
  // The gathering generation: a newer gathering or a reset supersedes the jobs of the one before.
  // Shared with the jobs, which may outlive the controller.
  std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  bool gathering_ = false;
  // A gathering prepared by the pre-show that starts once the move's target is known (see
  // holdAssistPicturesBeforeMove): its input, the other windows' area on each display (frame,
  // area), its generation.
  struct PicturesAwaitingMove {
    std::shared_ptr<AssistGatheringInput> input;
    std::vector<std::pair<Rect, Rect>> othersAreas;
    std::uint64_t generation = 0;
  };
  std::optional<PicturesAwaitingMove> picturesAwaitingMove_;
  bool picturesHeldAtMove_ = false;

  app::HotKeyRegistrar hotKeys_;
  // What the last gathering measured the thumbnails with, for the list's layout and the refresh.
  ui::ThumbnailGridMetrics gridMetrics_;
  Size nominalSize_;
  std::vector<Rect> screenRects_;
  bool previewImages_ = true, previewTitles_ = false;
  bool previewMagnify_ = true;  // an armed thumbnail's picture fills the preview
  std::unique_ptr<AssistPanels> panels_;
  std::unique_ptr<AssistOwnPanel> ownPanel_;
  AssistFrames frames_;
  int layoutType_ = 0;
  std::int64_t candidateSelection_ = -1;
  std::int32_t windowOperationAssistWindowPid_ = 0, windowOperationAssistWindowNumber_ = 0;
  bool runningShowWindowOperationAssist_ = false;
  bool executingWindowOperationAssist_ = false;
  std::vector<std::function<void()>> deferredWhileShowing_;
  int keyMonitor_ = 0, localMouseMonitor_ = 0, globalMouseMonitor_ = 0, scrollMonitor_ = 0, screensObserver_ = 0;
  // While open: the placed window is still there (a window that went closes the assist).
  std::shared_ptr<platform::Timer> watchTimer_;
  AssistScrollState scroll_;
  int flagsMonitor_ = 0;
  bool windowOperationAssistLeftMouseDownFlag_ = false;
  Point windowOperationAssistLeftMouseDownLocation_;
  int hoverIndex_ = -1;  // the thumbnail the pointer rests on
  int pointerMonitor_ = 0;
  std::int64_t outPanelSelection_ = -1;  // the selection a snap-opened assist let go away from it
  std::uint64_t windowOperationAssistInitialModifierFlags_ = 0;
  bool keyboardGrabbed_ = false;
  // The keys typed between an operation's key and its assist's show: held by a monitor of their
  // own (on the keyboard the hold took) and handed to the assist once it shows.
  int holdMonitor_ = 0;
  bool holdGrabbed_ = false;
  std::vector<platform::Event> heldKeys_;
  std::uint64_t holdGeneration_ = 0;
  // Escape was among the held keys of an assist that would have shown: the show ended there.
  bool showCancelled_ = false;
  // The held keys' monitor removed; with `keep` the keyboard stays taken (the assist shows), else it
  // goes back with `typed` typed to whoever has it then.
  void endKeyHold(bool keep, const std::vector<platform::Event>& typed = {});
  std::shared_ptr<platform::Timer> imageTimer_, openingTimer_;
  // The closing fade, and the preview's wait for the placed window and its own fade.
  std::shared_ptr<platform::Timer> closeTimer_, oppositeCloseTimer_, oppositeFadeTimer_, oppositeMoveTimer_;
  std::shared_ptr<platform::Timer> panelTimer_;  // the panels gliding to another free area
  // Another program held the keyboard as the assist opened (an application's own menu, opened by
  // the same click that opened the assist): asked for again until it is let go.
  std::shared_ptr<platform::Timer> keyboardTimer_;
  void takeKeyboardOnceFree();
  bool fadingOut_ = false, oppositeFadingOut_ = false;
  std::vector<std::unique_ptr<AssistOtherAreaPanel>> otherPanels_, otherClosing_, otherSpare_;
  std::shared_ptr<platform::Timer> otherFadeTimer_;
  Rect oppositeExecutedRect_;  // where the last placement put the window (top-left coordinates)
  std::optional<double> openingStarted_;
  // The last visible change (uptime): thumbnails are taken again only half a second after it.
  double windowOperationAssistDate_ = 0;
  bool runningImagePass_ = false;
  bool imageRetryPending_ = false;
  std::uint64_t imageGeneration_ = 0;
  // Which of the candidates' windows and the placed one changed how they look (or went): made at
  // the show, dropped at the close. The live thumbnails' first pass reads every shown window, the
  // later ones only those told of; the windows told of that no pass has read yet (out of view, or
  // read by a pass that was dropped) wait in changedContents_. The watch over the windows that may
  // go looks only after a change was told.
  std::unique_ptr<platform::WindowContentWatch> contentWatch_;
  std::set<std::int32_t> changedContents_;
  std::uint64_t contentWatchGeneration_ = 0;
  bool contentsReadOnce_ = false;
  bool windowsChangedSinceWatch_ = true;
  void startContentWatch();
  void dropContentWatch();
  // Moves what the watch told since into changedContents_; false when it told nothing.
  bool takeContentChanges();
  const controls::PointerWarp* warp_ = nullptr;
  std::uint64_t oppositeMoveGeneration_ = 0, oppositeImageGeneration_ = 0;
  std::uint64_t toolbarTypeGeneration_ = 0;  // a newer modifier change drops the toolbar's older update
  static constexpr double kModifierSettleDelay = 0.05;
  Rect oppositeMoveFrom_, oppositeMoveTo_;  // the preview's glide under way
  AssistListSize listSize_;                 // the list as last laid out
  QImage iconImage_;
  AssistIconMetrics iconMetrics_;
  // Closings counted: the release long after one is dropped when the assist opened again since.
  std::uint64_t closings_ = 0;
  static constexpr double kReleaseAfterCloseSeconds = 10.0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace split_assist
