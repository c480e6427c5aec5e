// update_check.h: asks a release feed whether a newer Zentile exists. The feed is read over HTTPS
// only; nothing is ever downloaded or run beyond the feed itself. An unreachable, refused or
// malformed feed is a quiet failure (logged), never an alert.
//
// Feed format (JSON): {"version": "1.4.2", "url": "https://.../releases/1.4.2"}; "url" is the page
// the user is pointed to and must be https as well.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace app {

struct ReleaseInfo {
  std::string version;
  std::string url;
  bool operator==(const ReleaseInfo&) const = default;
};

// Dotted numeric versions ("1.10" > "1.9"; a leading "v" is ignored; missing parts count as 0).
// Nothing when either is not such a version.
std::optional<int> compareVersions(const std::string& a, const std::string& b);

// The release the feed names; nothing when it is not the expected JSON or its url is not https.
std::optional<ReleaseInfo> parseReleaseFeed(const QByteArray& body);

class UpdateCheck : public QObject {
 public:
  // `currentVersion`: the running program's version. `tell` is called on the main thread with a
  // newer release only.
  UpdateCheck(std::string currentVersion, std::function<void(const ReleaseInfo&)> tell, QObject* parent = nullptr);
  ~UpdateCheck() override;

  // Starts one check of `feed` (must be https; anything else is refused and logged). A check in
  // progress is replaced. `finished` (optional) runs when the check has ended, whatever its outcome.
  void check(const QUrl& feed, std::function<void()> finished = {});
  // Certificate authorities (PEM) trusted for the feed besides the system's, for a feed served by
  // a private authority; the certificate is still verified in full.
  void trustCertificateAuthorities(const QByteArray& pem) { extraAuthoritiesPem_ = pem; }

 private:
  void done(QNetworkReply* reply);

  std::string currentVersion_;
  std::function<void(const ReleaseInfo&)> tell_;
  std::function<void()> finished_;
  QNetworkAccessManager* network_ = nullptr;
  QNetworkReply* pending_ = nullptr;
  QByteArray extraAuthoritiesPem_;
};

}  // namespace app
