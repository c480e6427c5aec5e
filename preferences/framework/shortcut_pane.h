// shortcut_pane.h: PShortCutViewController, the base of every settings pane with global hot-key
// recorders, and the check box that switches a recorder's hot key. The pane loads each recorder
// from Zentile's settings store, stores what the user records (a record equal to the registered
// default is removed instead), keeps "PreferencesIsRecordingHotKey" in this program's own domain,
// and tells Zentile every step of a recording ("ZentilePreferences.shortcutRecorder"), always after
// the store is written and synchronised; Zentile's answers (checked by the settings window: only
// the running Zentile's reach a pane) show as an alert or as the popovers of shortcut_popovers.h.
// Main thread.
#pragma once

#include <QCheckBox>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/shortcut_popovers.h"
#include "ui/shortcut_recorder.h"

namespace preferences {

// The check box of one recorder: it shows and sets the hot key's switch.
class PShortCutCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit PShortCutCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
  QPointer<ui::ShortcutRecorder> recorder;
};

class PShortCutViewController : public PViewController,
                                public ShortCutAnswerReceiver,
                                public ui::ShortcutRecorderDelegate,
                                public PShortCutTooltipViewControllerDelegate,
                                public PShortCutIsRecordingViewControllerDelegate {
  Q_OBJECT

 public:
  PShortCutViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PShortCutViewController() override;

  // The key codes of F1 to F20, which a pane may accept without modifier keys.
  static const std::set<std::int32_t>& functionKeyCodeSet();
  // A hot key as the user reads it: the modifier glyphs followed by the key ("⌃⌥←", "⌘F5").
  static QString hotKeyStringForKeyCode(std::uint16_t keyCode, platform::ModifierFlags modifierFlags);
  // Whether a combination without modifier keys is acceptable: only a function key.
  static bool functionKeyAllowsNoModifiers(std::int32_t keyCode, platform::ModifierFlags flags);

  // Shows the stored hot key of `recorder` and ties its switch to its enable key; the pane becomes
  // its delegate. A recorder without an enable key keeps its switch in its own enable flag.
  void initializeShortcutRecorder(ui::ShortcutRecorder* recorder);
  // Ties `recorder` to the catalogue's row of Zentile's global hot key `hotKey`
  // ("popupMenuBarContextMenu", settings/hot_key_catalogue.h): its identifier, its record and its
  // on/off switch. False, logged, for a name without a row: nothing would register what it records.
  static bool tieToHotKeyRow(ui::ShortcutRecorder* recorder, std::string_view hotKey);
  // A recorder of Zentile's hot key `hotKey`, tied to its row, any modifier of the shortcut mask,
  // named `name`, not yet initialised.
  static ui::ShortcutRecorder* makeHotKeyRecorder(QWidget* parent, const char* name, std::string_view hotKey);
  // A check box for `recorder`'s switch, bound to its enable key (or its enable flag).
  PShortCutCheckBox* makeShortCutCheckBox(ui::ShortcutRecorder* recorder, const QString& title, QWidget* parent);
  // The check boxes' action.
  void enableShortCut(PShortCutCheckBox* sender);

  // The enable flag of a recorder without an enable key (nothing: it has none yet).
  static std::optional<bool> enableFlag(const ui::ShortcutRecorder* recorder);
  static void setEnableFlag(ui::ShortcutRecorder* recorder, bool on);

  // ---- the recorder's delegate
  bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) override;
  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) override;

  // ---- the popovers
  void closeShortCutTooltipPopover(bool immediately);
  void showShortCutIsRecordingPopover(ui::ShortcutRecorder* recorder, const std::string& hotKeyIdentifier,
                                      const QString& isRecordingString, bool unregister);
  void closeShortCutIsRecordingPopover(bool immediately, bool noAnimation);
  void restoreDefaultInPShortCutTooltipViewController(PShortCutTooltipViewController* controller) override;
  void closeInPShortCutIsRecordingViewController(PShortCutIsRecordingViewController* controller,
                                                 bool unregister) override;
  ui::ShortcutTooltipPopover* shortCutTooltipPopover() const { return tooltip_.get(); }
  ui::ShortcutIsRecordingPopover* shortCutIsRecordingPopover() const { return isRecording_.get(); }

  // ---- Zentile's three answers, handed over by the settings window
  void shortCutRegisterHotKeyError(const platform::DistributedNotification& n) override;
  void shortCutIsRecordingHotKey(const platform::DistributedNotification& n) override;
  void shortCutDidUnregisterHotKey(const platform::DistributedNotification& n) override;

  void viewWillAppear() override;
  void viewWillDisappear();

  // Marks `recorder` with a warning sign while Zentile holds its hot key switched on but cannot
  // register the combination it shows (another program or another of Zentile's keys holds it, or
  // this keyboard has no such key), and takes the mark away once it is registered, switched off or
  // recorded anew.
  void markHeld(ui::ShortcutRecorder* recorder);
  // What the mark says of `held`, shown as `key`: its reason, in words.
  static QString heldText(const settings::HeldHotKeyRecord& held, const std::string& key);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // One step of the exchange to Zentile.
  void postRecordingMessage(const std::string& sender, const std::string& identifier);
  // The same for a step whose record Zentile reads from the file on hearing it: once the file is
  // written.
  void postRecordingMessageOnceWritten(const std::string& sender, const std::string& identifier, int tries = 0);
  void setFocusRecorder(ui::ShortcutRecorder* recorder);
  void setRecordingFlag(bool on);
  // The recorder's frame in its parent as the popovers are placed against it, in global coordinates.
  static QRect popoverAnchor(const ui::ShortcutRecorder* recorder);
  // The page's title and description on the screen, which the recording popovers keep clear of.
  std::vector<QRect> pageHeadingOnScreen() const;

  std::unique_ptr<ui::ShortcutTooltipPopover> tooltip_;
  std::unique_ptr<PShortCutTooltipViewController> tooltipController_;
  std::unique_ptr<ui::ShortcutIsRecordingPopover> isRecording_;
  std::unique_ptr<PShortCutIsRecordingViewController> isRecordingController_;
};

}  // namespace preferences
