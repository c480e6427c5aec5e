// Another application's menu bar, read through accessibility attributes as the menu-bar tools do.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class MenuBarTest : public TwoDisplaysDockBottom {};

TEST_F(MenuBarTest, ItemsKeyEquivalentsMarksAndAlternates) {
  sim::MenuItemSpec save;
  save.title = "Save";
  save.cmdChar = "S";
  save.cmdModifiers = 0;  // Command only
  sim::MenuItemSpec saveAs = save;
  saveAs.title = "Save As…";
  saveAs.cmdModifiers = 2;  // with Option
  saveAs.alternate = true;
  sim::MenuItemSpec wrap;
  wrap.title = "Wrap";
  wrap.markChar = "✓";
  wrap.enabled = false;
  desk().setMenuBar(beta, {{"File", {save, saveAs}}, {"View", {wrap}}});

  Accessibility& ax = accessibility();
  AXElement bar;
  ASSERT_EQ(axCopyElement(ax, ax.createApplication(beta), "AXMenuBar", bar), AXError::Success);
  std::vector<AXElement> barItems, menus, items;
  ASSERT_EQ(axCopyElements(ax, bar, "AXChildren", barItems), AXError::Success);
  ASSERT_EQ(barItems.size(), 2u);
  ASSERT_EQ(axCopyElements(ax, barItems[0], "AXChildren", menus), AXError::Success);
  ASSERT_EQ(axCopyElements(ax, menus.at(0), "AXChildren", items), AXError::Success);
  ASSERT_EQ(items.size(), 2u);

  std::string title, cmdChar, role;
  double modifiers = -1;
  AXElement primary;
  EXPECT_EQ(axCopyString(ax, items[1], "AXTitle", title), AXError::Success);
  EXPECT_EQ(axCopyString(ax, items[1], "AXMenuItemCmdChar", cmdChar), AXError::Success);
  EXPECT_EQ(axCopyNumber(ax, items[1], "AXMenuItemCmdModifiers", modifiers), AXError::Success);
  EXPECT_EQ(axCopyElement(ax, items[1], "AXMenuItemPrimaryUIElement", primary), AXError::Success);
  EXPECT_EQ(axCopyString(ax, menus[0], "AXRole", role), AXError::Success);
  EXPECT_EQ(title, "Save As…");
  EXPECT_EQ(cmdChar, "S");
  EXPECT_EQ(modifiers, 2);
  EXPECT_EQ(primary, items[0]);
  EXPECT_EQ(role, "AXMenu");
  AXValue none;
  EXPECT_EQ(ax.copyAttributeValue(items[0], "AXMenuItemMarkChar", none), AXError::AttributeUnsupported);

  // Picking: an enabled item acts; a disabled one cannot.
  int picked = 0;
  desk().setActionHandler(items[0], "AXPick", [&] {
    ++picked;
    return AXError::Success;
  });
  EXPECT_EQ(ax.performAction(items[0], "AXPick"), AXError::Success);
  EXPECT_EQ(picked, 1);
  std::vector<AXElement> viewMenus, viewItems;
  ASSERT_EQ(axCopyElements(ax, barItems[1], "AXChildren", viewMenus), AXError::Success);
  ASSERT_EQ(axCopyElements(ax, viewMenus.at(0), "AXChildren", viewItems), AXError::Success);
  std::string mark;
  EXPECT_EQ(axCopyString(ax, viewItems.at(0), "AXMenuItemMarkChar", mark), AXError::Success);
  EXPECT_EQ(mark, "✓");
  EXPECT_EQ(ax.performAction(viewItems[0], "AXPick"), AXError::CannotComplete);
  EXPECT_THAT(log().texts({sim::LogKind::Action}), ElementsAre("AXPick", "AXPick -> cannot complete"));
}

TEST_F(MenuBarTest, SeveralAttributesAtOnceAnswerAsOneReadEach) {
  sim::MenuItemSpec save;
  save.title = "Save";
  save.cmdChar = "S";
  sim::MenuItemSpec wrap;
  wrap.title = "Wrap";
  wrap.markChar = "\xE2\x9C\x93";
  desk().setMenuBar(beta, {{"File", {save, wrap}}});
  Accessibility& ax = accessibility();
  AXElement bar;
  std::vector<AXElement> titles, menus, items;
  ASSERT_EQ(axCopyElement(ax, ax.createApplication(beta), "AXMenuBar", bar), AXError::Success);
  ASSERT_EQ(axCopyElements(ax, bar, "AXChildren", titles), AXError::Success);
  ASSERT_EQ(axCopyElements(ax, titles.at(0), "AXChildren", menus), AXError::Success);
  ASSERT_EQ(axCopyElements(ax, menus.at(0), "AXChildren", items), AXError::Success);
  const std::vector<std::string> attributes{"AXTitle", "AXMenuItemCmdChar", "AXMenuItemMarkChar", "AXEnabled"};
  for (const AXElement& item : items) {
    std::vector<std::pair<AXError, AXValue>> together;
    ASSERT_EQ(ax.copyMultipleAttributeValues(item, attributes, together), AXError::Success);
    ASSERT_EQ(together.size(), attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      AXValue alone;
      EXPECT_EQ(together[i].first, ax.copyAttributeValue(item, attributes[i], alone)) << attributes[i];
      EXPECT_EQ(together[i].second, alone) << attributes[i];
    }
  }
  // An element of an application that quit answers as gone.
  desk().terminateApp(beta);
  std::vector<std::pair<AXError, AXValue>> gone;
  EXPECT_EQ(ax.copyMultipleAttributeValues(items.at(0), attributes, gone), AXError::InvalidUIElement);
}

}  // namespace
