// The in-process notification centre tests use: posts recorded in order, main-queue delivery with
// name and object filters, injected posts from another sender.
#include "platform/notifications/in_process_notification_center.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/virtual_runtime_fixture.h"

namespace platform {
namespace {

class InProcessNotificationCenterTest : public VirtualRuntimeTest {
 protected:
  InProcessNotificationCenter center;
};

TEST_F(InProcessNotificationCenterTest, RecordsPostsAndDeliversMatchesOnTheMainQueue) {
  std::vector<std::string> heard;
  auto listen = [&](const char* who) {
    return [&, who](const DistributedNotification& n) {
      EXPECT_TRUE(rt.isMainThread());
      heard.push_back(std::string(who) + ":" + n.name + "/" + n.object + "/" + std::to_string(n.senderPid));
    };
  };
  auto byName = center.observe("Zentile.openPreferences", std::nullopt, listen("name"));
  auto byObject = center.observe(std::nullopt, "42", listen("object"));
  auto both = center.observe("Zentile.openPreferences", "42", listen("both"));

  center.post("Zentile.openPreferences", "42", {{"section", PlistValue::string("General")}}, true);
  center.post("Zentile.other", "7", {}, false);
  EXPECT_TRUE(heard.empty());
  rt.drain();
  const std::string me = std::to_string(::getpid());
  EXPECT_EQ(heard, (std::vector<std::string>{"name:Zentile.openPreferences/42/" + me,
                                             "object:Zentile.openPreferences/42/" + me,
                                             "both:Zentile.openPreferences/42/" + me}));

  auto posts = center.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].name, "Zentile.openPreferences");
  EXPECT_EQ(posts[0].userInfo.at("section").toString(), "General");
  EXPECT_TRUE(posts[0].deliverImmediately);
  EXPECT_EQ(posts[1].name, "Zentile.other");
  EXPECT_FALSE(posts[1].deliverImmediately);
  EXPECT_EQ(center.postsNamed("Zentile.other").size(), 1u);

  heard.clear();
  center.inject("Zentile.openPreferences", "42", {}, 4242);
  byObject->cancel();
  both.reset();
  rt.drain();  // cancelled before delivery: only the remaining observer hears it
  EXPECT_EQ(heard, (std::vector<std::string>{"name:Zentile.openPreferences/42/4242"}));
  EXPECT_EQ(center.posts().size(), 2u);  // injected posts are not this process's
  center.clear();
  EXPECT_TRUE(center.posts().empty());
}

TEST_F(InProcessNotificationCenterTest, ObserversGetACopyOfThePayload) {
  PlistDictionary info = {{"list", PlistValue::array({PlistValue::integer32(1)})}};
  PlistDictionary got;
  auto obs = center.observe("N", std::nullopt, [&](const DistributedNotification& n) { got = n.userInfo; });
  center.post("N", "", info, true);
  info["list"] = PlistValue::array();  // the sender's later change does not reach the receiver
  rt.drain();
  ASSERT_EQ(got.at("list").toArray().size(), 1u);
}

TEST_F(InProcessNotificationCenterTest, ThePayloadIsDecodedOnlyAfterASenderCheckAcceptedIt) {
  NotificationObserverList observers;
  std::vector<std::string> checked, heard;
  bool accept = false;
  auto obs = observers.add(
      "N", std::nullopt, [&](const DistributedNotification& n) { heard.push_back(n.userInfo.at("tag").toString()); },
      [&](const DistributedNotification& n) {
        // Asked before decoding: the sender is known, the user info is not yet.
        EXPECT_TRUE(n.userInfo.empty());
        checked.push_back(n.senderName);
        return accept;
      });
  auto payload = [](const std::string& text) { return std::make_shared<const std::string>(text); };
  DistributedNotification n{"N", "1", {}, 42, ":1.9"};
  const std::string good = R"({"dict":{"tag":{"string":"hello"}}})";
  observers.deliverEncoded(n, payload(good));  // refused sender
  rt.drain();
  EXPECT_TRUE(heard.empty());
  accept = true;
  observers.deliverEncoded(n, payload("{not json"));  // accepted sender, payload of no use
  observers.deliverEncoded(n, payload(R"({"array":[]})"));
  observers.deliverEncoded(n, payload(good));
  rt.drain();
  EXPECT_EQ(checked.size(), 4u);
  EXPECT_EQ(heard, std::vector<std::string>{"hello"});
}

}  // namespace
}  // namespace platform
