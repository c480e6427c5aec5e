// One copy per display and user on X11: the first claim owns a selection on the display (seen by
// an X query of the test's own), a later claim on the same display is handed over and the owner
// hears it, and the selection is free again once the owner lets go. Claims made at the same moment
// by several processes leave exactly one owner.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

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

// Starts racing for one display, as two programs started together (each on a session bus of its
// own) race: every process waits at one gate, claims as it opens, tells its outcome and holds what
// it won until all have told. One owns the claim, every other hands over.
TEST_F(X11DisplayClaimTest, ClaimsMadeAtOnceLeaveOneOwner) {
  const std::string name = "org.zentile.DisplayClaimRaceTest";
  constexpr int kStarts = 16;
  int gate[2], told[2], hold[2];
  ASSERT_EQ(::pipe(gate), 0);
  ASSERT_EQ(::pipe(told), 0);
  ASSERT_EQ(::pipe(hold), 0);
  std::vector<pid_t> starts;
  for (int i = 0; i < kStarts; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      ::close(told[0]);
      ::close(hold[1]);
      char byte = 0;
      while (::read(gate[0], &byte, 1) > 0) {}
      DisplayClaimOutcome outcome = DisplayClaimOutcome::Unavailable;
      auto held = X11DisplayClaims("").claim(name, {}, &outcome);
      byte = static_cast<char>('0' + static_cast<int>(outcome));
      if (::write(told[1], &byte, 1) != 1) ::_exit(1);
      while (::read(hold[0], &byte, 1) > 0) {}
      ::_exit(0);  // the connection, and with it the claim, goes with the process
    }
    starts.push_back(pid);
  }
  ::close(gate[0]);
  ::close(told[1]);
  ::close(hold[0]);
  ::close(gate[1]);  // the gate opens for all at once
  std::string outcomes;
  while (outcomes.size() < kStarts) {
    pollfd p{told[0], POLLIN, 0};
    char byte = 0;
    if (::poll(&p, 1, 20000) != 1 || ::read(told[0], &byte, 1) != 1) break;
    outcomes += byte;
  }
  ::close(hold[1]);
  ::close(told[0]);
  for (pid_t pid : starts) ::waitpid(pid, nullptr, 0);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kStarts)) << outcomes;
  const auto count = [&](DisplayClaimOutcome o) {
    return std::count(outcomes.begin(), outcomes.end(), static_cast<char>('0' + static_cast<int>(o)));
  };
  EXPECT_EQ(count(DisplayClaimOutcome::Owner), 1) << outcomes;
  EXPECT_EQ(count(DisplayClaimOutcome::HandedOver), kStarts - 1) << outcomes;
}

TEST_F(X11DisplayClaimTest, NoDisplayMeansTheProgramRunsAlone) {
  X11DisplayClaims claims(":9999");
  DisplayClaimOutcome outcome = DisplayClaimOutcome::Owner;
  EXPECT_EQ(claims.claim("org.zentile.DisplayClaimTest", {}, &outcome), nullptr);
  EXPECT_EQ(outcome, DisplayClaimOutcome::Unavailable);
}

}  // namespace
}  // namespace zentile_test
