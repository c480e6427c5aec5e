// circular_button.h: WLRoundButton, the window list's small circular image buttons (close,
// minimise, enlarge the preview and take it back). A plain button plus: a bezel drawn by name for
// its state and look (half opacity while disabled), an optional right click tracked through a mouse
// grab of the button and reported to a delegate, during which the button shows its alternate image
// and takes presses even when disabled, and a disable flag that ignores every press without looking
// disabled. Free of the list's controller, so the settings application's preview can use it.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include <QAbstractButton>
#include <QImage>

#include "core/system/system_version_codes.h"

class QMouseEvent;

namespace ui {

class WLRoundButton;

class WLRoundButtonDelegate {
 public:
  virtual ~WLRoundButtonDelegate() = default;
  // The right button was released over the button; `event` is that release.
  virtual void rightMouseClickInWLRoundButton(WLRoundButton& button, const QMouseEvent& event) {
    (void)button, (void)event;
  }
};

class WLRoundButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit WLRoundButton(std::int32_t systemVersion = MyMethod::kSystemVersion13, QWidget* parent = nullptr);

  WLRoundButtonDelegate* delegate() const { return delegate_; }
  void setDelegate(WLRoundButtonDelegate* delegate) { delegate_ = delegate; }

  long long appearanceType() const { return appearanceType_; }
  bool darkModeFlag() const { return darkModeFlag_; }
  bool highContrastFlag() const { return highContrastFlag_; }
  // An unchanged value does nothing; a new one redraws.
  void setAppearanceType(long long type);
  void setDarkModeFlag(bool on);
  void setHighContrastFlag(bool on);

  bool disableFlag() const { return disableFlag_; }
  void setDisableFlag(bool on) { disableFlag_ = on; }
  bool rightMouseClickEnable() const { return rightMouseClickEnable_; }
  void setRightMouseClickEnable(bool on) { rightMouseClickEnable_ = on; }

  // The button's own enabled state: a disabled button draws at half opacity and ignores left
  // presses, yet still receives the right click. Deferred to the click's end while one is tracked.
  bool isButtonEnabled() const { return enabled_; }
  void setButtonEnabled(bool enabled);
  QImage image() const { return image_; }
  // While a right click shows the alternate image, the newest image waits for the click's end.
  void setImage(const QImage& image);
  QImage alternateImage() const { return alternateImage_; }
  void setAlternateImage(const QImage& image) { alternateImage_ = image; }
  // Images drawn in white as templates, tinted to stand out on the bezel of the button's look.
  void setTemplateImages(bool on) {
    templateImages_ = on;
    update();
  }

  bool isTrackingRightClick() const { return tracking_; }
  // The bezel image's name for the current state.
  std::string bezelName() const;

  QSize sizeHint() const override { return {30, 30}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void beginRightClick(QMouseEvent* event);
  void endRightClick(QMouseEvent* event);

  std::int32_t systemVersion_;
  WLRoundButtonDelegate* delegate_ = nullptr;
  long long appearanceType_ = 0;
  bool darkModeFlag_ = false;
  bool highContrastFlag_ = false;
  bool disableFlag_ = false;
  bool rightMouseClickEnable_ = false;
  bool enabled_ = true;
  QImage image_, alternateImage_;
  bool templateImages_ = false;
  // The right click being tracked: what to restore at its end.
  bool tracking_ = false;
  bool rightInside_ = false;
  bool defaultEnabled_ = true;
  std::optional<QImage> defaultImage_;
};

}  // namespace ui
