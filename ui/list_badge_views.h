// list_badge_views.h: the window list panel's two small state images. WLMinimizedHiddenImageView is
// the badge beside the selected window's application name: its application hidden, the window
// minimised, or both. WLMinHideIconImageView is the icon with a tool tip beside the filter bar that
// says how the minimised-window and hidden-window filters stand. Each picks one named image of the
// panel's artwork, shown as drawn or recoloured in its fill colour, and keeps each picked image until
// resetParameters (a new fill colour shows only after it). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QColor>
#include <QImage>
#include <QLabel>

namespace ui {

class WLMinimizedHiddenImageView : public QLabel {
  Q_OBJECT

 public:
  explicit WLMinimizedHiddenImageView(QWidget* parent = nullptr);

  // Bits: 1 the application is hidden, 2 the window is minimised; other bits are ignored.
  std::int32_t minimizedHiddenType() const { return type_; }
  void setMinimizedHiddenType(std::int32_t type);
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& color) { fill_ = color; }
  void resetParameters();

  // The image name of a type, empty for none.
  static std::string imageName(std::int32_t type);
  const std::string& shownImageName() const { return shown_; }
  QImage shownImage() const { return image_; }

 private:
  std::int32_t type_ = 0;
  QColor fill_;
  std::map<std::string, QImage> cache_;
  std::string shown_;
  QImage image_;
};

class WLMinHideIconImageView : public QLabel {
  Q_OBJECT

 public:
  explicit WLMinHideIconImageView(QWidget* parent = nullptr);

  // -1: the filter is not offered; else its selected segment, 0 or 1.
  std::int32_t minType() const { return minType_; }
  std::int32_t hideType() const { return hideType_; }
  void setMinType(std::int32_t type) { minType_ = type; }
  void setHideType(std::int32_t type) { hideType_ = type; }
  void updateMinTypeHideType(std::int32_t minType, std::int32_t hideType);
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& color) { fill_ = color; }
  void resetParameters();

  // The image name and the tool tip's text key of a pair of states, both empty for none.
  struct Names {
    std::string image, toolTipKey;
  };
  static Names names(std::int32_t minType, std::int32_t hideType);
  const std::string& shownImageName() const { return shown_; }
  QImage shownImage() const { return image_; }

 private:
  std::int32_t minType_ = -1, hideType_ = -1;
  QColor fill_;
  std::map<std::string, QImage> cache_;
  std::string shown_;
  QImage image_;
};

}  // namespace ui
