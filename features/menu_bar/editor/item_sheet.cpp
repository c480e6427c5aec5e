#include "features/menu_bar/editor/item_sheet.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/core_texts.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/menu_bar/editor/key_assign_keys.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace menu_bar {

namespace {

QString sheetQs(const std::string& s) { return QString::fromStdString(s); }
QString sheetText(const core::TextKey& key) { return sheetQs(core::localizedString(key)); }

constexpr platform::ModifierFlags kBoxFlags[4] = {platform::kModifierControl, platform::kModifierOption,
                                                  platform::kModifierShift, platform::kModifierCommand};
// The key menu's keys, in the order it lists them.
constexpr std::int32_t kMenuKeys[] = {36,  48,  49, 51,  117, 53, 123, 124, 125, 126, 115, 119, 116, 121,
                                      122, 120, 99, 118, 96,  97, 98,  100, 101, 109, 103, 111, 76,  71};

const char* objectName(SheetKind kind) {
  switch (kind) {
    case SheetKind::MenuItem: return "favoriteItemMenuBarItemWindow";
    case SheetKind::SendKey: return "favoriteItemSendKeyWindow";
    case SheetKind::AppleScript: return "favoriteItemAppleScriptWindow";
    case SheetKind::Workflow: return "favoriteItemAutomatorWorkflowWindow";
  }
  return "";
}

// The file's display name without its extension.
std::string fileTitle(const std::string& path) {
  std::string name = platform::workspace().displayNameAtPath(path);
  if (name.empty()) name = QFileInfo(sheetQs(path)).fileName().toStdString();
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

ItemSheet::ItemSheet(ItemSheetHost& editor, SheetKind kind)
    : WidgetOwnWindow(nullptr, 8, MakeKey::Nothing), editor_(editor), kind_(kind) {
  dialog_ = std::make_unique<QDialog>(editor_.dialog());
  setWidget(*dialog_);
  dialog_->setObjectName(QString::fromLatin1(objectName(kind)));
  dialog_->setWindowModality(Qt::WindowModal);
  QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), [this] { end(); });
  auto* layout = new QVBoxLayout(dialog_.get());
  editLabel_ = new QLabel(sheetText(texts::kEditMode), dialog_.get());
  layout->addWidget(editLabel_);
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel(sheetText(texts::kTitleLabel), dialog_.get()), row, 0);
  title_ = new QLineEdit(dialog_.get());
  grid->addWidget(title_, row, 1);
  QObject::connect(title_, &QLineEdit::textChanged, dialog_.get(), [this] { validate(); });
  if (kind != SheetKind::MenuItem) {
    addTitle_ = new QPushButton(sheetText(texts::kAddTitle), dialog_.get());
    grid->addWidget(addTitle_, row, 2);
    QObject::connect(addTitle_, &QPushButton::clicked, dialog_.get(), [this] { addTitle(); });
  }
  ++row;
  switch (kind) {
    case SheetKind::MenuItem:
      grid->addWidget(new QLabel(sheetText(texts::kShortCutLabel), dialog_.get()), row, 0);
      shortCut_ = new QLabel(dialog_.get());
      grid->addWidget(shortCut_, row++, 1);
      grid->addWidget(new QLabel(sheetText(texts::kMenuLabel), dialog_.get()), row, 0);
      menuPath_ = new QLabel(dialog_.get());
      grid->addWidget(menuPath_, row++, 1);
      break;
    case SheetKind::SendKey: {
      grid->addWidget(new QLabel(sheetText(texts::kKeyLabel), dialog_.get()), row, 0);
      auto* keys = new QHBoxLayout;
      keyView_ = new KeyAssignView(dialog_.get());
      keyView_->setObjectName(QStringLiteral("favoriteItemSendKeyView"));
      keyView_->setDelegate(this);
      keyMenuButton_ = new QToolButton(dialog_.get());
      keyMenuButton_->setArrowType(Qt::DownArrow);
      keyMenu_ = std::make_unique<QMenu>();
      for (std::int32_t code : kMenuKeys) {
        const KeyAssignKey key = sendKeyMenuKey(code);
        QAction* a = keyMenu_->addAction(sheetQs(key.display));
        QObject::connect(a, &QAction::triggered, dialog_.get(), [this, code] { selectSendKey(code); });
      }
      QObject::connect(keyMenuButton_, &QToolButton::pressed, dialog_.get(),
                       [this] { keyMenu_->exec(keyMenuButton_->mapToGlobal(QPoint(2, keyMenuButton_->height()))); });
      keys->addWidget(keyView_, 1);
      keys->addWidget(keyMenuButton_);
      grid->addLayout(keys, row++, 1);
      auto* boxes = new QHBoxLayout;
      const core::TextKey* names[4] = {&texts::kControl, &texts::kOption, &texts::kShift, &texts::kCommand};
      for (int i = 0; i < 4; ++i) {
        modifiers_[i] = new QCheckBox(sheetText(*names[i]), dialog_.get());
        boxes->addWidget(modifiers_[i]);
      }
      grid->addLayout(boxes, row++, 1);
      break;
    }
    case SheetKind::AppleScript:
    case SheetKind::Workflow: {
      grid->addWidget(new QLabel(sheetText(texts::kFileLabel), dialog_.get()), row, 0);
      path_ = new QLineEdit(dialog_.get());
      path_->setReadOnly(true);
      grid->addWidget(path_, row, 1);
      auto* fileButtons = new QHBoxLayout;
      selectFile_ = new QPushButton(sheetText(texts::kSelectFile), dialog_.get());
      openFile_ = new QPushButton(sheetText(texts::kOpenFile), dialog_.get());
      fileButtons->addWidget(selectFile_);
      fileButtons->addWidget(openFile_);
      grid->addLayout(fileButtons, row++, 2);
      QObject::connect(selectFile_, &QPushButton::clicked, dialog_.get(), [this] { selectFile(); });
      QObject::connect(openFile_, &QPushButton::clicked, dialog_.get(), [this] { openFile(); });
      if (kind == SheetKind::Workflow) {
        askForInput_ = new QCheckBox(sheetText(texts::kAskForInput), dialog_.get());
        grid->addWidget(askForInput_, row++, 1);
      }
      break;
    }
  }
  layout->addLayout(grid);
  info_ = new QLabel(dialog_.get());
  layout->addWidget(info_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new QPushButton(sheetText(texts::kCancel), dialog_.get());
  ok_ = new QPushButton(sheetText(texts::kOK), dialog_.get());
  ok_->setDefault(true);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  QObject::connect(cancel_, &QPushButton::clicked, dialog_.get(), [this] { cancel(); });
  QObject::connect(ok_, &QPushButton::clicked, dialog_.get(), [this] { pushOK(); });
}

ItemSheet::~ItemSheet() = default;

core::OwnWindow* ItemSheet::sheetParent() const { return editor_.panel(); }

std::uint64_t ItemSheet::checkedFlags() const {
  std::uint64_t flags = 0;
  for (int i = 0; i < 4; ++i)
    if (modifiers_[i] && modifiers_[i]->isChecked()) flags |= kBoxFlags[i];
  return flags;
}

void ItemSheet::openFor(std::optional<std::size_t> editRow) {
  const auto& rows = editor_.rows();
  if (editRow && *editRow >= rows.size()) editRow.reset();
  if (kind_ == SheetKind::MenuItem && !editRow) return;
  editRow_ = editRow;
  const FavoriteMenuBarItem* f = editRow ? &rows[*editRow].favorite : nullptr;
  editLabel_->setVisible(editRow.has_value());
  title_->setText(f ? sheetQs(f->item) : QString());
  info_->clear();
  switch (kind_) {
    case SheetKind::MenuItem:
      shortCut_->setText(sheetQs(rows[*editRow].shortCut1 + rows[*editRow].shortCut2));
      menuPath_->setText(sheetQs(menuPathText(f->menuArray, editor_.pathSeparator())));
      break;
    case SheetKind::SendKey:
      if (f) keyView_->sendKeySetKeyAssign(static_cast<std::int32_t>(f->keyCode), f->cmdChar);
      else keyView_->sendKeySetKeyAssign(-1, "");
      for (int i = 0; i < 4; ++i)
        modifiers_[i]->setChecked(f && (static_cast<std::uint64_t>(f->cmdModifiers) & kBoxFlags[i]) != 0);
      keyView_->update();
      addTitle_->setEnabled(!keyView_->keyAssignString().empty());
      break;
    case SheetKind::AppleScript:
    case SheetKind::Workflow:
      path_->setText(f ? sheetQs(f->path) : QString());
      if (askForInput_) askForInput_->setChecked(f && f->subMenu);
      break;
  }
  validate();
  std::weak_ptr<int> alive = alive_;
  // The menu or button that asked has finished its event before the sheet begins.
  platform::runtime().async([this, alive] {
    if (alive.expired() || !editor_.isVisible()) return;
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    title_->setFocus();
  });
}

void ItemSheet::validate() {
  const bool titled = !title_->text().isEmpty();
  const auto fail = [this](const core::TextKey* key) {
    ok_->setEnabled(false);
    if (key) info_->setText(sheetText(*key));
  };
  switch (kind_) {
    case SheetKind::MenuItem:
      if (!titled) return fail(nullptr);
      break;
    case SheetKind::SendKey:
      if (keyView_->keyAssignCode() < 0) return fail(&texts::kSendKeyInfo);
      if (!titled) return fail(&texts::kTitleInfo);
      break;
    case SheetKind::AppleScript:
    case SheetKind::Workflow: {
      const bool hasPath = !path_->text().isEmpty();
      openFile_->setEnabled(hasPath);
      addTitle_->setEnabled(hasPath);
      if (!hasPath) return fail(&texts::kSelectFileInfo);
      if (!titled) return fail(&texts::kTitleInfo);
      break;
    }
  }
  ok_->setEnabled(true);
}

void ItemSheet::performedKeyAssign(KeyAssignView& view) {
  if (&view != keyView_) return;
  addTitle_->setEnabled(!keyView_->keyAssignString().empty());
  validate();
  title_->setFocus();
}

void ItemSheet::selectSendKey(std::int32_t keyCode) {
  const KeyAssignKey key = sendKeyMenuKey(keyCode);
  keyView_->setKeyAssignCode(keyCode);
  keyView_->setKeyAssignEquivalent(key.equivalent);
  keyView_->setKeyAssignString(key.display);
  performedKeyAssign(*keyView_);
}

void ItemSheet::selectFile() {
  if (!path_) {
    platform::uiServices().beep();
    return;
  }
  auto& store = editor_.settingsStore();
  auto& workspace = platform::workspace();
  const char* setting = kind_ == SheetKind::AppleScript ? "FavoriteItemAppleScriptDefaultDirectoryPath"
                                                        : "FavoriteItemAutomatorWorkflowDefaultDirectoryPath";
  const std::string home = workspace.homeDirectory();
  platform::OpenPanelRequest request;
  request.prompt = core::localizedString(texts::kSelect);
  // AppleScript files by their extension; a workflow is any executable file on this system.
  if (kind_ == SheetKind::AppleScript) request.allowedExtensions = {"scpt"};
  bool isDirectory = false;
  const std::string parent = QFileInfo(path_->text()).absolutePath().toStdString();
  const std::string remembered = expandTilde(store.stringForKey(setting), home);
  if (!path_->text().isEmpty() && workspace.fileExists(parent, &isDirectory) && isDirectory) request.directory = parent;
  else if (workspace.fileExists(remembered, &isDirectory) && isDirectory) request.directory = remembered;
  const auto chosen = platform::uiServices().runOpenPanel(request);
  if (chosen && !chosen->empty()) {
    path_->setText(sheetQs(chosen->front()));
    store.set(setting, platform::PlistValue::string(abbreviateWithTilde(
                           QFileInfo(sheetQs(chosen->front())).absolutePath().toStdString(), home)));
  }
  validate();
}

void ItemSheet::openFile() {
  if (!path_ || path_->text().isEmpty()) {
    if (openFile_) openFile_->setEnabled(false);
    platform::uiServices().beep();
    return;
  }
  const std::string path = path_->text().toStdString();
  auto& workspace = platform::workspace();
  if (workspace.fileExists(path)) {
    workspace.openFiles({path}, "", platform::LaunchOptions{}, [](const platform::LaunchResult&) {});
    return;
  }
  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(texts::kNoExistFormat, {workspace.displayNameAtPath(path)});
  alert.informativeText = core::localizedString(texts::kPath) + ": " + path;
  alert.buttons = {core::localizedString(core::texts::kOK)};
  platform::uiServices().runModalAlert(alert);
}

void ItemSheet::addTitle() {
  std::string suggestion;
  if (kind_ == SheetKind::SendKey) {
    suggestion = keyView_->sendKeyCmdChar();
    if (suggestion.empty()) {
      addTitle_->setEnabled(false);
      platform::uiServices().beep();
      return;
    }
    suggestion = modifierGlyphsForFlags(checkedFlags()) + suggestion;
  } else if (path_) {
    if (path_->text().isEmpty()) {
      addTitle_->setEnabled(false);
      platform::uiServices().beep();
      return;
    }
    suggestion = fileTitle(path_->text().toStdString());
  } else {
    platform::uiServices().beep();
    return;
  }
  // While the user edits the title it replaces the selection there; otherwise it is appended.
  if (title_->hasFocus()) title_->insert(sheetQs(suggestion));
  else title_->setText(title_->text() + sheetQs(suggestion));
  validate();
}

void ItemSheet::pushOK() {
  const std::string title = title_->text().toStdString();
  auto& rows = editor_.mutableRows();
  const auto beepAndKeep = [this] {
    ok_->setEnabled(false);
    platform::uiServices().beep();
  };
  const std::string separator = editor_.pathSeparator();
  const auto selectedOfType = [&](FavoriteType type) -> std::optional<std::size_t> {
    const std::set<std::size_t> selected = editor_.selection();
    if (selected.size() != 1 || *selected.begin() >= rows.size()) return std::nullopt;
    if (rows[*selected.begin()].favorite.type != static_cast<std::int64_t>(type)) return std::nullopt;
    return *selected.begin();
  };
  const auto changeRow = [&](FavoriteType type, const FavoriteMenuBarItem& made) {
    const auto row = selectedOfType(type);
    if (!row) {
      platform::uiServices().beep();
      return;
    }
    EditFavoriteMenuBarItemRow updated = editRowFor(made, separator, rows[*row].id);
    updated.index = rows[*row].index;
    if (!editor_.edited() && !(updated == rows[*row])) editor_.markEdited();
    rows[*row] = std::move(updated);
    editor_.refreshTable();
    editor_.updateButtons();
    editor_.recordUndo();
  };
  switch (kind_) {
    case SheetKind::MenuItem: {
      if (title.empty()) return beepAndKeep();
      editor_.captureViewState();
      const auto row = selectedOfType(FavoriteType::MenuItem);
      if (!row || rows[*row].favorite.menuArray.empty()) {
        platform::uiServices().beep();
        break;
      }
      FavoriteMenuBarItem made = rows[*row].favorite;
      // The new title is the last title of the path the pop-up finds the item by.
      made.menuArray.back() = title;
      made.item = title;
      changeRow(FavoriteType::MenuItem, made);
      break;
    }
    case SheetKind::SendKey: {
      if (title.empty() || keyView_->keyAssignCode() < 0) return beepAndKeep();
      FavoriteMenuBarItem made;
      made.item = title;
      made.cmdChar = keyView_->sendKeyCmdChar();
      made.cmdModifiers = static_cast<std::int64_t>(checkedFlags());
      made.keyCode = keyView_->keyAssignCode();
      made.type = static_cast<std::int64_t>(FavoriteType::SendKey);
      editor_.captureViewState();
      if (editMode()) changeRow(FavoriteType::SendKey, made);
      else editor_.insertNewRow(made);
      break;
    }
    case SheetKind::AppleScript:
    case SheetKind::Workflow: {
      const std::string path = path_->text().toStdString();
      if (title.empty() || path.empty()) return beepAndKeep();
      const FavoriteType type = kind_ == SheetKind::AppleScript ? FavoriteType::AppleScript : FavoriteType::Workflow;
      FavoriteMenuBarItem made;
      made.item = title;
      made.path = path;
      made.subMenu = askForInput_ && askForInput_->isChecked();
      made.type = static_cast<std::int64_t>(type);
      made.cmdModifiers = 0;
      editor_.captureViewState();
      if (editMode()) changeRow(type, made);
      else editor_.insertNewRow(made);
      break;
    }
  }
  end();
}

void ItemSheet::cancel() { end(); }

void ItemSheet::end() {
  if (dialog_->isVisible()) dialog_->hide();
}

}  // namespace menu_bar
