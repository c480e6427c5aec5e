#include "core/bundle_resources.h"
#include "core/localization.h"
#include "core/operations/operation_catalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/fake_platform.h"
#include "tests/support/log_capture.h"

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { core::resetLocalizationTable(); }
  void TearDown() override { core::resetLocalizationTable(); }

  // Writes <bundle>/Contents/Resources/Localizable.json and answers the bundle path.
  std::string writeBundle(const char* name, const QByteArray& json) {
    const QString bundle = dir.path() + "/" + name;
    QDir().mkpath(bundle + "/Contents/Resources");
    QFile file(bundle + "/Contents/Resources/Localizable.json");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return bundle.toStdString();
  }

  QTemporaryDir dir;
  core_test::FakePlatform fake;
};

TEST_F(LocalizationTest, ReadsTheBundleTableAndWarnsOnceForAMissingKey) {
  fake.systemInfo.path = writeBundle("Zentile.app", R"({"spaceString": "Space", "count": 3, "nested": {}})");
  EXPECT_EQ(core::localizedString("spaceString"), "Space");
  {
    zentile_test::LogCapture warnings("zentile.core.localization");
    // A missing text is empty, never the key, and is reported once however often it is asked for.
    EXPECT_EQ(core::localizedString("missingKey_method_Class"), "");
    EXPECT_EQ(core::localizedString(core::TextKey{"missingKey_method_Class"}), "");
    EXPECT_EQ(core::localizedStringIfPresent("missingKey_method_Class"), std::nullopt);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("missingKey_method_Class"), std::string::npos) << warnings.lines[0];
    // A new table may lack it again: reported again.
    core::setLocalizationTable({{"k", "v"}});
    EXPECT_EQ(core::localizedString("missingKey_method_Class"), "");
    EXPECT_EQ(warnings.lines.size(), 2u);
  }
  // Only texts are taken.
  EXPECT_EQ(core::localizedStringIfPresent("count"), std::nullopt);
  EXPECT_EQ(core::localizedStringIfPresent("nested"), std::nullopt);
}

TEST_F(LocalizationTest, ReadsTheTableOnceUntilReset) {
  fake.systemInfo.path = writeBundle("A.app", R"({"k": "first"})");
  EXPECT_EQ(core::localizedString("k"), "first");
  fake.systemInfo.path = writeBundle("B.app", R"({"k": "second"})");
  EXPECT_EQ(core::localizedString("k"), "first");
  core::resetLocalizationTable();
  EXPECT_EQ(core::localizedString("k"), "second");
}

TEST_F(LocalizationTest, BrokenOrMissingTablesGiveEmptyTexts) {
  fake.systemInfo.path = writeBundle("Broken.app", "{\"k\": ");
  EXPECT_EQ(core::localizedString("k"), "");

  EXPECT_FALSE(core::loadLocalizationTable((dir.path() + "/nothing.json").toStdString()));
  EXPECT_EQ(core::localizedString("k"), "");
  const std::string array = writeBundle("Array.app", R"(["k", "v"])");
  EXPECT_FALSE(core::loadLocalizationTable(array + "/Contents/Resources/Localizable.json"));
  EXPECT_EQ(core::localizedString("k"), "");

  const std::string good = writeBundle("Good.app", R"({"k": "v"})");
  EXPECT_TRUE(core::loadLocalizationTable(good + "/Contents/Resources/Localizable.json"));
  EXPECT_EQ(core::localizedString("k"), "v");
}

TEST_F(LocalizationTest, OperationIconsComeFromTheBundleResources) {
  fake.systemInfo.path = writeBundle("Icons.app", "{}");
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::black);
  ASSERT_TRUE(icon.save(QString::fromStdString(core::bundleResourcesPath() + "/WOTopLeftTemplate.png")));
  ASSERT_TRUE(icon.save(QString::fromStdString(core::bundleResourcesPath() + "/WOGridTemplate.png")));

  EXPECT_EQ(MyMethod::windowOperationIcon(107).size(), QSize(16, 16));
  EXPECT_FALSE(MyMethod::windowOperationIcon(127).isNull());
  EXPECT_TRUE(MyMethod::windowOperationIcon(105).isNull());  // not shipped
  EXPECT_TRUE(MyMethod::windowOperationIcon(207).isNull());  // a title but no icon
  EXPECT_TRUE(core::imageNamed("../Icons.app/Contents/Resources/WOGridTemplate").isNull());
}

}  // namespace
