// appearance_rows.h: the rows the overlays' appearance pages (the window list's and the desktop
// windows grid's) build alike: their group with its form, the preview button with its caption, the
// look pop-up, their sliders, a slider with the button of its popover, and the image refresh with
// its interval. Each page names its own settings, texts and objects. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <string>

#include "preferences/framework/numeric_controls.h"

namespace preferences {

// A group frame ("settingsGroup") of `parent` and its form, whose fields keep their own widths.
QFormLayout* makeAppearanceForm(QWidget* parent, QFrame*& group);

// A horizontal slider with `decimals` digits, at least 220 wide; bound to a key, it spans the key's range.
PSlider* makeAppearanceSlider(QWidget* parent, const char* name, int decimals);

// The checkable preview button with its caption beside it, hidden until the preview opens, as a
// row of `form`.
struct PreviewButtonRow {
  QPushButton* button = nullptr;
  QLabel* caption = nullptr;
};
PreviewButtonRow addPreviewButtonRow(QFormLayout* form, QWidget* parent, const QString& buttonTitle,
                                     const char* buttonName, const QString& captionTitle, const char* captionName);

// The look pop-up bound to `key`: `titles` tagged 1 system, 2 light, 3 dark and 0 darkest. Before
// the system had a dark mode the system's look is the light one: its item takes that title and the
// light and dark items are hidden.
QComboBox* makeLookPopUp(QWidget* parent, const char* name, const QString (&titles)[4], const SettingKey& key);

// `slider` with a checkable button after it, a row of `form` under `label`.
QPushButton* addSliderButtonRow(QFormLayout* form, QWidget* parent, const QString& label, PSlider* slider,
                                const QString& buttonTitle, const char* buttonName);

// The image refresh as a row of `form`: its switch bound to `switchKey`, and its interval (seconds
// in tenths, over the key's range) bound to `intervalKey` and enabled while the switch is on,
// remembering values under `recordKey` (empty: none).
struct RefreshRow {
  QCheckBox* check = nullptr;
  PStepper* interval = nullptr;
};
RefreshRow addRefreshRow(QFormLayout* form, QWidget* parent, const QString& switchTitle, const char* switchName,
                         const std::string& switchKey, const char* intervalName, const std::string& intervalKey,
                         const std::string& recordKey);

}  // namespace preferences
