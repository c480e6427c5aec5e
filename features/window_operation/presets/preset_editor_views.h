// preset_editor_views.h: the preset editor's own widgets — the table's model, the table that moves
// rows by dragging inside it, the editor's window (its close button asks the editor first) and the
// single-preset sheet's window as the shell sees it — and the few constants and row readers the
// editor's files share. Only the editor's files include it. Main thread.
#pragma once

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/bundle_resources.h"
#include "core/localization.h"
#include "core/model/own_window.h"
#include "features/window_operation/presets/preset_editor.h"
#include "features/window_operation/presets/preset_editor_rows.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/key_notation.h"
#include "ui/my_table_view.h"

namespace WindowOperation {

inline constexpr const char* kAllOrderUpKey = "FlagWindowOperationPresetAllOrderUp";
inline constexpr int kEditorColumnCount = 10;
inline constexpr int kHideColumn = 1;
inline constexpr int kRowHeight = 24;
inline constexpr int kEditorLevel = 8;
inline constexpr int kEditorAboveTweak = 3;

inline QString editorText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

inline std::string editorString(const platform::PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it == row.end() || it->second.kind() != platform::PlistValue::Kind::String ? std::string()
                                                                                    : it->second.toString();
}

inline bool editorFlag(const platform::PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->second.toBool();
}

// ---- The table's model: one row per editor row, the columns showing the row's display keys.

class PresetEditorModel : public QAbstractTableModel {
 public:
  PresetEditorModel(PresetEditor& editor, QObject* parent) : QAbstractTableModel(parent), editor_(editor) {
    titles_ = editorText(texts::kEditorColumns).split('|');
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(editor_.rows().size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kEditorColumnCount; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return titles_.value(section);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= editor_.rows().size()) return Qt::NoItemFlags;
    const platform::PlistDictionary& row = editor_.rows()[static_cast<std::size_t>(index.row())];
    if (isPresetEditorDivider(row)) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == kHideColumn) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= editor_.rows().size()) return {};
    const platform::PlistDictionary& row = editor_.rows()[static_cast<std::size_t>(index.row())];
    const bool divider = isPresetEditorDivider(row);
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == kHideColumn && !divider)
      return editorFlag(row, "hide") ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && column == 0 && editorString(row, "indexColor") == kPresetRowColorDisabled)
      return QPalette().color(QPalette::Disabled, QPalette::Text);
    if (role == Qt::ToolTipRole && column == 9) return QString::fromStdString(editorString(row, "remarkTooltip"));
    if (role == Qt::DecorationRole && column == 2 && !divider) return presetIcon(presetEditorRowIsAll(row));
    if (role == Qt::TextAlignmentRole && column >= 4 && column <= 7) {
      static const char* const keys[] = {"xAlignment", "yAlignment", "widthAlignment", "heightAlignment"};
      const auto it = row.find(keys[column - 4]);
      const bool right = it != row.end() && it->second.toInt() == 2;
      return QVariant::fromValue(Qt::Alignment(right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    }
    // The row between the two groups names the group below it, so that it reads as a heading.
    if (divider && role == Qt::ForegroundRole) return QPalette().color(QPalette::Disabled, QPalette::Text);
    if (role != Qt::DisplayRole) return {};
    if (divider) return column == 2 ? dividerTitle(static_cast<std::size_t>(index.row())) : QVariant();
    static const char* const names[] = {"x", "y", "width", "height"};
    switch (column) {
      case 0: return QString::fromStdString(editorString(row, "index"));
      case 2:
        return presetEditorRowHasTitle(row) ? QString::fromStdString(editorString(row, "item"))
                                            : QStringLiteral("――――――――");
      case 3: return QString::fromStdString(editorString(row, "displayString"));
      case 4:
      case 5:
      case 6:
      case 7: {
        const std::string name = names[column - 4];
        const std::string unit = editorString(row, (name + "Unit").c_str());
        const std::string value = editorString(row, (name + "String").c_str());
        return QString::fromStdString(unit.empty() ? value : value + " " + unit);
      }
      case 8:
        return QString::fromStdString(
            platform::keyNotationForDisplay(editorString(row, "hotkey1String") + editorString(row, "hotkey2String")));
      case 9: return QString::fromStdString(editorString(row, "remark"));
      default: return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != kHideColumn) return false;
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= editor_.rows().size() || isPresetEditorDivider(editor_.rows()[row])) return false;
    editor_.hideEditWindowOperationPresetItem(row, value.toInt() == Qt::Checked);
    return true;
  }
  void refresh() {
    beginResetModel();
    endResetModel();
  }
  void setApplicationIcon(const QIcon& icon) { applicationIcon_ = icon; }

 private:
  QVariant dividerTitle(std::size_t row) const {
    const auto& rows = editor_.rows();
    if (row + 1 >= rows.size()) return {};
    return presetEditorRowIsAll(rows[row + 1]) ? editorText(texts::kEditorAllApplications)
                                               : QString::fromStdString(editor_.applicationName());
  }
  QIcon presetIcon(bool all) const {
    if (!all) return applicationIcon_;
    if (allIcon_.isNull()) {
      const QImage image = core::imageNamed("WindowOperationAllTemplate", 2);
      if (!image.isNull()) allIcon_ = QIcon(QPixmap::fromImage(image));
    }
    return allIcon_;
  }
  PresetEditor& editor_;
  QStringList titles_;
  QIcon applicationIcon_;
  mutable QIcon allIcon_;
};

// ---- The table: rows move by dragging inside it; drops from anywhere else are refused.

class PresetEditorTable : public ui::MyTableView, public ui::MyTableViewDelegate {
 public:
  PresetEditorTable(PresetEditor& editor, QWidget* parent) : ui::MyTableView(parent), editor_(editor) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setShowGrid(false);
    // A restored scroll position is a position, not a row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab goes on to the buttons
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setStretchLastSection(true);
    setShowsContextualMenu(true);
  }
  QMenu* contextualMenuInMyTableView(ui::MyTableView&) override {
    const int row = rowAt(viewport()->mapFromGlobal(QCursor::pos()).y());
    if (row < 0 || static_cast<std::size_t>(row) >= editor_.rows().size() ||
        isPresetEditorDivider(editor_.rows()[static_cast<std::size_t>(row)]))
      return nullptr;
    auto* menu = new QMenu(this);
    QAction* duplicate = menu->addAction(editorText(texts::kDuplicate));
    connect(duplicate, &QAction::triggered, this, [this, row] { editor_.duplicateEditWindowOperationPresetItem(row); });
    return menu;
  }

 protected:
  void startDrag(Qt::DropActions) override {
    const std::vector<std::size_t> rows = editor_.selectedRows();
    if (rows.empty()) return;
    auto* data = new QMimeData();
    data->setData(kPresetRowsDragType, editor_.dragPayload(rows));
    QDrag drag(this);
    drag.setMimeData(data);
    drag.exec(Qt::MoveAction, Qt::MoveAction);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    judge(event);
    if (!event->isAccepted() && event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType))
      qCWarning(lcWindowOperation) << "a drag of preset rows that is not this table's own was refused"
                                   << (event->source() == this ? "(its rows could not be read)" : "");
  }
  void dragMoveEvent(QDragMoveEvent* event) override { judge(event); }
  void dropEvent(QDropEvent* event) override {
    const bool has = event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType);
    // Another program's data is never read: only this table's own drag can move rows.
    const bool own = event->source() == this;
    const QByteArray payload = has && own ? event->mimeData()->data(kPresetRowsDragType) : QByteArray();
    if (editor_.acceptDrop(own, has ? &payload : nullptr, dropRow(event->position().toPoint()))) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  void judge(QDragMoveEvent* event) {
    const bool has = event->mimeData() && event->mimeData()->hasFormat(kPresetRowsDragType);
    const bool own = event->source() == this;
    const QByteArray payload = has && own ? event->mimeData()->data(kPresetRowsDragType) : QByteArray();
    if (has && own && editor_.acceptableDrop(true, &payload)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }
  // Above the row under the point (the viewport's coordinates, where the view's drag events are
  // delivered), or below it in its lower half; past the last row: the end.
  std::size_t dropRow(const QPoint& inViewport) const {
    const int row = rowAt(inViewport.y());
    if (row < 0) return editor_.rows().size();
    const QRect r = visualRect(model()->index(row, 0));
    return static_cast<std::size_t>(inViewport.y() > r.center().y() ? row + 1 : row);
  }
  PresetEditor& editor_;
};

// ---- The window: its close button asks the editor first.

// The single-preset sheet as the shell and the engine see it: a window attached to the editor's.
class PresetItemSheetWindow : public core::OwnWindow {
 public:
  PresetItemSheetWindow(QWidget& sheet, core::OwnWindow& parent) : sheet_(sheet), parent_(parent) {}
  std::uint32_t windowNumber() const override {
    return sheet_.testAttribute(Qt::WA_WState_Created) ? static_cast<std::uint32_t>(sheet_.winId()) : 0;
  }
  bool isVisible() const override { return sheet_.isVisible(); }
  bool isKeyWindow() const override { return sheet_.isActiveWindow(); }
  bool canBecomeKey() const override { return true; }
  int level() const override { return parent_.level(); }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override {
    const QRect g = sheet_.frameGeometry();
    return platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  }
  void close() override { sheet_.close(); }
  void makeKeyWindow() override { sheet_.activateWindow(); }
  OwnWindow* sheetParent() const override { return &parent_; }

 private:
  QWidget& sheet_;
  core::OwnWindow& parent_;
};

class PresetEditorWindow : public QWidget, public core::OwnWindow {
 public:
  explicit PresetEditorWindow(PresetEditor& editor) : QWidget(nullptr, Qt::Window), editor_(editor) {}
  void setLevel(int level) { level_ = level; }
  void setSheet(core::OwnWindow* sheet) { sheet_ = sheet; }
  OwnWindow* attachedSheet() const override { return sheet_ && sheet_->isVisible() ? sheet_ : nullptr; }
  std::uint32_t windowNumber() const override {
    return testAttribute(Qt::WA_WState_Created) ? static_cast<std::uint32_t>(winId()) : 0;
  }
  bool isVisible() const override { return QWidget::isVisible(); }
  bool isKeyWindow() const override { return isActiveWindow(); }
  bool canBecomeKey() const override { return true; }
  int level() const override { return level_; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override {
    const QRect g = frameGeometry();
    return platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  }
  void close() override { QWidget::close(); }
  void makeKeyWindow() override {
    raise();
    activateWindow();
  }
  std::string title() const override { return windowTitle().toStdString(); }

 protected:
  // Return is the OK button's key, as in the sheet.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
      editor_.pushOKEditWindowOperationPresetItem();
      return event->accept();
    }
    QWidget::keyPressEvent(event);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) editor_.windowDidBecomeKey();
    return QWidget::event(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!editor_.closing_ && !editor_.windowShouldClose()) return event->ignore();
    event->accept();
    editor_.windowWillClose();
  }

 private:
  int level_ = 8;
  core::OwnWindow* sheet_ = nullptr;

 private:
  PresetEditor& editor_;
};

}  // namespace WindowOperation
