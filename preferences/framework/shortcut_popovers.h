// shortcut_popovers.h: the contents of the two popovers a hot-key pane shows beside a recorder
// (PShortCutTooltipViewController: what the recorder accepts and a button back to the default;
// PShortCutIsRecordingViewController: Zentile's already-used text and the button that frees the
// combination) over the shared popover widgets, and PPopover, a popover that keeps its left edge at
// or right of a given position. Made and closed by PShortCutViewController (shortcut_pane.h), which
// is their delegate. Main thread.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "ui/shortcut_recorder.h"
#include "ui/shortcut_recording_popovers.h"

namespace preferences {

class PShortCutTooltipViewController;
class PShortCutIsRecordingViewController;

class PShortCutTooltipViewControllerDelegate {
 public:
  virtual ~PShortCutTooltipViewControllerDelegate() = default;
  virtual void restoreDefaultInPShortCutTooltipViewController(PShortCutTooltipViewController* controller) = 0;
};

class PShortCutIsRecordingViewControllerDelegate {
 public:
  virtual ~PShortCutIsRecordingViewControllerDelegate() = default;
  virtual void closeInPShortCutIsRecordingViewController(PShortCutIsRecordingViewController* controller,
                                                         bool unregister) = 0;
};

// The modifier keys a recorder allows, in the order Control, Option, Shift, Command: each glyph
// (after ", " from the second on) followed by its name; "noneString" alone without any.
std::vector<ui::ModifierRun> allowedModifierRuns(platform::ModifierFlags flags);

// The tooltip popover's content.
class PShortCutTooltipViewController {
 public:
  explicit PShortCutTooltipViewController(ui::ShortcutTooltipPopover* view) : view_(view) {}
  PShortCutTooltipViewControllerDelegate* delegate = nullptr;
  QPointer<ui::ShortcutRecorder> shortcutRecorder;
  // Fills the popover from the recorder and the registered default of its hot key.
  void viewDidLoad();
  // The default button's action.
  void restoreDefault();
  ui::ShortcutTooltipPopover* view() const { return view_; }

 private:
  ui::ShortcutTooltipPopover* view_;
};

// The already-used popover's content. Its unregister button is the one with tag 1.
class PShortCutIsRecordingViewController {
 public:
  explicit PShortCutIsRecordingViewController(ui::ShortcutIsRecordingPopover* view);
  PShortCutIsRecordingViewControllerDelegate* delegate = nullptr;
  QPointer<ui::ShortcutRecorder> shortcutRecorder;
  std::string hotKeyIdentifier;
  QString isRecordingString;
  bool unregisterFlag = false;
  void viewDidLoad() { updatePrameters(); }
  // Shows the text, and the unregister button only when it is offered.
  void updatePrameters();
  // The buttons' action: unregister only for the tag-1 button while it is offered.
  void closeShortCutIsRecording(int senderTag);
  ui::ShortcutIsRecordingPopover* view() const { return view_; }

 private:
  ui::ShortcutIsRecordingPopover* view_;
};

// Where a popover that opens above or below its anchor goes once its left edge is limited, in
// global coordinates: `computed` is the frame the popover would take, `limitX` the limit,
// `visible` the visible frame of its screen. Opening to a side (`opensAboveOrBelow` false) leaves it
// where it is. A limit right of the left edge moves it right, but not past the visible frame's
// right edge; with `fixedLeftOrigin` a limit left of it moves it left, but not past the visible
// frame's left edge.
QRect limitedPopoverFrame(const QRect& computed, bool opensAboveOrBelow, int limitX, bool fixedLeftOrigin,
                          const QRect& visible);

// A popover that keeps its left edge at or right of `limitLeftOrigin` (in the coordinates of the
// anchor widget's parent), or exactly there with `fixedLeftOrigin`.
class PPopover : public ui::AnchoredPopover {
  Q_OBJECT

 public:
  explicit PPopover(QWidget* parent = nullptr);
  double limitLeftOrigin = 0;
  bool fixedLeftOrigin = false;
  // Shows next to `rect` (in `anchor`'s coordinates) on `side`, then limits its left edge.
  void showRelativeToRect(const QRect& rect, QWidget* anchor, ui::PopoverSide side);
};

}  // namespace preferences
