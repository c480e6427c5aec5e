#include "preferences/settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "platform/keys.h"
#include "preferences/adjust_windows/adjust_windows_pane.h"
#include "preferences/advanced/others_pane.h"
#include "preferences/advanced/scroll_adjust_pane.h"
#include "preferences/app_delegate.h"
#include "preferences/app_lists/app_list_panes.h"
#include "preferences/app_menu_bar/app_menu_bar_pane.h"
#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/desktop_windows/dw_basic_pane.h"
#include "preferences/desktop_windows/dw_gesture_panes.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/general/general_pane.h"
#include "preferences/hot_corners/hc_basic_pane.h"
#include "preferences/hot_corners/hc_corner_pages.h"
#include "preferences/hot_corners/hc_switch_space_panes.h"
#include "preferences/modifier_key_twice/modifier_double_press_pane.h"
#include "preferences/mouse_cursor/mouse_cursor_panes.h"
#include "preferences/mouse_cursor/warp_mouse_cursor_pane.h"
#include "preferences/mouse_trigger/mo_title_bar_height_pane.h"
#include "preferences/mouse_trigger/mo_title_bar_pane.h"
#include "preferences/mouse_trigger/mo_trigger_panes.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/quicktime_player/quicktime_player_pane.h"
#include "preferences/stage_manager/stage_manager_panes.h"
#include "preferences/switch_window/favorite_window_pane.h"
#include "preferences/switch_window/previous_window_appearance_pane.h"
#include "preferences/switch_window/window_hot_key_panes.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_basic_pane.h"
#include "preferences/window_list/wl_conditions_pane.h"
#include "preferences/window_list/wl_controller_pane.h"
#include "preferences/window_list/wl_exclusion_pane.h"
#include "preferences/window_list/wl_gesture_pane.h"
#include "preferences/window_list/wl_search_field.h"
#include "preferences/window_list/wl_trackpad_pane.h"
#include "preferences/window_manager/window_operation_basic_pane.h"
#include "preferences/window_manager/window_snap_pane.h"
#include "preferences/window_operation/advanced_pane.h"
#include "preferences/window_operation/customize_pane.h"
#include "preferences/window_operation/maximize_slim_pane.h"
#include "preferences/window_operation/menu_item_list_sheet.h"
#include "preferences/window_operation/preset_pane.h"
#include "preferences/window_operation/split_assist_appearance.h"
#include "preferences/window_operation/split_assist_panes.h"
#include "preferences/window_operation/tweak_gesture_pane.h"
#include "preferences/window_operation/tweak_grid_pane.h"
#include "ui/menu_item_keys.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString localizedName(const std::string& key) { return QString::fromStdString(core::localizedString(key)); }
QString localizedText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// A section's icon: a rounded tile in the section's colour with its initial, as settings
// applications show their sections.
QIcon sectionIcon(const std::string& iconName, const QString& name) {
  static const std::pair<const char*, QColor> colours[] = {
      {"GearIconTemplate", QColor(0x8e, 0x8e, 0x93)},
      {"WindowListIconTemplate", QColor(0x00, 0x7a, 0xff)},
      {"DesktopWindowsIconTemplate", QColor(0x34, 0xaa, 0xdc)},
      {"WindowManagerIconTemplate", QColor(0x58, 0x56, 0xd6)},
      {"HotCornerIconTemplate", QColor(0xff, 0x95, 0x00)},
      {"MouseTriggerIconTemplate", QColor(0xff, 0x3b, 0x30)},
      {"SwitchWindowIconTemplate", QColor(0x34, 0xc7, 0x59)},
      {"MouseCursorIconTemplate", QColor(0xaf, 0x52, 0xde)},
      {"AppMenuBarIconTemplate", QColor(0x5a, 0xc8, 0xfa)},
      {"SwitchActiveAppIconTemplate", QColor(0x30, 0xb0, 0xc7)},
      {"HideShowDockIconTemplate", QColor(0x64, 0x64, 0x6e)},
      {"AdjustWindowsIconTemplate", QColor(0xa2, 0x84, 0x5e)},
      {"ModifierKeyTwiceIconTemplate", QColor(0xff, 0x2d, 0x55)},
      {"QuickTimePlayerIconTemplate", QColor(0x1c, 0x1c, 0x1e)},
      {"StageManagerIconTemplate", QColor(0x00, 0xc7, 0xbe)},
  };
  QColor colour(0x8e, 0x8e, 0x93);
  for (const auto& c : colours)
    if (iconName == c.first) colour = c.second;
  QIcon icon;
  for (int size : {22, 44}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.24, size * 0.24);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour);
    p.fillPath(tile, gradient);
    QFont f;
    f.setPixelSize(static_cast<int>(size * 0.56));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name.left(1).toUpper());
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The pages that are built, by the class name the sidebar gives them; every other page is a stand-in
// with its title.
using PaneFactory = PViewController* (*)(const std::string& className, const QString& title);
template <typename Pane>
PViewController* makeTitled(const std::string&, const QString& title) {
  return new Pane(title);
}
template <typename Pane>
PViewController* makeNamed(const std::string& className, const QString& title) {
  return new Pane(className, title);
}

// The basic page opens the operations menu's item list as its sheet.
PViewController* makeWindowOperationBasicPane(const std::string&, const QString& title) {
  auto* pane = new PWOBasicViewController(title);
  pane->setMenuItemListMaker([] { return new PWOMenuItemListViewController(); });
  return pane;
}

const std::vector<std::pair<std::string, PaneFactory>>& builtPanes() {
  static const std::vector<std::pair<std::string, PaneFactory>> panes = {
      {"PGeneralViewController", makeTitled<PGeneralViewController>},
      {"PSwitchActiveAppViewController", makeNamed<PDeactivateAppViewController>},
      {"PHideShowDockViewController", makeTitled<PHideShowDockViewController>},
      {"PWLMouseGestureViewController", makeTitled<PWLMouseGestureViewController>},
      {"PWLTrackpadGestureViewController", makeTitled<PWLTrackpadGestureViewController>},
      {"PWLExclusionViewController", makeTitled<PWLExclusionViewController>},
      {"PWLControllerViewController", makeTitled<PWLControllerViewController>},
      {"PWLAppearanceViewController", makeTitled<PWLAppearanceViewController>},
      // The Adjust Windows page keeps the address the section table gives it.
      {"PAdjustWindowsViewController", makeTitled<PAutoResizeRepositionViewController>},
      {"PADOthersViewController", makeTitled<PAOtherViewController>},
      {"PAppMenuBarViewController", makeTitled<PAppMenuBarViewController>},
      {"PQuickTimePlayerViewController", makeTitled<PQuickTimePlayerViewController>},
      {"PWLSearchFieldViewController", makeTitled<PWLSearchFieldViewController>},
      {"PWOBasicViewController", makeWindowOperationBasicPane},
      {"PWOAdvancedViewController", makeTitled<PWOAdvancedViewController>},
      {"PWOCustomizeViewController", makeTitled<PWOCustomizeViewController>},
      {"PWOSplitAssistViewController", makeTitled<PWOSplitAssistViewController>},
      {"PWOSplitAssistAppearanceViewController", makeTitled<PWOSplitAssistAppearanceViewController>},
      {"PWOSplitAssistExclusionViewController", makeTitled<PWOSplitAssistExclusionViewController>},
      {"PWOMaximizeSlimViewController", makeTitled<PWOMaximizeSlimViewController>},
      {"PWOPresetViewController", makeTitled<PWOPresetViewController>},
      {"PWOTweakGridViewController", makeTitled<PWOTweakGridViewController>},
      {"PWOTweakGridMouseGestureViewController", makeTitled<PWOTweakGridMouseGestureViewController>},
      {"PWLBasicViewController", makeTitled<PWLBasicViewController>},
      {"PWLListConditionsViewController", makeTitled<PWLListConditionsViewController>},
      {"PModifierFlagDoublePressViewController", makeTitled<PModifierFlagDoublePressViewController>},
      {"PADAdjustScrollingViewController", makeNamed<PAScrollAdjustViewController>},
      {"PSWFavoriteWindowViewController", makeTitled<PFavoriteWindowViewController>},
      // The Switch Window, Mouse Cursor and Stage Manager pages keep the addresses the section
      // table gives them.
      {"PSWPreviousWindowViewController", makeNamed<PPreviousWindowViewController>},
      {"PSWPreviousWindowThumbnailViewController", makeNamed<PPreviousWindowThumbnailViewController>},
      {"PSWPreviousWindowThumbnailAppearanceViewController",
       makeNamed<PPreviousWindowThumbnailAppearanceViewController>},
      {"PSWDeminimizeWindowViewController", makeNamed<PRecentlyMinimizedWindowViewController>},
      {"PSWSendWindowBackwardViewController", makeNamed<PSendWindowToBackViewController>},
      {"PSWFocusWindowViewController", makeNamed<PFocusWindowViewController>},
      {"PSWFocusWindowDisplayViewController", makeNamed<PFocusWindowDisplayViewController>},
      {"PMCMoveMouseCursorViewController", makeNamed<PMoveMouseCursorViewController>},
      {"PMCHideMouseCursorViewController", makeNamed<PHideMouseCursorViewController>},
      {"PMCWarpMouseCursorViewController", makeNamed<PWarpMouseCursorViewController>},
      {"PSMSwitchStageViewController", makeNamed<PSMSwitchStageViewController>},
      {"PSMSideStageViewController", makeNamed<PSMNumberStageViewController>},
      {"PSMPreviousStageViewController", makeNamed<PSMPreviousStageViewController>},
      // The Snap page keeps the address the section table gives it.
      {"PWOSnapViewController", makeTitled<PWOWindowSnapViewController>},
      {"PDWBasicViewController", makeTitled<PDWBasicViewController>},
      {"PDWAppearanceViewController", makeTitled<PDWAppearanceViewController>},
      {"PDWExclusionViewController", makeTitled<PDWExclusionViewController>},
      {"PDWMouseGestureViewController", makeTitled<PDWMouseGestureViewController>},
      {"PDWTrackpadGestureViewController", makeTitled<PDWTrackpadGestureViewController>},
      {"PHCBasicViewController", makeTitled<PHCBasicViewController>},
      // The switch-space pages keep the addresses the section table gives them.
      {"PHCSwitchSpaceViewController", makeNamed<PHCSpaceChangeViewController>},
      {"PHCSwitchSpaceAppearanceViewController", makeNamed<PHCSpaceChangeAppearanceViewController>},
      {"PHCWindowListViewController", makeTitled<PHCWindowListViewController>},
      {"PHCWindowListAppearanceViewController", makeTitled<PHCWindowListAppearanceViewController>},
      {"PHCDesktopWindowsViewController", makeTitled<PHCDesktopWindowsViewController>},
      {"PHCDesktopWindowsAppearanceViewController", makeTitled<PHCDesktopWindowsAppearanceViewController>},
      {"PHCDesktopWindowsExclusionViewController", makeTitled<PHCDesktopWindowsExclusionViewController>},
      {"PHCDisableViewController", makeTitled<PHCDisableViewController>},
      {"PMOTitleBarViewController", makeTitled<PMOTitleBarViewController>},
      {"PMOTitleBarHeightViewController", makeTitled<PMOTitleBarHeightViewController>},
      {"PMOControlButtonViewController", makeTitled<PMOControlButtonViewController>},
      {"PMOTabBarViewController", makeTitled<PMOTabBarViewController>},
      {"PMOMenuBarViewController", makeTitled<PMOMenuBarViewController>},
  };
  return panes;
}

PaneFactory builtPane(const std::string& className) {
  for (const auto& [name, make] : builtPanes())
    if (name == className) return make;
  return nullptr;
}

PViewController* makePane(const std::string& className, const QString& title) {
  if (PaneFactory make = builtPane(className)) return make(className, title);
  return new StandInPane(className, title);
}

constexpr const char* kFrameKey = "PreferencesWindowFrame";

}  // namespace

bool settingsPageBuilt(const std::string& mainName, const std::string& subName) {
  for (const auto& section : settingsSections(MyMethod::systemVersion(), stageManagerOffered(), dockOffered())) {
    if (!mainName.empty() && section.className != mainName) continue;
    if (subName.empty()) {
      if (mainName.empty()) return false;
      return !section.subPages.empty() || builtPane(section.className);
    }
    for (const auto& page : section.subPages)
      if (page.className == subName) return builtPane(page.className) != nullptr;
  }
  return false;
}

void applySettingsWindowStyle(QApplication& app) {
  QApplication::setStyle("Fusion");
  const QPalette palette = QApplication::palette();
  const QColor window = palette.color(QPalette::Window);
  const QColor sidebar = window.lightness() > 128 ? window.darker(104) : window.lighter(115);
  const QColor highlight = palette.color(QPalette::Highlight);
  app.setStyleSheet(
      QString(R"(
    preferences--PTableView { background: %1; border: none; padding: 6px 6px; outline: none; }
    preferences--PTableView[sidebarLevel="2"] { background: %2; }
    preferences--PTableView::item { border-radius: 6px; padding: 2px 6px; margin: 1px 0px; color: palette(text); }
    preferences--PTableView::item:selected { background: %3; color: palette(highlighted-text); }
    preferences--PTableView::item:selected:!active { background: %4; color: palette(text); }
    QFrame#settingsGroup { background: palette(base); border: 1px solid %5; border-radius: 8px; }
  )")
          .arg(sidebar.name(), window.name(), highlight.name(), window.darker(118).name(), window.darker(112).name()));
}

// ViewController

ViewController::ViewController(QWidget* parent) : QWidget(parent) {
  sections_ = settingsSections(MyMethod::systemVersion(), stageManagerOffered(), dockOffered());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  mainTableView = new PTableView(this);
  mainTableView->setObjectName("mainTableView");
  mainTableView->setProperty("sidebarLevel", 1);
  row->addWidget(mainTableView);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  row->addWidget(line);
  mainTabViewController = new QStackedWidget(this);
  row->addWidget(mainTabViewController, 1);

  QStringList names;
  for (const auto& spec : sections_) {
    const QString name = localizedName(spec.nameKey);
    names << name;
    new QListWidgetItem(sectionIcon(spec.iconName, name), name, mainTableView);
    if (spec.subPages.empty()) {
      mainTabViewController->addWidget(makePane(spec.className, name));
      continue;
    }
    auto* container = new PSubViewController(spec.className, name, spec.selectedIndexKey);
    for (const auto& page : spec.subPages) {
      const QString pageName = localizedName(page.nameKey);
      const std::string pageClass = page.className;
      container->addPage(pageName, page.level, pageClass,
                         [pageClass, pageName] { return makePane(pageClass, pageName); });
    }
    container->fitSidebar();
    container->subTableView->keyDown = [this](PTableView* t, QKeyEvent* e) { return keyDownInPTableView(t, e); };
    mainTabViewController->addWidget(container);
  }
  // The sidebar fits the widest name with its icon.
  const QFontMetrics metrics(mainTableView->font());
  int widest = 0;
  for (const QString& n : names) widest = std::max(widest, metrics.horizontalAdvance(n));
  mainTableView->setFixedWidth(std::max(199, widest + 29 + 40));
  mainTableView->keyDown = [this](PTableView* t, QKeyEvent* e) { return keyDownInPTableView(t, e); };
  mainTableView->setCurrentRow(0);
  connect(mainTableView, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });

  AppDelegate* delegate = AppDelegate::shared();
  connect(delegate, &AppDelegate::openPreferencesSetting, this,
          [this](const PreferencesNavigationRequest& r) { changeTableViewSelection(r); });
  // Zentile's requests come with this process's id as object, and only from Zentile itself.
  auto& center = delegate->center();
  const std::string self = std::to_string(delegate->orvanPreferencesPID());
  QPointer<ViewController> alive(this);
  observations_.push_back(center.observe(
      std::string("Zentile.openPreferences"), self,
      [alive](const platform::DistributedNotification& n) {
        if (alive) alive->openPreferences(n);
      },
      [delegate](const platform::DistributedNotification& n) {
        return delegate->isMessageFromZentile(n, "Zentile.openPreferences");
      }));
  for (const char* name :
       {"Zentile.preferencesShortCutRegisterHotKeyError", "Zentile.preferencesShortCutIsRecordingHotKey",
        "Zentile.preferencesShortCutDidUnregisterHotKey"}) {
    const std::string answer = name;
    observations_.push_back(center.observe(
        answer, self,
        [alive](const platform::DistributedNotification& n) {
          if (alive) alive->shortCutNotification(n);
        },
        [delegate, answer](const platform::DistributedNotification& n) {
          return delegate->isMessageFromZentile(n, answer);
        }));
  }
}

void ViewController::shortCutNotification(const platform::DistributedNotification& n) {
  auto* delegate = AppDelegate::shared();
  // Without a focused recorder the answer is for nobody.
  if (!delegate->focusRecorder || !delegate->focusRecorderPane) return;
  ShortCutAnswerReceiver* pane = delegate->focusRecorderPane;
  if (n.name == "Zentile.preferencesShortCutRegisterHotKeyError") pane->shortCutRegisterHotKeyError(n);
  else if (n.name == "Zentile.preferencesShortCutIsRecordingHotKey") pane->shortCutIsRecordingHotKey(n);
  else if (n.name == "Zentile.preferencesShortCutDidUnregisterHotKey") pane->shortCutDidUnregisterHotKey(n);
}

ViewController::~ViewController() = default;

PViewController* ViewController::section(int index) const {
  return qobject_cast<PViewController*>(mainTabViewController->widget(index));
}

PViewController* ViewController::sectionNamed(const std::string& className) const {
  for (int i = 0; i < mainTabViewController->count(); ++i)
    if (section(i)->className() == className) return section(i);
  return nullptr;
}

PViewController* ViewController::currentSection() const {
  return qobject_cast<PViewController*>(mainTabViewController->currentWidget());
}

namespace {

// The stored selection counts the rows as a desktop with a Dock shows them, so a row after the
// hidden Dock section keeps its number on every desktop: on X11 Adjust Windows is row 10 on
// screen and 11 in the settings file.
std::vector<SectionSpec> sectionsCountedForStorage() {
  return settingsSections(MyMethod::systemVersion(), stageManagerOffered(), true);
}

}  // namespace

void ViewController::selectionChanged() {
  const int row = mainTableView->currentRow();
  mainTabViewController->setCurrentIndex(row >= 0 && row < mainTabViewController->count() ? row : 0);
  if (auto* s = currentSection()) s->viewWillAppear();
  std::int64_t stored = row;
  if (row >= 0 && row < static_cast<int>(sections_.size())) {
    const std::vector<SectionSpec> counted = sectionsCountedForStorage();
    for (std::size_t i = 0; i < counted.size(); ++i)
      if (counted[i].className == sections_[static_cast<std::size_t>(row)].className)
        stored = static_cast<std::int64_t>(i);
  }
  auto& own = AppDelegate::shared()->ownDefaults();
  own.set("SelectedIndex", PlistValue::integer(stored));
  AppDelegate::shared()->setGoBackFlag(false);
}

void ViewController::viewWillAppear() {
  const auto stored = AppDelegate::shared()->ownDefaults().integerForKey("SelectedIndex");
  // A section this desktop does not show (the Dock's on X11) opens the first row.
  std::int64_t row = 0;
  const std::vector<SectionSpec> counted = sectionsCountedForStorage();
  if (stored > 0 && stored < static_cast<std::int64_t>(counted.size()))
    for (std::size_t i = 0; i < sections_.size(); ++i)
      if (sections_[i].className == counted[static_cast<std::size_t>(stored)].className)
        row = static_cast<std::int64_t>(i);
  if (row > 0 && row < mainTableView->count() && row != mainTableView->currentRow())
    mainTableView->selectRow(static_cast<int>(row));
  else if (auto* s = currentSection()) s->viewWillAppear();
}

bool ViewController::keyDownInPTableView(PTableView* table, QKeyEvent* event) {
  const bool left = event->key() == Qt::Key_Left, right = event->key() == Qt::Key_Right;
  if (!left && !right) return false;
  if (table == mainTableView) {
    if (right) {
      if (auto* container = qobject_cast<PSubViewController*>(currentSection()))
        container->subTableView->setFocus(Qt::TabFocusReason);
    }
    return true;
  }
  if (left) mainTableView->setFocus(Qt::TabFocusReason);
  return true;
}

void ViewController::changeTableViewSelection(const PreferencesNavigationRequest& request) {
  auto* delegate = AppDelegate::shared();
  // What hangs on the window goes first: a file panel is cancelled, never confirmed; a pane sheet
  // ends.
  for (QFileDialog* panel : window()->findChildren<QFileDialog*>())
    if (panel->isVisible()) panel->reject();
  for (PSheetViewController* sheet : window()->findChildren<PSheetViewController*>())
    if (sheet->sheetWindow() && sheet->sheetWindow()->isVisible()) sheet->closeSheetWindow();

  bool goBack = request.goBack;
  const bool hasMain = !request.mainName.empty(), hasSub = !request.subName.empty();

  // The place before anything moves.
  std::string currentMain, currentSub;
  QString title;
  if (!goBack) {
    if (auto* s = currentSection()) {
      currentMain = s->className();
      title = s->titleText();
      if (auto* container = qobject_cast<PSubViewController*>(s)) {
        if (auto* page = container->currentPage()) {
          currentSub = page->className();
          const QString pageTitle = page->titleText();
          title = title.isEmpty() ? pageTitle
                                  : QString::fromStdString(core::localizedFormat(
                                        texts::kGoBackPlace, {title.toStdString(), pageTitle.toStdString()}));
        }
      }
    }
  }

  QWidget* focus = nullptr;
  if (hasMain) {
    for (int i = 0; i < mainTabViewController->count() && i < mainTableView->count(); ++i) {
      if (section(i)->className() != request.mainName) continue;
      mainTableView->selectRow(i);
      focus = mainTableView;
      break;
    }
  }
  if (hasSub) {
    if (auto* container = qobject_cast<PSubViewController*>(currentSection())) {
      for (int j = 0; j < container->pageCount() && j < container->subTableView->count(); ++j) {
        if (container->pageClassName(j) != request.subName) continue;
        container->subTableView->selectRow(j);
        focus = container->subTableView;
        break;
      }
    }
  }
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  else goBack = true;

  // The go-back target: the place before a request that moved the window.
  auto& own = delegate->ownDefaults();
  const bool moved = (hasMain && request.mainName != currentMain) || (hasSub && request.subName != currentSub);
  if (goBack || !moved || (currentMain.empty() && currentSub.empty())) {
    delegate->clearGoBackTarget();
    return;
  }
  delegate->setGoBackFlag(true);
  if (!currentMain.empty()) own.set("GoBackMainName", PlistValue::string(currentMain));
  else own.remove("GoBackMainName");
  if (!currentSub.empty()) own.set("GoBackSubName", PlistValue::string(currentSub));
  else own.remove("GoBackSubName");
  if (!title.isEmpty()) own.set("GoBackTooltip", PlistValue::string(title.toStdString()));
  else own.remove("GoBackTooltip");
}

void ViewController::openPreferences(const platform::DistributedNotification& n) {
  auto* delegate = AppDelegate::shared();
  qCDebug(lcPreferences) << "Zentile asks for the settings window" << (n.userInfo.empty() ? "" : "on a page");
  if (!delegate->shouldTerminate) {
    // The window is hidden while a pane lets the user pick another program's window; a request
    // meanwhile is dropped while that picker shows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->property("zentileWindowPicker").toBool()) return;
    delegate->shouldTerminate = true;
  }
  if (!n.userInfo.empty()) changeTableViewSelection(PreferencesNavigationRequest::fromUserInfo(n.userInfo));
  QWidget* w = window();
  w->show();
  w->raise();
  w->activateWindow();
}

// WindowController

WindowController::WindowController(QWidget* parent) : QMainWindow(parent) {
  setObjectName("PreferencesWindow");
  setWindowTitle(QString::fromStdString(AppDelegate::shared()->orvanPreferencesString()));
  content_ = new ViewController(this);
  setCentralWidget(content_);

  // The application menu.
  auto* delegate = AppDelegate::shared();
  QMenu* app = menuBar()->addMenu(localizedText(texts::kApplicationMenu));
  app->addAction(localizedText(texts::kAboutZentile), delegate, &AppDelegate::openAboutPanel);
  app->addSeparator();
  app->addAction(localizedText(texts::kQuitZentile), delegate, &AppDelegate::quitZentile);
  QAction* quit = app->addAction(localizedText(texts::kQuitPreferences), this, &QWidget::close);
  // Command-Q as the program's other keys are named (Super on X11); the desktop's own quit key works too.
  ui::setMenuItemKeys(*quit, platform::kModifierCommand, Qt::Key_Q, QStringLiteral("Q"), {QKeySequence::Quit});
  QMenu* go = menuBar()->addMenu(localizedText(texts::kNavigateMenu));
  goBackMenuItem = go->addAction(localizedText(texts::kGoBack), delegate, &AppDelegate::goBack);
  ui::setMenuItemKeys(*goBackMenuItem, platform::kModifierCommand, Qt::Key_BracketLeft, QStringLiteral("["),
                      {QKeySequence::Back});
  goBackMenuItem->setEnabled(delegate->goBackEnabled());
  connect(delegate, &AppDelegate::goBackEnabledChanged, goBackMenuItem, &QAction::setEnabled);

  windowDidLoad();
}

void WindowController::windowDidLoad() {
  const QSize minimum(960, 540);
  setMinimumSize(minimum);
  const std::string saved = AppDelegate::shared()->ownDefaults().stringForKey(kFrameKey);
  if (!saved.empty() && restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)))) return;
  // First run: 1200 x 700 within the screen's free area, never below the minimum, centred.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect visible = screen ? screen->availableGeometry() : QRect();
  QSize size(std::min(1200, visible.width()), std::min(700, visible.height()));
  size = size.expandedTo(minimum);
  resize(size);
  move(static_cast<int>(std::floor(visible.x() + visible.width() / 2.0F - size.width() / 2.0F)),
       static_cast<int>(std::ceil(visible.y() + visible.height() / 2.0F - size.height() / 2.0F)));
}

void WindowController::saveFrame() {
  AppDelegate::shared()->ownDefaults().set(kFrameKey, PlistValue::string(saveGeometry().toBase64().toStdString()));
}

double WindowController::windowScreenRefreshRate() {
  if (refreshRate_ > 0) return refreshRate_;
  const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
  refreshRate_ = screen ? static_cast<float>(screen->refreshRate()) : 0;
  if (refreshRate_ <= 0) refreshRate_ = 60.0;
  return refreshRate_;
}

void WindowController::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  content_->viewWillAppear();
  if (QWindow* handle = windowHandle())
    connect(handle, &QWindow::screenChanged, this, [this] {
      if (AppDelegate::shared()->orvanLaunched) refreshRate_ = 0;
    });
}

void WindowController::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  auto* delegate = AppDelegate::shared();
  if (!delegate->orvanLaunched) return;
  if (event->type() == QEvent::ActivationChange && !isActiveWindow())
    emit delegate->relayed("ZentilePreferences.preferencesWindowDidResignKey");
  if (event->type() == QEvent::WindowStateChange) {
    const bool full = windowState().testFlag(Qt::WindowFullScreen);
    const bool wasFull = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowFullScreen);
    if (full && !wasFull) emit delegate->relayed("ZentilePreferences.preferencesWindowWillEnterFullScreen");
    if (!full && wasFull) emit delegate->relayed("ZentilePreferences.preferencesWindowWillExitFullScreen");
  }
}

void WindowController::closeEvent(QCloseEvent* event) {
  saveFrame();
  auto* delegate = AppDelegate::shared();
  if (!delegate->shouldTerminate) {
    hide();
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  QApplication::quit();
}

}  // namespace preferences
