#include "preferences/framework/thumbnail_advanced_pane.h"

#include <QGridLayout>
#include <QScreen>

#include "core/localization.h"
#include "core/localized_format.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_texts.h"
#include "settings/preference_spec.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString thumbnailAdvancedText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

PStepper* thumbnailAdvancedField(QWidget* parent, int decimals, double increment, const std::string& recordKey) {
  auto* field = new PStepper(parent);
  field->setDecimals(decimals);
  field->setDefaultIncrement(increment);
  field->canOneTenth = decimals > 0;
  field->recordKey = recordKey;
  field->setAlignment(Qt::AlignRight);
  field->setMinimumWidth(80);
  return field;
}

}  // namespace

PThumbnailAdvancedViewController::PThumbnailAdvancedViewController(int type, int wording, QWidget* parent)
    : PViewController("PThumbnailAdvancedViewController", QString(), parent), type_(type), wording_(wording) {
  // A popover: no title, go-back button or scrolling.
  titleTextField->hide();
  goBackButton->hide();
  goBackButton = nullptr;
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto& store = pUDC();
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  int row = 0;

  // The aspect-ratio limits move on a logarithmic slider (0.1 to 10 over an even track).
  const auto log10 = std::make_shared<Log10ValueTransformer>();
  const auto ratioRow = [&](const core::TextKey& label, const char* key, const std::string& recordKey, PSlider** slider,
                            PStepper** field) {
    grid->addWidget(new QLabel(thumbnailAdvancedText(label), this), row, 0);
    *slider = new PSlider(this);
    (*slider)->setDecimals(2);
    (*slider)->recordKey = recordKey;
    *field = thumbnailAdvancedField(this, 3, 0.1, recordKey);
    (*field)->slider = *slider;
    grid->addWidget(*slider, row, 1);
    grid->addWidget(*field, row, 2);
    SettingBinding::bindValue(*slider, store, SettingKey::named(key), log10);
    SettingBinding::bindValue(*field, store, SettingKey::named(key));
    ++row;
  };
  ratioRow(texts::kAspectRatioMinimum, settingName(Setting::ThumbnailSizeAspectRatioMinimum),
           settings::recordKeyOf(settings::PreferenceKey::ThumbnailSizeAspectRatioMinimum),
           &thumbnailSizeAspectRatioMinimumSlider, &thumbnailSizeAspectRatioMinimumField);
  ratioRow(texts::kAspectRatioMaximum, settingName(Setting::ThumbnailSizeAspectRatioMaximum),
           settings::recordKeyOf(settings::PreferenceKey::ThumbnailSizeAspectRatioMaximum),
           &thumbnailSizeAspectRatioMaximumSlider, &thumbnailSizeAspectRatioMaximumField);

  thumbnailListMinimumColumnsTextField = new QLabel(this);
  grid->addWidget(thumbnailListMinimumColumnsTextField, row, 0);
  thumbnailListMinimumColumns = thumbnailAdvancedField(
      this, 0, 1, settings::recordKeyOf(settings::PreferenceKey::HotKeyCycleWindowsMinimumColumns));
  grid->addWidget(thumbnailListMinimumColumns, row++, 2);
  SettingBinding::bindValue(thumbnailListMinimumColumns, store, Setting::HotKeyCycleWindowsMinimumColumns);
  thumbnailListMinimumColumnsDescriptionTextField = new QLabel(this);
  thumbnailListMinimumColumnsDescriptionTextField->setWordWrap(true);
  thumbnailListMinimumColumnsDescriptionTextField->setForegroundRole(QPalette::PlaceholderText);
  grid->addWidget(thumbnailListMinimumColumnsDescriptionTextField, row++, 0, 1, 4);

  checkThumbnailListLimitLength = new QCheckBox(thumbnailAdvancedText(texts::kLimitLength), this);
  SettingBinding::bindChecked(checkThumbnailListLimitLength, store, Setting::FlagThumbnailListLimitLength);
  thumbnailListLimitLengthMaximumCount = thumbnailAdvancedField(
      this, 0, 1, settings::recordKeyOf(settings::PreferenceKey::ThumbnailListLimitLengthMaximumCount));
  SettingBinding::bindValue(thumbnailListLimitLengthMaximumCount, store, Setting::ThumbnailListLimitLengthMaximumCount);
  SettingBinding::bindEnabled(thumbnailListLimitLengthMaximumCount, store, Setting::FlagThumbnailListLimitLength);
  grid->addWidget(checkThumbnailListLimitLength, row, 0, 1, 2);
  grid->addWidget(thumbnailListLimitLengthMaximumCount, row, 2);
  grid->addWidget(new QLabel(thumbnailAdvancedText(texts::kThumbnailsUnit), this), row++, 3);

  // The height limit applies to the desktop windows overlay only.
  if (type_ <= 0) {
    checkThumbnailListLimitHeight = new QCheckBox(thumbnailAdvancedText(texts::kLimitHeight), this);
    SettingBinding::bindChecked(checkThumbnailListLimitHeight, store, Setting::FlagThumbnailListLimitHeight);
    thumbnailListLimitHeightMaximumCount = thumbnailAdvancedField(
        this, 0, 1, settings::recordKeyOf(settings::PreferenceKey::ThumbnailListLimitHeightMaximumCount));
    SettingBinding::bindValue(thumbnailListLimitHeightMaximumCount, store,
                              Setting::ThumbnailListLimitHeightMaximumCount);
    SettingBinding::bindEnabled(thumbnailListLimitHeightMaximumCount, store, Setting::FlagThumbnailListLimitHeight);
    grid->addWidget(checkThumbnailListLimitHeight, row, 0, 1, 2);
    grid->addWidget(thumbnailListLimitHeightMaximumCount, row, 2);
    grid->addWidget(new QLabel(thumbnailAdvancedText(texts::kRowsUnit), this), row++, 3);
  }

  thumbnailAdvancedCaptionTextField = new QLabel(this);
  thumbnailAdvancedCaptionTextField->setWordWrap(true);
  thumbnailAdvancedCaptionTextField->setForegroundRole(QPalette::PlaceholderText);
  thumbnailAdvancedCaptionTextField->setText(thumbnailAdvancedText(type_ == 1   ? texts::kThumbnailCaption1
                                                                   : type_ == 2 ? texts::kThumbnailCaption2
                                                                                : texts::kThumbnailCaption));
  grid->addWidget(thumbnailAdvancedCaptionTextField, row + 1, 0, 1, 4);
  thumbnailSizeAspectRatioTextField = new QLabel(this);
  thumbnailSizeAspectRatioTextField->setObjectName("thumbnailSizeAspectRatioTextField");
  thumbnailSizeAspectRatioTextField->hide();
  grid->addWidget(thumbnailSizeAspectRatioTextField, row + 2, 0, 1, 4);
  grid->setRowMinimumHeight(row, 8);
  contentLayout()->insertLayout(0, grid);
  updateThumbnailListMinimumColumnsTextField();

  // The minimum first, so a stored minimum above the stored maximum comes down to it.
  QPointer<PThumbnailAdvancedViewController> self(this);
  // Taken within their range, so a stored value out of it is never written over the other limit.
  minimumBinding_ = store.bind("values.ThumbnailSizeAspectRatioMinimum", [self](const PlistValue& v) {
    if (!self || !v.isNumber()) return;
    if (const auto n = settings::settingNumberInRange("ThumbnailSizeAspectRatioMinimum", v.toDouble()))
      self->setThumbnailSizeAspectRatioMinimum(*n);
  });
  maximumBinding_ = store.bind("values.ThumbnailSizeAspectRatioMaximum", [self](const PlistValue& v) {
    if (!self || !v.isNumber()) return;
    if (const auto n = settings::settingNumberInRange("ThumbnailSizeAspectRatioMaximum", v.toDouble()))
      self->setThumbnailSizeAspectRatioMaximum(*n);
  });
}

PThumbnailAdvancedViewController::~PThumbnailAdvancedViewController() = default;

void PThumbnailAdvancedViewController::setThumbnailListMinimumColumnsType(int wording) {
  if (wording == wording_) return;
  wording_ = wording;
  updateThumbnailListMinimumColumnsTextField();
}

void PThumbnailAdvancedViewController::updateThumbnailListMinimumColumnsTextField() {
  const bool one = wording_ == 1, two = wording_ == 2;
  thumbnailListMinimumColumnsTextField->setText(thumbnailAdvancedText(one   ? texts::kMinimumColumns1
                                                                      : two ? texts::kMinimumColumns2
                                                                            : texts::kMinimumColumns));
  thumbnailListMinimumColumnsDescriptionTextField->setText(
      thumbnailAdvancedText(one   ? texts::kMinimumColumnsDescription1
                            : two ? texts::kMinimumColumnsDescription2
                                  : texts::kMinimumColumnsDescription));
}

void PThumbnailAdvancedViewController::setThumbnailSizeAspectRatioMinimum(double minimum) {
  if (minimum_ && *minimum_ == minimum) return;
  minimum_ = minimum;
  if (maximum_ && static_cast<float>(minimum) > *maximum_)
    pUDC().set("ThumbnailSizeAspectRatioMaximum", PlistValue::real(static_cast<float>(minimum)));
}

void PThumbnailAdvancedViewController::setThumbnailSizeAspectRatioMaximum(double maximum) {
  if (maximum_ && *maximum_ == maximum) return;
  maximum_ = maximum;
  if (minimum_ && *minimum_ > maximum)
    pUDC().set("ThumbnailSizeAspectRatioMinimum", PlistValue::real(static_cast<float>(maximum)));
}

void PThumbnailAdvancedViewController::popUp(QWidget* anchor) {
  setWindowFlags(Qt::Popup);
  setAttribute(Qt::WA_DeleteOnClose, false);
  adjustSize();
  const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + 4));
  QRect frame(below, size());
  if (const QScreen* screen = anchor->screen()) {
    const QRect area = screen->availableGeometry();
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
  }
  move(frame.topLeft());
  show();
  setFocus(Qt::PopupFocusReason);
}

void PThumbnailAdvancedViewController::setThumbnailSizeAspectRatioString(const QString& ratio) {
  ratio_ = ratio;
  thumbnailSizeAspectRatioTextField->setText(
      QString::fromStdString(core::localizedFormat(texts::kThumbnailAspectRatioNow, {ratio.toStdString()})));
  thumbnailSizeAspectRatioTextField->setVisible(!ratio.isEmpty());
}

}  // namespace preferences
