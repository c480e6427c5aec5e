// update_check.cpp: the release-feed check.
#include "app/panels/update_check.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <vector>

#include "app/app_log.h"

namespace app {

namespace {

constexpr qint64 kMaxFeedBytes = 64 * 1024;
constexpr int kFeedTimeoutMs = 15000;

std::optional<std::vector<long>> versionParts(std::string text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.erase(0, 1);
  if (text.empty()) return std::nullopt;
  std::vector<long> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t dot = text.find('.', at);
    const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    parts.push_back(std::stol(part));
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts;
}

bool isHttps(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace

std::optional<int> compareVersions(const std::string& a, const std::string& b) {
  auto pa = versionParts(a), pb = versionParts(b);
  if (!pa || !pb) return std::nullopt;
  const std::size_t n = std::max(pa->size(), pb->size());
  pa->resize(n, 0);
  pb->resize(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    if ((*pa)[i] != (*pb)[i]) return (*pa)[i] < (*pb)[i] ? -1 : 1;
  return 0;
}

std::optional<ReleaseInfo> parseReleaseFeed(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  if (!o.value("version").isString() || !o.value("url").isString()) return std::nullopt;
  ReleaseInfo info{o.value("version").toString().toStdString(), o.value("url").toString().toStdString()};
  if (!versionParts(info.version) || !isHttps(QUrl(QString::fromStdString(info.url)))) return std::nullopt;
  return info;
}

UpdateCheck::UpdateCheck(std::string currentVersion, std::function<void(const ReleaseInfo&)> tell, QObject* parent)
    : QObject(parent),
      currentVersion_(std::move(currentVersion)),
      tell_(std::move(tell)),
      network_(new QNetworkAccessManager(this)) {}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::check(const QUrl& feed, std::function<void()> finished) {
  if (pending_) {
    QNetworkReply* old = pending_;
    pending_ = nullptr;
    old->abort();
    old->deleteLater();
  }
  finished_ = std::move(finished);
  if (!isHttps(feed)) {
    qCWarning(lcApp) << "update check: the feed must be an https address:" << feed.toString();
    if (auto f = std::move(finished_)) f();
    return;
  }
  QNetworkRequest request(feed);
  request.setTransferTimeout(kFeedTimeoutMs);
  // A redirect may not leave https.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  if (!extraAuthoritiesPem_.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(extraAuthoritiesPem_, QSsl::Pem));
    request.setSslConfiguration(tls);
  }
  pending_ = network_->get(request);
  QNetworkReply* reply = pending_;
  connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
    if (received > kMaxFeedBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { done(reply); });
}

void UpdateCheck::done(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != pending_) return;  // replaced by a newer check
  pending_ = nullptr;
  if (reply->error() != QNetworkReply::NoError) {
    qCInfo(lcApp) << "update check: the feed could not be read:" << reply->errorString();
  } else if (auto release = parseReleaseFeed(reply->read(kMaxFeedBytes))) {
    const auto order = compareVersions(currentVersion_, release->version);
    if (order && *order < 0) {
      if (tell_) tell_(*release);
    } else {
      qCDebug(lcApp) << "update check: up to date";
    }
  } else {
    qCInfo(lcApp) << "update check: the feed is not a release description";
  }
  if (auto f = std::move(finished_)) f();
}

}  // namespace app
