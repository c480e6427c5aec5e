// The update check: version order, the feed's form, and a feed that cannot be read over HTTPS
// (nothing listening on the loopback port, or not an https address) failing quietly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QEventLoop>

#include "app/update_check.h"

namespace {

TEST(UpdateCheckVersions, DottedNumbersCompareByPart) {
  struct Row {
    const char *a, *b;
    std::optional<int> order;
  };
  const Row rows[] = {
      {"1.9", "1.10", -1},   {"1.10", "1.9", 1},           {"v2.0", "2", 0},        {"2.0.1", "2", 1},
      {"1.2.3", "1.2.3", 0}, {"1.x", "1.2", std::nullopt}, {"", "1", std::nullopt}, {"1..2", "1", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(app::compareVersions(r.a, r.b), r.order) << r.a << " " << r.b;
}

TEST(UpdateCheckFeed, OnlyAVersionAndAnHttpsPageAreAccepted) {
  EXPECT_EQ(app::parseReleaseFeed(R"({"version": "1.4.2", "url": "https://example.org/r/1.4.2"})"),
            (app::ReleaseInfo{"1.4.2", "https://example.org/r/1.4.2"}));
  for (const char* bad :
       {R"({"version": "1.4.2", "url": "http://example.org/r"})", R"({"version": "1.4.2", "url": "file:///tmp/x"})",
        R"({"version": "soon", "url": "https://e.org"})", R"({"version": 3, "url": "https://e.org"})", R"(["1.4.2"])",
        "not json", ""})
    EXPECT_FALSE(app::parseReleaseFeed(bad)) << bad;
}

// Runs one check and answers whether the user was told of a release.
bool checkUpdate(const QUrl& feed) {
  bool told = false;
  app::UpdateCheck check("1.0", [&](const app::ReleaseInfo&) { told = true; });
  QEventLoop loop;
  bool ended = false;
  check.check(feed, [&] {
    ended = true;
    loop.quit();
  });
  if (!ended) loop.exec();
  return told;
}

TEST(UpdateCheckFetch, AnUnreadableFeedIsAQuietFailure) {
  // A loopback port nothing listens on.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int closedPort = ntohs(address.sin_port);
  ::close(fd);
  EXPECT_FALSE(checkUpdate(QUrl(QString("https://127.0.0.1:%1/feed.json").arg(closedPort))));
  // A plain-http address is refused before anything is sent.
  EXPECT_FALSE(checkUpdate(QUrl(QString("http://127.0.0.1:%1/feed.json").arg(closedPort))));
}

}  // namespace
