// overlay_basic_pane.h: the base of the basic pages of the overlays that open on a held hot key (the
// window list's and the desktop windows grid's). It builds their hot-key group (the hot key with its
// keep and delay and the framework's enable chain, the two alternative hot keys shown as text with
// the buttons of their popovers, one open at a time, and the button of the in-overlay key sheet),
// the display pop-up, and a group of a switch with a button whose press opens a check menu of
// settings. Each page names its own settings, texts and objects and keeps its own rows. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/alternative_hot_key.h"
#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/keep_delay_chain.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/framework/worked_in_popover.h"

namespace preferences {

// One item of a check menu: its title, its Boolean setting, and whether a separator follows it.
struct CheckMenuItem {
  const core::TextKey* title;
  const char* key;
  bool separatorAfter;
};
// A menu whose items show their settings; choosing one writes it and synchronises the store at
// once. The menu and its connections belong to `owner`.
std::unique_ptr<QMenu> makeCheckMenu(QWidget* owner, std::span<const CheckMenuItem> items);

// A group frame of a page ("settingsGroup").
QFrame* makeSettingsGroup(QWidget* parent);

// The pop-up of the display an overlay opens on, bound to the integer setting `key`: items tagged 1
// main, 2 pointer and 3 primary display, the main and primary ones with their tool tips.
QComboBox* makeDisplayPopUp(QWidget* parent, const char* name, const QString& mainTitle, const QString& pointerTitle,
                            const QString& primaryTitle, const std::string& key);

// Makes the popover of the alternative hot key `altType`: a `Popover` around a new `Content` of it.
template <class Popover, class Content>
PWorkedInPopover* makeAlternativeHotKeyPopover(int altType) {
  auto* popover = new Popover;
  popover->setContentViewController(new Content(altType));
  return popover;
}

class POverlayBasicViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  // The popovers go with the page.
  ~POverlayBasicViewController() override;

  // The button of the overlay's key sheet, in the hot-key group.
  QPushButton* keyAssignListButton = nullptr;

  const KeepDelayState& keepDelay() const { return chain_.state(); }

  // The popover of the alternative hot key `altType` (1 or 2) while it exists.
  PWorkedInPopover* alternativeHotKeyPopover(int altType) const { return popovers_.popover(altType); }
  // `altType`'s button's action: opens its popover while the button is on, closes it otherwise.
  void showAlternativeHotKeyPopover(int altType);
  void closeAlternativeHotKeyPopover(int altType, bool noAnimation);
  // Closes both popovers and opens the overlay's key sheet over the page's window.
  void sheetShortcutList();

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 protected:
  // What the page calls its hot-key group's parts.
  struct HotKeyGroupNames {
    QString alternativesTitle;
    core::TextKey alternativeButtonFormat;
    // The alternative hot keys' recorder name before the number ("windowListAlt"): it names their
    // buttons and texts ("windowListAlt1HotKeyButton"), records ("windowListAlt1HotKey") and
    // switches ("FlagWindowListAlt1ShortCut").
    std::string alternativeName;
    QString keyAssignListTitle;
    // The keep box's tool tip, and the format telling to turn an option on (with its title).
    core::TextKey keepTooltip;
    core::TextKey turnOnFormat;
  };
  // Where the page keeps the group's controls.
  struct HotKeyGroupFields {
    PShortCutCheckBox*& shortCut;
    ui::ShortcutRecorder*& recorder;
    QCheckBox*& keep;
    QCheckBox*& delay;
    PStepper*& delayValue;
    QPushButton*& alternative1Button;
    QPushButton*& alternative2Button;
    QLabel*& alternative1Text;
    QLabel*& alternative2Text;
  };

  // `description` heads the page; `makePopover` makes an alternative hot key's popover (1 or 2) with its content;
  // `beginKeyAssignSheet` opens the overlay's key sheet over a window.
  POverlayBasicViewController(std::string className, QString title, const QString& description,
                              std::function<PWorkedInPopover*(int altType)> makePopover,
                              std::function<void(QWidget* window)> beginKeyAssignSheet, QWidget* parent);

  // Builds the hot-key group as the page's first group: the rows of addHotKeyRows named by `rows`,
  // the alternative hot keys in rows 3 to 5, the key sheet's button in row 6. The enable chain and
  // the alternative hot keys' texts then follow their settings, and the recorder is initialised.
  void addHotKeyGroup(const HotKeyRowsNames& rows, const HotKeyGroupNames& names, const HotKeyGroupFields& fields);

  // A group of its own at `index` of the content: a switch `check` bound to `key` and a button
  // `button` enabled while it is on, whose press opens `menu` (made afresh each time) under it.
  void addCheckMenuGroup(int index, const QString& switchTitle, const char* switchName, const std::string& key,
                         const QString& buttonTitle, const char* buttonName,
                         std::function<std::unique_ptr<QMenu>()> menu, QCheckBox*& check, QPushButton*& button);

  void hideEvent(QHideEvent* event) override;

  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;

 private:
  std::function<PWorkedInPopover*(int)> makePopover_;
  std::function<void(QWidget*)> beginKeyAssignSheet_;
  HotKeyRows rows_;
  QPushButton* alternativeButtons_[2] = {};
  QLabel* alternativeTexts_[2] = {};
  KeepDelayChain chain_;
  AlternativeHotKeyPopovers popovers_{this};
};

}  // namespace preferences
