// The update check: version order, the feed's form, and a feed that cannot be read over HTTPS
// (nothing listening on the loopback port, or not an https address) failing quietly, and a feed
// served over TLS on the loopback address by a test authority, read only when that authority is trusted.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QEventLoop>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>
#include <memory>

#include "app/panels/update_check.h"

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
bool checkUpdate(const QUrl& feed, const QByteArray& trusted = {}) {
  bool told = false;
  app::UpdateCheck check("1.0", [&](const app::ReleaseInfo&) { told = true; });
  if (!trusted.isEmpty()) check.trustCertificateAuthorities(trusted);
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

// A self-signed authority for 127.0.0.1 (valid for a century), made for this test only.
constexpr char kLoopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUHz1l/IHs40PsLYqE8VPd0wbqKfgwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzA0MDQ1NloYDzIxMjYxMTIz
MDQwNDU2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATVDC922T3LqkNefNDoSMjr4d/ONxoS3XOrEUWGBWpRoo+gwHYA9x1D
a7KxPdNCefKSfc8fIVrY4k5AqWD2wIQko2QwYjAdBgNVHQ4EFgQUC9pcb5zuJFNu
jdvxIR2s20a8OMswHwYDVR0jBBgwFoAUC9pcb5zuJFNujdvxIR2s20a8OMswDwYD
VR0RBAgwBocEfwAAATAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0gAMEUC
IQCjWGsou+AAGAbRRAddPnu8XouAedw5NFta8/UP87VWagIgEsbcvJDEFSFO1rG7
IdCRncnmn6yyfgrb8tA098EooRY=
-----END CERTIFICATE-----
)";
constexpr char kLoopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgbKN3UTsArdenG6nL
P0Ff5rKBiHznFOXGNJ8tn8TlYBChRANCAATVDC922T3LqkNefNDoSMjr4d/ONxoS
3XOrEUWGBWpRoo+gwHYA9x1Da7KxPdNCefKSfc8fIVrY4k5AqWD2wIQk
-----END PRIVATE KEY-----
)";

// Answers every request on 127.0.0.1 with `body` as JSON, over TLS with the test certificate.
class LoopbackFeedServer {
 public:
  explicit LoopbackFeedServer(QByteArray body) : body_(std::move(body)) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kLoopbackCertificate), QSsl::Pem));
    tls.setPrivateKey(QSslKey(QByteArray(kLoopbackKey), QSsl::Ec, QSsl::Pem));
    server_.setSslConfiguration(tls);
    QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
          *request += s->readAll();
          if (!request->contains("\r\n\r\n")) return;
          ++served;
          s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
          s->disconnectFromHost();
        });
      }
    });
    listening = server_.listen(QHostAddress::LocalHost, 0);
  }
  QUrl feed() const { return QUrl(QString("https://127.0.0.1:%1/feed.json").arg(server_.serverPort())); }
  bool listening = false;
  int served = 0;

 private:
  QSslServer server_;
  QByteArray body_;
};

TEST(UpdateCheckFetch, AFeedOverTlsIsReadOnlyWhenItsAuthorityIsTrusted) {
  LoopbackFeedServer server(R"({"version": "1.4.2", "url": "https://example.org/releases/1.4.2"})");
  ASSERT_TRUE(server.listening);
  EXPECT_TRUE(checkUpdate(server.feed(), kLoopbackCertificate));
  EXPECT_EQ(server.served, 1);
  // The same feed from an authority nobody trusts: the handshake fails, quietly.
  EXPECT_FALSE(checkUpdate(server.feed()));
  EXPECT_EQ(server.served, 1);

  // Trusted, but not newer than the running version: nothing to tell.
  LoopbackFeedServer older(R"({"version": "0.9", "url": "https://example.org/releases/0.9"})");
  ASSERT_TRUE(older.listening);
  EXPECT_FALSE(checkUpdate(older.feed(), kLoopbackCertificate));
  EXPECT_EQ(older.served, 1);
}

}  // namespace
