// my_table_view.h: MyTableView, the table of Zentile's small list windows (applications to quit,
// relaunch or restart, favourite menu-bar items, preset items, workflow inputs): it tells its owner
// the height that shows a chosen number of rows, lets one column take up the spare width, and offers
// a right-click menu from its owner or, for lists of files, to show the clicked file in the file
// viewer. Its geometry follows the system version's table style. Main thread only.
#pragma once

#include <memory>

#include <QMenu>
#include <QPointer>
#include <QSizeF>
#include <QTableView>

namespace ui {

// The model role under which a row's arranged object (a QVariantMap record, with "path" for lists
// of files) is read; a model without it has no content binding.
inline constexpr int kArrangedObjectRole = Qt::UserRole + 1;

// A size constraint the owner's layout reads (its constant in points).
struct LayoutConstraint {
  double constant = 0;
};

class MyTableView;
class MyTableViewDelegate {
 public:
  virtual ~MyTableViewDelegate() = default;
  // The right-click menu, or null for none.
  virtual QMenu* contextualMenuInMyTableView(MyTableView&) { return nullptr; }
};

class MyTableView : public QTableView {
  Q_OBJECT

 public:
  // As built from an interface file: the inset style from macOS 11 on, the counts and switches off.
  explicit MyTableView(QWidget* parent = nullptr);

  // Sets the style geometry, gives the spare width to the resize column, sizes the height
  // constraint for the visible rows, widens the width constraint for the inset style and scrolls
  // to the first row.
  void awakeFromNib();

  // The height (points) that shows `rowCount` rows, header included; 0 or less asks for the
  // visible row count of the running system's style.
  double tableViewHeightWithRowCount(long rowCount) const;

  // The menu for a right click at `position` (viewport coordinates): the show-in-file-viewer item
  // for a row with an existing file, else the delegate's menu when switched on, else the view's own
  // menu (setMenu). The caller owns a menu made here.
  QMenu* menuForClick(const QPoint& position);
  // The show-in-file-viewer item's action: shows the path it carries, or beeps.
  void showInFider(QObject* sender);

  std::shared_ptr<MyTableViewDelegate> myDelegate() const { return myDelegate_; }
  void setMyDelegate(std::shared_ptr<MyTableViewDelegate> delegate) { myDelegate_ = std::move(delegate); }
  int visibleRowCount() const { return visibleRowCount_; }
  void setVisibleRowCount(int count) { visibleRowCount_ = count; }
  int visibleRowCount2() const { return visibleRowCount2_; }
  void setVisibleRowCount2(int count) { visibleRowCount2_ = count; }
  bool showsPathInFinder() const { return showsPathInFinder_; }
  void setShowsPathInFinder(bool on) { showsPathInFinder_ = on; }
  bool showsContextualMenu() const { return showsContextualMenu_; }
  void setShowsContextualMenu(bool on) { showsContextualMenu_ = on; }
  // The column that absorbs the spare width (-1: none).
  int resizeTableColumn() const { return resizeTableColumn_; }
  void setResizeTableColumn(int column) { resizeTableColumn_ = column; }
  void setHeightConstraint(std::weak_ptr<LayoutConstraint> c) { heightConstraint_ = std::move(c); }
  void setWidthConstraint(std::weak_ptr<LayoutConstraint> c) { widthConstraint_ = std::move(c); }

  // The platform table's metrics: 2 is the inset style.
  int tableStyle() const { return tableStyle_; }
  double rowHeight() const;
  void setRowHeight(double height);
  QSizeF intercellSpacing() const { return intercellSpacing_; }
  void setIntercellSpacing(QSizeF spacing) { intercellSpacing_ = spacing; }
  // The view's own menu, used when no other applies.
  QMenu* menu() const { return menu_; }
  void setMenu(QMenu* menu) { menu_ = menu; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::shared_ptr<MyTableViewDelegate> myDelegate_;
  int visibleRowCount_ = 0;
  int visibleRowCount2_ = 0;
  bool showsPathInFinder_ = false;
  bool showsContextualMenu_ = false;
  int resizeTableColumn_ = -1;
  std::weak_ptr<LayoutConstraint> heightConstraint_;
  std::weak_ptr<LayoutConstraint> widthConstraint_;
  int tableStyle_ = 0;
  QSizeF intercellSpacing_{3, 2};
  QPointer<QMenu> menu_;
};

}  // namespace ui
