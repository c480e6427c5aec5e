#include "platform/notifications/peer_check.h"

#include <cctype>
#include <climits>
#include <filesystem>

#include "platform/bundle_identity.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/peer_link.h"

namespace platform {

long objectIntegerValue(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    int d = s[i] - '0';
    if (value > (LONG_MAX - d) / 10) return negative ? LONG_MIN : LONG_MAX;  // saturates
    value = value * 10 + d;
  }
  return negative ? -value : value;
}

std::optional<std::string> peerExecutableFor(const std::string& ownExecutable) {
  namespace fs = std::filesystem;
  const fs::path exe(ownExecutable);
  const fs::path macos = exe.parent_path();
  const fs::path contents = macos.parent_path();
  const fs::path app = contents.parent_path();
  if (macos.filename() != "MacOS" || contents.filename() != "Contents") return std::nullopt;
  const std::string zentileApp = std::string(bundle::kZentileName) + ".app";
  const std::string prefsApp = std::string(bundle::kPreferencesName) + ".app";
  if (exe.filename() == bundle::kZentileName && app.filename() == zentileApp)
    return (app / bundle::kPreferencesRelativePath / "Contents" / "MacOS" / bundle::kPreferencesName).string();
  // .../Zentile.app/Contents/Preferences/Zentile Preferences.app/Contents/MacOS/Zentile Preferences
  const fs::path outer = app.parent_path().parent_path().parent_path();
  if (exe.filename() == bundle::kPreferencesName && app.filename() == prefsApp &&
      app.parent_path().filename() == "Preferences" && outer.filename() == zentileApp)
    return (outer / "Contents" / "MacOS" / bundle::kZentileName).string();
  return std::nullopt;
}

bool isMessageFromPeer(const DistributedNotification& n, const PeerIdentity& peer,
                       DistributedNotificationCenter& center) {
  if (peer.pid < 1 || objectIntegerValue(n.object) != peer.pid || n.senderPid != peer.pid) return false;
  if (n.senderName.empty() || peer.busName.empty()) return false;
  const BusNameOwner owner = center.nameOwnerProcess(peer.busName);
  if (owner.connection != n.senderName || owner.pid != peer.pid || owner.startTime == 0) return false;
  std::optional<std::string> exe = executableOfProcess(peer.pid);
  if (!exe) return false;
  std::error_code ec;
  std::filesystem::path expected = std::filesystem::canonical(peer.executable, ec);
  if (ec) return false;
  // A replaced or deleted executable reads as "<path> (deleted)" and no longer matches; the process
  // must be the one that took the name, running the program then and now.
  if (*exe != expected.string() || owner.executable != expected.string() ||
      executableStartTime(peer.pid) != owner.startTime)
    return false;
  return !peer.link || peer.link->acceptsProof(n);
}

namespace {
// "<number>:<64 hex digits>", as peerPostProof makes one.
bool wellFormedProof(std::string_view proof) {
  const std::size_t colon = proof.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 20 || proof.size() != colon + 1 + 64) return false;
  for (std::size_t i = 0; i < proof.size(); ++i) {
    const auto c = static_cast<unsigned char>(proof[i]);
    if (i == colon) continue;
    if (i < colon ? !std::isdigit(c) : !std::isxdigit(c)) return false;
  }
  return true;
}
}  // namespace

bool isMessageFromPeerOfAnotherDisplay(const DistributedNotification& n, const PeerIdentity& peer,
                                       std::string_view identifier, DistributedNotificationCenter& center) {
  // Its posts name its own process, as this display's settings application's do.
  if (n.senderPid < 1 || n.senderName.empty() || peer.executable.empty() || objectIntegerValue(n.object) != n.senderPid)
    return false;
  const std::optional<std::string> exe = executableOfProcess(n.senderPid);
  std::error_code ec;
  const std::filesystem::path expected = std::filesystem::canonical(peer.executable, ec);
  if (!exe || ec || *exe != expected.string()) return false;
  const std::string theirs = busNameOnDisplay(identifier, displayOfProcess(n.senderPid));
  if (theirs == peer.busName) return false;
  // Its posts are signed for its own display's Zentile (which alone can check the proof): one that
  // carries none is no linked settings application's, as a fork of its connection's is not.
  if (!wellFormedProof(n.proof)) return false;
  // As for this display's own: the process that took that display's name, running the settings
  // application then and now. One that took it as another program and started the settings
  // application afterwards (its display then its own to write) only poses as that display's.
  const BusNameOwner owner = center.nameOwnerProcess(theirs);
  return owner.connection == n.senderName && owner.pid == n.senderPid && owner.startTime != 0 &&
         owner.executable == expected.string() && executableStartTime(n.senderPid) == owner.startTime;
}

}  // namespace platform
