// snap_bar_button.h: PWOWSBarButton, the button beside a snap target of the snap assignment sheet
// whose assignment is the snap bar. It pictures the bar as a row of small operation icons and
// separator lines (snapBarButtonItems), each with its title as tooltip, and opens the target's
// snap-bar list when clicked (checked while the list shows). It only displays; it writes nothing.
// Main thread only.
#pragma once

#include <QToolButton>
#include <vector>

#include "platform/plist_value.h"
#include "preferences/window_manager/snap_bar_entries.h"

namespace preferences {

class PWOWSBarButton : public QToolButton {
  Q_OBJECT

 public:
  explicit PWOWSBarButton(int snapEdge, QWidget* parent = nullptr);

  int tag() const { return tag_; }
  const platform::PlistArray& snapBarList() const { return snapBarList_; }
  const platform::PlistArray& allPresetArray() const { return allPresetArray_; }
  bool mergeSameFlag() const { return mergeSameFlag_; }
  double viewWidth() const { return viewWidth_; }
  // Each setter rebuilds the items when the value changed.
  void setSnapBarList(const platform::PlistArray& list);
  void setAllPresetArray(const platform::PlistArray& presets);
  void setMergeSameFlag(bool on);
  void setViewWidth(double width);
  // Rebuilds the items from the list (nothing while the width is 0 or less).
  void updateItems();
  // The items shown, left to right, and how often they were rebuilt.
  const std::vector<SnapBarButtonItem>& items() const { return items_; }
  int rebuildCount() const { return rebuilds_; }
  // 1 while the button is pressed or checked (separators white, icons light), else 0.
  int backgroundStyle() const { return backgroundStyle_; }

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int tag_;
  platform::PlistArray snapBarList_, allPresetArray_;
  bool mergeSameFlag_ = false;
  double viewWidth_ = 0;
  std::vector<SnapBarButtonItem> items_;
  int backgroundStyle_ = 0;
  double scaleFactor_ = 1.0;
  int rebuilds_ = 0;
};

}  // namespace preferences
