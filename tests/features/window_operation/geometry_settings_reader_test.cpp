#include "features/window_operation/engine/geometry_settings_reader.h"

#include <gtest/gtest.h>

#include "tests/settings/preferences_fixture.h"

namespace {

using platform::PlistValue;

class GeometrySettingsReaderTest : public PreferencesTest {};

TEST_F(GeometrySettingsReaderTest, RegisteredDefaultsAndStoredValuesInSinglePrecision) {
  registered();
  const WindowOperation::OperationGeometrySettings defaults = WindowOperation::operationGeometrySettings(prefs());
  EXPECT_EQ(defaults.padding, 6.0);
  EXPECT_EQ(defaults.leftRightValue, 50.0);
  EXPECT_EQ(defaults.thirdLeftValue, static_cast<double>(33.33f));
  EXPECT_EQ(defaults.thirdRightValue, static_cast<double>(33.33f));

  store->set("WindowOperationLeftRightValue", PlistValue::real(62.1));
  store->set("FlagWindowOperationPadding", PlistValue::boolean(false));
  rt.drain();
  const WindowOperation::OperationGeometrySettings changed = WindowOperation::operationGeometrySettings(prefs());
  EXPECT_EQ(changed.leftRightValue, static_cast<double>(62.1f));
  EXPECT_EQ(changed.padding, 0.5);  // padding off: neighbours one point apart
}

}  // namespace
