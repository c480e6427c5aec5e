#include "features/window_operation/icons/operation_icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "core/bundle_resources.h"
#include "core/operations/operation_catalogue.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/target_rect.h"
#include "tests/support/fake_platform.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

bool filled(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 255; }

// Inside the outline exactly the expected place is filled; the outline itself is a full ring.
void expectIcon(const QImage& image, int scale, const Rect& place) {
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.size(), QSize(kOperationIconWidth * scale, kOperationIconHeight * scale));
  EXPECT_EQ(image.devicePixelRatio(), scale);
  int mismatches = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool outline = x < scale || y < scale || x >= image.width() - scale || y >= image.height() - scale;
      const bool inPlace = x >= place.origin.x && x < place.origin.x + place.size.width && y >= place.origin.y &&
                           y < place.origin.y + place.size.height;
      if (filled(image, x, y) != (outline || inPlace)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0) << place;
}

// The icons show the very rectangles the operations give a window, on a 16:10 display whose
// working area is the inside of the outline less one point, neighbours one point apart.
TEST(OperationIconsTest, FilledAreaIsTheOperationsOwnRectangle) {
  for (int scale : {1, 2}) {
    const Rect m(2 * scale, 2 * scale, 20 * scale, 11 * scale);
    EXPECT_EQ(operationIconMarginRect(scale), m);
    OperationGeometrySettings settings;
    settings.padding = 0.5 * scale;
    for (std::uint64_t n : {1, 4, 6, 9, 16, 19, 65}) {
      SCOPED_TRACE(testing::Message() << "number " << n << " at " << scale << "x");
      expectIcon(drawOperationIcon(n, scale), scale, *resizeRepositionWindowRect(n, m, settings));
    }
    expectIcon(drawOperationIcon(10, scale), scale, m);
  }
  // At 1x the left half of the 20-point area is 10 wide, the right 9 wide one point further.
  EXPECT_EQ(*operationIconPlace(4, 1), Rect(2, 2, 10, 11));
  EXPECT_EQ(*operationIconPlace(6, 1), Rect(13, 2, 9, 11));
}

TEST(OperationIconsTest, MoveFormsShowAWindowAtItsPlace) {
  const Rect m = operationIconMarginRect(2);
  // A window of 16 x 11 pixels, moved to the top-left corner and the right edge.
  EXPECT_EQ(*operationIconPlace(21, 2), Rect(m.origin.x, m.origin.y, 16, 11));
  EXPECT_EQ(operationIconPlace(26, 2)->origin.x, m.origin.x + m.size.width - 16);
  expectIcon(drawOperationIcon(21, 2), 2, *operationIconPlace(21, 2));
  // A proportional form fills its cell one way.
  const Rect cell = *operationIconPlace(4, 2);
  const Rect proportional = *operationIconPlace(204, 2);
  EXPECT_EQ(proportional.size.width, cell.size.width);
  EXPECT_LE(proportional.size.height, cell.size.height);
  // Operations without a place have no drawn icon.
  for (std::uint64_t n : {5, 11, 12, 80, 210, 280}) EXPECT_TRUE(drawOperationIcon(n, 1).isNull()) << n;
}

TEST(OperationIconsTest, WrittenIconsAreFoundByTheCataloguesLookUp) {
  QTemporaryDir dir;
  core_test::FakePlatform fake;
  fake.systemInfo.path = (dir.path() + "/Zentile.app").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(core::bundleResourcesPath())));
  ASSERT_GT(writeOperationIcons(core::bundleResourcesPath()), 100);

  const QImage topLeft = MyMethod::windowOperationIcon(107);  // tag of number 1
  expectIcon(topLeft, 1, *operationIconPlace(1, 1));
  const QImage topLeft2x = core::imageNamed(MyMethod::windowOperationIconName(107), 2);
  expectIcon(topLeft2x, 2, *operationIconPlace(1, 2));
  EXPECT_FALSE(MyMethod::windowOperationIcon(129).isNull());  // move centre
  EXPECT_TRUE(MyMethod::windowOperationIcon(102).isNull());   // customize: no place to draw
  // The preset menu's panel icon, by the name its users look it up by.
  EXPECT_EQ(core::imageNamed(MyMethod::kPresetMenuIconName, 2).size(), drawPresetMenuIcon(2).size());
}

}  // namespace
