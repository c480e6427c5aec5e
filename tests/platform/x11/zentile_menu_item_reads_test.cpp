// Several attributes of another application's menu items read at once over AT-SPI, with the real
// GTK client and the accessibility bus the test starts: the answers equal those of one read each,
// attribute by attribute, for an item with a key, a checked one and a disabled one. It runs with the
// programs' scenarios: this process's AT-SPI connection keeps the first bus it found, and the
// backend tests start and end buses of their own in the same process.
#include <QTemporaryDir>

#include "platform/platform.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileMenuItemReads : public X11Test {
 protected:
  static void SetUpTestSuite() {
    X11Test::SetUpTestSuite();
    if (itemReadsBusPid_ < 0) itemReadsBusPid_ = startAccessibilityBus();
  }
  static void TearDownTestSuite() {
    if (itemReadsBusPid_ > 0) ::kill(itemReadsBusPid_, SIGTERM), ::waitpid(itemReadsBusPid_, nullptr, 0);
    itemReadsBusPid_ = -1;
  }
  static inline pid_t itemReadsBusPid_ = -1;
  QTemporaryDir dir;
};

TEST_F(ZentileMenuItemReads, SeveralAttributesAtOnceAnswerAsOneReadEach) {
  ASSERT_GE(itemReadsBusPid_, 0) << "no accessibility bus";
  Accessibility& ax = platform::accessibility();
  const std::string out = dir.filePath("gtk.txt").toStdString();
  const pid_t pid = startGtkClient(std::getenv("DISPLAY"), "item-reads", out, 240, 160);
  children_.push_back(pid);
  AXElement bar;
  ASSERT_TRUE(
      waitFor([&] { return axCopyElement(ax, ax.createApplication(pid), "AXMenuBar", bar) == AXError::Success; }, 20))
      << fileText(out);
  std::vector<AXElement> titles, menus, items;
  ASSERT_EQ(axCopyElements(ax, bar, "AXChildren", titles), AXError::Success);
  ASSERT_FALSE(titles.empty());
  ASSERT_EQ(axCopyElements(ax, titles[0], "AXChildren", menus), AXError::Success);
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_EQ(axCopyElements(ax, menus[0], "AXChildren", items), AXError::Success);
  ASSERT_EQ(items.size(), 3u);
  const std::vector<std::string> attributes = {"AXTitle",
                                               "AXRole",
                                               "AXEnabled",
                                               "AXChildren",
                                               "AXMenuItemCmdChar",
                                               "AXMenuItemCmdModifiers",
                                               "AXMenuItemMarkChar",
                                               "AXNoSuchAttribute"};
  for (const AXElement& item : items) {
    std::vector<std::pair<AXError, AXValue>> together;
    ASSERT_EQ(ax.copyMultipleAttributeValues(item, attributes, together), AXError::Success);
    ASSERT_EQ(together.size(), attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      AXValue alone;
      const AXError err = ax.copyAttributeValue(item, attributes[i], alone);
      EXPECT_EQ(together[i].first, err) << attributes[i];
      EXPECT_EQ(together[i].second, alone) << attributes[i];
    }
  }
}

}  // namespace
}  // namespace zentile_test
