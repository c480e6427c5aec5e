// One copy per display and user on X11: the first claim owns a selection on the display (seen by
// an X query of the test's own), a later claim on the same display is handed over and the owner
// hears it, and the selection is free again once the owner lets go.
#include <xcb/xcb.h>

#include "platform/x11/x11_display_claim.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11DisplayClaimTest : public X11Test {
 protected:
  // The selection's owner as another client sees it.
  static xcb_window_t ownerOf(const std::string& selectionName) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(selectionName.size()), selectionName.c_str()), nullptr);
    xcb_window_t owner = XCB_WINDOW_NONE;
    if (atom) {
      xcb_get_selection_owner_reply_t* r =
          xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
      if (r) owner = r->owner;
      std::free(r);
    }
    std::free(atom);
    xcb_disconnect(c);
    return owner;
  }
};

TEST_F(X11DisplayClaimTest, TheFirstOwnsTheSelectionALaterStartIsHandedOverAndTheOwnerHearsIt) {
  const std::string name = "org.zentile.DisplayClaimTest";
  const std::string selection = X11DisplayClaims::selectionName(name, 0);
  EXPECT_NE(selection.find("_ORG_ZENTILE_DISPLAYCLAIMTEST_U"), std::string::npos) << selection;
  ASSERT_EQ(ownerOf(selection), XCB_WINDOW_NONE);

  X11DisplayClaims claims("");
  int reopened = 0;
  DisplayClaimOutcome outcome = DisplayClaimOutcome::Unavailable;
  auto first = claims.claim(
      name, [&] { ++reopened; }, &outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(outcome, DisplayClaimOutcome::Owner);
  EXPECT_NE(ownerOf(selection), XCB_WINDOW_NONE);

  auto second = claims.claim(name, {}, &outcome);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(outcome, DisplayClaimOutcome::HandedOver);
  EXPECT_TRUE(waitFor([&] { return reopened == 1; })) << "the owner hears the later start";
  pump(0.1);
  EXPECT_EQ(reopened, 1);

  first.reset();
  EXPECT_TRUE(waitFor([&] { return ownerOf(selection) == XCB_WINDOW_NONE; }));
  auto again = claims.claim(name, {}, &outcome);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(outcome, DisplayClaimOutcome::Owner);
}

TEST_F(X11DisplayClaimTest, NoDisplayMeansTheProgramRunsAlone) {
  X11DisplayClaims claims(":9999");
  DisplayClaimOutcome outcome = DisplayClaimOutcome::Owner;
  EXPECT_EQ(claims.claim("org.zentile.DisplayClaimTest", {}, &outcome), nullptr);
  EXPECT_EQ(outcome, DisplayClaimOutcome::Unavailable);
}

}  // namespace
}  // namespace zentile_test
