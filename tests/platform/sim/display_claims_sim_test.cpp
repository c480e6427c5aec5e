// The simulated display's claims: one holder per name; a later claim tells the holder and is
// handed over; a released name can be claimed again.
#include <gtest/gtest.h>

#include "platform/sim/sim_display_claims.h"

namespace {

TEST(SimDisplayClaimsTest, OneHolderALaterClaimIsHandedOverAndAReleasedNameIsFree) {
  platform::sim::SimDisplayClaims claims;
  int reopened = 0;
  platform::DisplayClaimOutcome outcome = platform::DisplayClaimOutcome::Unavailable;
  auto first = claims.claim(
      "org.zentile.Zentile", [&] { ++reopened; }, &outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(outcome, platform::DisplayClaimOutcome::Owner);
  EXPECT_TRUE(claims.isHeld("org.zentile.Zentile"));

  auto second = claims.claim(
      "org.zentile.Zentile", [] { FAIL() << "the later claim is never told"; }, &outcome);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(outcome, platform::DisplayClaimOutcome::HandedOver);
  EXPECT_EQ(reopened, 1);

  // Another name is another program's.
  auto other = claims.claim("org.zentile.Other", {}, &outcome);
  EXPECT_EQ(outcome, platform::DisplayClaimOutcome::Owner);

  first.reset();
  EXPECT_FALSE(claims.isHeld("org.zentile.Zentile"));
  auto again = claims.claim("org.zentile.Zentile", {}, &outcome);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(outcome, platform::DisplayClaimOutcome::Owner);
  EXPECT_EQ(reopened, 1);
}

}  // namespace
