// Every number the settings application offers with a slider or a number field has a range in the
// settings table, so a value stored or imported outside it reads as the nearest end the control
// offers: a size or a place without one (a warp radius of 1e10) reaches the programs unbounded.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <set>

#include "preferences/desktop_windows/dw_alternative_hot_key.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/settings_window.h"
#include "preferences/window_list/wl_alternative_hot_key.h"
#include "settings/preference_spec.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using preferences::PSubViewController;
using preferences::SettingBinding;
using preferences::WindowController;

class SettingRangesTest : public PreferencesAppTest {
 protected:
  void TearDown() override {
    window.reset();
    PreferencesAppTest::TearDown();
  }
  // The keys bound to a slider or a number field on any page of the window.
  std::set<std::string> numericKeys() {
    start();
    window = std::make_unique<WindowController>();
    window->show();
    rt.drain();
    std::set<std::string> keys;
    auto collect = [&keys](QWidget* page) {
      for (QObject* control : page->findChildren<QObject*>()) {
        if (!qobject_cast<preferences::PSlider*>(control) && !qobject_cast<QDoubleSpinBox*>(control) &&
            !qobject_cast<QSpinBox*>(control))
          continue;
        if (const std::string key = SettingBinding::keyOf(control); !key.empty()) keys.insert(key);
      }
    };
    auto& c = *window->viewController();
    for (int i = 0; i < c.mainTabViewController->count(); ++i) {
      collect(c.section(i));
      if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
        for (int j = 0; j < sub->pageCount(); ++j) collect(sub->page(j));
    }
    // The alternative hot keys' pages open over the list's and the grid's pages.
    for (int altType : {1, 2}) {
      preferences::PWLAlternativeHotKeyViewController list(altType);
      collect(&list);
      preferences::PDWAlternativeHotKeyViewController grid(altType);
      collect(&grid);
    }
    return keys;
  }
  std::unique_ptr<WindowController> window;
};

TEST_F(SettingRangesTest, EveryNumberOfASliderOrFieldHasARange) {
  const std::set<std::string> keys = numericKeys();
  ASSERT_GT(keys.size(), 50u) << "the pages were not built";
  for (const char* key : {"WarpMouseCursorCenterRadius", "WindowListAlt1Delay", "HotKeyCycleWindowsAlt2Delay",
                          "QuickTimePlayerForwardSeekTime"})
    EXPECT_TRUE(keys.count(key)) << key;
  for (const std::string& key : keys) {
    if (!settings::preferenceKeyNamed(key)) continue;  // not Zentile's
    EXPECT_TRUE(settings::settingRange(key).has_value()) << key;
  }
}

// The hostile values an edited or imported file may hold read as the nearest end, or as the
// default for what is no number.
TEST_F(SettingRangesTest, HostileValuesReadInsideTheRange) {
  for (const char* key : {"WarpMouseCursorCenterRadius", "WarpMouseCursorDistance"}) {
    const auto range = settings::settingRange(key);
    ASSERT_TRUE(range) << key;
    const double fallback = settings::preferenceSpec(*settings::preferenceKeyNamed(key)).number;
    const struct {
      double stored, read;
    } cases[] = {{1e10, range->maximum}, {-1, range->minimum}, {std::nan(""), fallback}};
    for (const auto& c : cases) {
      zentile->set(key, platform::PlistValue::real(c.stored));
      EXPECT_EQ(settings::settingValueInRange(*zentile, key), c.read) << key << " " << c.stored;
    }
  }
}

}  // namespace
