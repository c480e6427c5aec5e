// The numeric controls bound to a setting, on the window manager's margin page: the arrow keys'
// steps with the default taking over, the slider buttons, remembered values through the context
// menu with the knob preview, a value Zentile writes showing in the open controls, and a ranged
// key's controls held to its range.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/framework/value_transformers.h"
#include "preferences/window_manager/window_operation_basic_pane.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::PlistValue;
using preferences::PWOBasicViewController;

class NumericControlsTest : public PreferencesAppTest {
 protected:
  PWOBasicViewController& pane() {
    if (!pane_) {
      start();
      pane_ = std::make_unique<PWOBasicViewController>("Basic");
      pane_->show();
      rt.drain();
    }
    return *pane_;
  }
  void TearDown() override {
    pane_.reset();
    PreferencesAppTest::TearDown();
  }
  static QAction* item(QMenu* menu, const QString& prefix) {
    for (QAction* a : menu->actions())
      if (a->text().startsWith(prefix)) return a;
    return nullptr;
  }
  std::unique_ptr<PWOBasicViewController> pane_;
};

TEST_F(NumericControlsTest, ShowsTheStoredValueAndFollowsWhatZentileWrites) {
  zentile->set("WindowOperationMargin", PlistValue::real(20));
  auto& p = pane();
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 20);
  EXPECT_DOUBLE_EQ(p.marginSlider->doubleValue(), 20);
  // Another program's write reaches the open controls.
  zentile->set("WindowOperationMargin", PlistValue::real(31));
  rt.drain();
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 31);
  EXPECT_DOUBLE_EQ(p.marginSlider->doubleValue(), 31);
  // The controls follow the margin switch.
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(true));
  rt.drain();
  EXPECT_TRUE(p.marginStepper->isEnabled());
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(p.marginStepper->isEnabled());
}

TEST_F(NumericControlsTest, ArrowKeysStepTheStoredValueAndTheDefaultTakesOver) {
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(true));
  zentile->set("WindowOperationMargin", PlistValue::real(10.6));
  auto& p = pane();
  p.marginStepper->setFocus();
  // Up snaps to the whole points of the increment: 11.6 -> 12, the default, so the key goes.
  QTest::keyClick(p.marginStepper, Qt::Key_Up);
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("WindowOperationMargin").isNone());
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 12);
  QTest::keyClick(p.marginStepper, Qt::Key_Up, Qt::ShiftModifier);
  rt.drain();
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(22));
  EXPECT_DOUBLE_EQ(p.marginSlider->doubleValue(), 22);
  QTest::keyClick(p.marginStepper, Qt::Key_Down);
  rt.drain();
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(21));
  // At the minimum a step writes nothing.
  zentile->set("WindowOperationMargin", PlistValue::real(0));
  rt.drain();
  EXPECT_TRUE(p.marginStepper->stepValue(false, false, false));
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(0));
  // A stepper without a key is not stepped.
  preferences::PStepper unbound;
  EXPECT_FALSE(unbound.stepValue(true, false, false));
}

TEST_F(NumericControlsTest, AnEmptiedFieldShowsTheStoredValueAsItCanShowIt) {
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(true));
  zentile->set("WindowOperationMargin", PlistValue::real(17));
  auto& p = pane();
  p.marginStepper->findChild<QLineEdit*>()->clear();
  p.marginStepper->interpretText();
  EXPECT_EQ(p.marginStepper->text().toStdString(), "17");
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(17));
  // Whole points only: a stored 17.25 becomes the 17 the field shows.
  zentile->set("WindowOperationMargin", PlistValue::real(17.25));
  rt.drain();
  p.marginStepper->findChild<QLineEdit*>()->clear();
  p.marginStepper->interpretText();
  rt.drain();
  EXPECT_EQ(p.marginStepper->text().toStdString(), "17");
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(17));
}

TEST_F(NumericControlsTest, SliderButtonsStepOnTheGridAndStoreEvenTheDefault) {
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(true));
  zentile->set("WindowOperationMargin", PlistValue::real(11));
  auto& p = pane();
  p.marginIncrease->click();
  rt.drain();
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(12));
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 12);
  p.marginIncrease->pushButton({true, false, false, false});
  rt.drain();
  EXPECT_EQ(zentile->storedObject("WindowOperationMargin"), PlistValue::real(22));
  p.marginDecrease->pushButton({});
  rt.drain();
  EXPECT_DOUBLE_EQ(p.marginSlider->doubleValue(), 21);
}

TEST_F(NumericControlsTest, RemembersAValueSetsItBackAndRestoresTheDefault) {
  zentile->set("FlagWindowOperationMargin", PlistValue::boolean(true));
  zentile->set("WindowOperationMargin", PlistValue::real(18));
  auto& p = pane();

  // Nothing remembered: the default in the restore title, the set item off, record on.
  QMenu* menu = p.marginSlider->contextualMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(item(menu, "Restore Default: “12 px”"), nullptr);
  ASSERT_NE(item(menu, "Set Recorded Value"), nullptr);
  EXPECT_FALSE(item(menu, "Set Recorded Value")->isEnabled());
  EXPECT_FALSE(item(menu, "Clear Recorded Value")->isEnabled());
  // Hovering the restore item previews the default's knob; closing the menu removes it.
  emit menu->hovered(item(menu, "Restore Default"));
  EXPECT_EQ(p.marginSlider->previewValue(), std::optional<double>(12));
  emit menu->hovered(item(menu, "Record Current Value"));
  EXPECT_EQ(p.marginSlider->previewValue(), std::nullopt);
  item(menu, "Record Current Value")->trigger();
  EXPECT_EQ(own->object("RecordWindowOperationMargin"), PlistValue::real(18));
  menu->deleteLater();

  // Remembered: the set item names it and puts it back, also from the number field's menu.
  zentile->set("WindowOperationMargin", PlistValue::real(40));
  rt.drain();
  menu = p.marginStepper->contextualMenu();
  ASSERT_NE(item(menu, "Set 18 px"), nullptr);
  item(menu, "Set 18 px")->trigger();
  rt.drain();
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 18);
  EXPECT_DOUBLE_EQ(p.marginSlider->doubleValue(), 18);
  menu->deleteLater();

  menu = p.marginSlider->contextualMenu();
  item(menu, "Restore Default")->trigger();
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("WindowOperationMargin").isNone());
  EXPECT_DOUBLE_EQ(p.marginStepper->value(), 12);
  item(menu, "Clear Recorded Value")->trigger();
  EXPECT_TRUE(own->object("RecordWindowOperationMargin").isNone());
  menu->deleteLater();

  // A disabled control shows no menu.
  p.marginSlider->setEnabled(false);
  EXPECT_EQ(p.marginSlider->contextualMenu(), nullptr);
}

}  // namespace

// A page names a setting by its line, and a slider bound to a remembered one offers its values with
// no record key of its own; a name made at run time that no setting has is logged naming it and
// its control stores nothing.
TEST_F(NumericControlsTest, ABindingTakesItsLineAndRefusesANameNoSettingHas) {
  using preferences::Setting;
  using preferences::SettingBinding;
  using preferences::SettingKey;
  start();
  preferences::PSlider remembered, plain;
  SettingBinding::bindValue(&remembered, *zentile, Setting::WindowListListWidth);
  SettingBinding::bindValue(&plain, *zentile, Setting::TagHotKeyCycleWindowsSelectItem);
  EXPECT_EQ(remembered.recordKey, "RecordWindowListListWidth");
  EXPECT_EQ(plain.recordKey, "");
  // A numbered key formed at run time finds its line; a registered setting without one is bound by name.
  EXPECT_EQ(SettingKey::named("WindowListListWidth").line(), Setting::WindowListListWidth);
  const SettingKey unlined = SettingKey::named("FlagWindowOperationWindowSnap");
  EXPECT_TRUE(unlined.known());
  EXPECT_EQ(unlined.line(), std::nullopt);

  zentile_test::LogCapture log("zentile.preferences");
  QCheckBox misspelt;
  SettingBinding::bindChecked(&misspelt, *zentile, SettingKey::named("FlagWindowOperationMargim"));
  EXPECT_EQ(log.count("FlagWindowOperationMargim , which is no setting of Zentile's"), 1) << log.text();
  misspelt.setChecked(true);
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("FlagWindowOperationMargim").isNone());
}

TEST_F(NumericControlsTest, ControlsBoundToARangedKeyShowAndStoreOnlyItsRange) {
  // Controls made wider than the keys allow: a field of columns, a field of list widths and a
  // slider of size scales, each bound to its key.
  start();
  platform::SettingsStore* store = zentile.get();
  QSpinBox columns;
  columns.setRange(-1000, 1000);
  QDoubleSpinBox width;
  width.setRange(0, 100000);
  preferences::PSlider scale;
  scale.setDoubleRange(-10, 10, 2);
  preferences::SettingBinding::bindValue(&columns, *store, preferences::Setting::HotKeyCycleWindowsMinimumColumns);
  preferences::SettingBinding::bindValue(&width, *store, preferences::Setting::WindowListListWidth);
  preferences::SettingBinding::bindValue(&scale, *store, preferences::Setting::WindowListSizeScale);
  EXPECT_EQ(columns.minimum(), 1);
  EXPECT_EQ(columns.maximum(), 20);
  EXPECT_DOUBLE_EQ(width.minimum(), 240);
  EXPECT_DOUBLE_EQ(width.maximum(), 600);
  EXPECT_DOUBLE_EQ(scale.doubleMinimum(), -1);
  EXPECT_DOUBLE_EQ(scale.doubleMaximum(), 1);

  // Stored from outside: shown as Zentile reads it, at the nearest end of the range (a count
  // beyond 32 bits is no count: its default); a value that is no number leaves one in range.
  struct Case {
    const char* what;
    PlistValue value;
    int columns;
    double width, scale;
  };
  const Case cases[] = {
      {"beyond 32 bits", PlistValue::real(1e18), 3, 600, 1},
      {"far below", PlistValue::real(-1e300), 3, 240, -1},
      {"a count too large", PlistValue::integer32(100000), 20, 600, 1},
      {"negative", PlistValue::integer32(-1), 1, 240, -1},
  };
  const auto storeAll = [&](const PlistValue& value) {
    for (const char* key : {"HotKeyCycleWindowsMinimumColumns", "WindowListListWidth", "WindowListSizeScale"})
      store->set(key, value);
    rt.drain();
  };
  for (const Case& c : cases) {
    storeAll(c.value);
    EXPECT_EQ(columns.value(), c.columns) << c.what;
    EXPECT_DOUBLE_EQ(width.value(), c.width) << c.what;
    EXPECT_DOUBLE_EQ(scale.doubleValue(), c.scale) << c.what;
  }
  storeAll(PlistValue::real(std::nan("")));
  EXPECT_TRUE(columns.value() >= 1 && columns.value() <= 20) << columns.value();
  EXPECT_TRUE(width.value() >= 240 && width.value() <= 600) << width.value();
  EXPECT_TRUE(scale.doubleValue() >= -1 && scale.doubleValue() <= 1) << scale.doubleValue();

  // What the user sets is stored, within the range.
  columns.setValue(7);
  width.setValue(5000);
  scale.setDoubleValue(-0.5);
  emit scale.doubleValueChanged(scale.doubleValue());
  rt.drain();
  EXPECT_EQ(store->object("HotKeyCycleWindowsMinimumColumns").toInt(), 7);
  EXPECT_DOUBLE_EQ(store->doubleForKey("WindowListListWidth"), 600);
  EXPECT_DOUBLE_EQ(store->doubleForKey("WindowListSizeScale"), -0.5);
}

TEST_F(NumericControlsTest, ControlsTakeTheirRangeFromTheKeyOrKeepTheNarrowerOneTheyWereGiven) {
  start();
  platform::SettingsStore* store = zentile.get();
  using preferences::PSlider;
  using preferences::PStepper;
  // Sliders given only their digits, one of them shown through a transformer (the ends swap),
  // one given less than its key allows, and a number field given nothing.
  PSlider radius, logRatio, inverted, narrower;
  PStepper length;
  radius.setDecimals(0);
  logRatio.setDecimals(2);
  inverted.setDecimals(2);
  narrower.setDoubleRange(-4, 0, 2);
  length.setDecimals(0);
  using preferences::SettingBinding;
  SettingBinding::bindValue(&radius, *store, preferences::Setting::WarpMouseCursorCenterRadius);
  SettingBinding::bindValue(&logRatio, *store, preferences::Setting::ThumbnailSizeAspectRatioMinimum,
                            std::make_shared<preferences::Log10ValueTransformer>());
  SettingBinding::bindValue(&inverted, *store, preferences::Setting::WindowOperationThirdRightValue,
                            std::make_shared<preferences::Invert100ValueTransformer>());
  SettingBinding::bindValue(&narrower, *store, preferences::Setting::WindowListPreviousWindowThumbnailSizeScale);
  SettingBinding::bindValue(&length, *store, preferences::Setting::RecentlyMinimizedWindowMenuLimitTitleLengthMaximum);
  const struct {
    const char* what;
    double low, high, wantLow, wantHigh;
  } cases[] = {
      {"radius", radius.doubleMinimum(), radius.doubleMaximum(), 10, 60},
      {"logarithmic ratio", logRatio.doubleMinimum(), logRatio.doubleMaximum(), -1, 1},
      {"inverted third", inverted.doubleMinimum(), inverted.doubleMaximum(), 55, 90},
      {"narrower size", narrower.doubleMinimum(), narrower.doubleMaximum(), -4, 0},
      {"length field", length.minimum(), length.maximum(), 100, 2000},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.low, c.wantLow) << c.what;
    EXPECT_DOUBLE_EQ(c.high, c.wantHigh) << c.what;
  }
  // The field shows a stored value beyond the few digits a Qt field offers unless told otherwise.
  store->set("RecentlyMinimizedWindowMenuLimitTitleLengthMaximum", PlistValue::real(1500));
  rt.drain();
  EXPECT_DOUBLE_EQ(length.value(), 1500);
}

// The thirds' sliders run over the whole screen, each knob where its line divides it, while only
// their key's range is taken: a drag past an end stops at it, and only that end is stored.
TEST_F(NumericControlsTest, ASliderOnAWiderTrackShowsItsValueOnTheTrackAndStoresOnlyItsRange) {
  start();
  platform::SettingsStore* store = zentile.get();
  using preferences::PSlider;
  PSlider left, right;
  for (PSlider* s : {&left, &right}) s->setDecimals(2);
  preferences::SettingBinding::bindValue(&left, *store, preferences::Setting::WindowOperationThirdLeftValue);
  preferences::SettingBinding::bindValue(&right, *store, preferences::Setting::WindowOperationThirdRightValue,
                                         std::make_shared<preferences::Invert100ValueTransformer>());
  for (PSlider* s : {&left, &right}) s->setTrackRange(0, 100);
  rt.drain();
  const auto along = [](const PSlider& s) { return double(s.value() - s.minimum()) / (s.maximum() - s.minimum()); };
  EXPECT_NEAR(along(left), 1.0 / 3, 0.01) << "the left third's line a third across";
  EXPECT_NEAR(along(right), 2.0 / 3, 0.01) << "the right third's line two thirds across";
  EXPECT_DOUBLE_EQ(left.doubleMinimum(), 10);
  EXPECT_DOUBLE_EQ(left.doubleMaximum(), 45);
  EXPECT_DOUBLE_EQ(right.doubleMinimum(), 55);
  EXPECT_DOUBLE_EQ(right.doubleMaximum(), 90);

  const struct {
    const char* what;
    PSlider* slider;
    int to;
    const char* key;
    double stored;
  } drags[] = {
      {"the left knob past the middle", &left, 8000, "WindowOperationThirdLeftValue", 45},
      {"the left knob to the edge", &left, 0, "WindowOperationThirdLeftValue", 10},
      {"the left knob inside", &left, 2500, "WindowOperationThirdLeftValue", 25},
      {"the right knob to the edge", &right, 10000, "WindowOperationThirdRightValue", 10},
      {"the right knob past the middle", &right, 2000, "WindowOperationThirdRightValue", 45},
  };
  for (const auto& d : drags) {
    d.slider->setValue(d.to);
    rt.drain();
    EXPECT_DOUBLE_EQ(store->doubleForKey(d.key), d.stored) << d.what;
    EXPECT_GE(d.slider->doubleValue(), d.slider->doubleMinimum()) << d.what;
    EXPECT_LE(d.slider->doubleValue(), d.slider->doubleMaximum()) << d.what;
  }
}
