// thumbnail_advanced_pane.h: the thumbnail-limits popover the appearance pages of the desktop
// windows overlay (type 0), the hot corners' thumbnail strip (1) and the split assist (2) open from
// a toggle button: a thumbnail's narrowest and widest aspect ratio, the minimum columns (or rows, or
// thumbnails, by wording), and limits to the list's length and, for the overlay only, its height.
// All three edit the same settings of Zentile's settings store; the aspect-ratio minimum is kept at
// or below the maximum whichever of them moves.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <memory>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

class PThumbnailAdvancedViewController : public PViewController {
  Q_OBJECT

 public:
  // `type` and `wording` as the opener sets them before the view is made.
  explicit PThumbnailAdvancedViewController(int type, int wording = 0, QWidget* parent = nullptr);
  ~PThumbnailAdvancedViewController() override;

  // Shows the popover under `anchor` (the opener's toggle button); it closes as a popup does.
  void popUp(QWidget* anchor);

  int thumbnailAdvancedType() const { return type_; }
  int thumbnailListMinimumColumnsType() const { return wording_; }
  // Changes the minimum-columns wording; the labels follow at once.
  void setThumbnailListMinimumColumnsType(int wording);
  void updateThumbnailListMinimumColumnsTextField();
  // The aspect ratio the open preview uses ("" while none is open), shown under the limits.
  const QString& thumbnailSizeAspectRatioString() const { return ratio_; }
  void setThumbnailSizeAspectRatioString(const QString& ratio);

  // The bindings' setters of the two aspect-ratio limits: each keeps the minimum at or below the
  // maximum by writing the other limit.
  void setThumbnailSizeAspectRatioMinimum(double minimum);
  void setThumbnailSizeAspectRatioMaximum(double maximum);
  std::optional<double> thumbnailSizeAspectRatioMinimum() const { return minimum_; }
  std::optional<double> thumbnailSizeAspectRatioMaximum() const { return maximum_; }

  PSlider* thumbnailSizeAspectRatioMinimumSlider = nullptr;
  PSlider* thumbnailSizeAspectRatioMaximumSlider = nullptr;
  PStepper* thumbnailSizeAspectRatioMinimumField = nullptr;
  PStepper* thumbnailSizeAspectRatioMaximumField = nullptr;
  QLabel* thumbnailListMinimumColumnsTextField = nullptr;
  QLabel* thumbnailListMinimumColumnsDescriptionTextField = nullptr;
  PStepper* thumbnailListMinimumColumns = nullptr;
  QCheckBox* checkThumbnailListLimitLength = nullptr;
  PStepper* thumbnailListLimitLengthMaximumCount = nullptr;
  QCheckBox* checkThumbnailListLimitHeight = nullptr;  // null for types 1 and 2
  PStepper* thumbnailListLimitHeightMaximumCount = nullptr;
  QLabel* thumbnailAdvancedCaptionTextField = nullptr;
  QLabel* thumbnailSizeAspectRatioTextField = nullptr;  // hidden while the ratio is empty

 private:
  int type_ = 0;
  int wording_ = 0;
  std::optional<double> minimum_, maximum_;
  QString ratio_;
  std::shared_ptr<platform::SettingsStore::Subscription> minimumBinding_, maximumBinding_;
};

}  // namespace preferences
