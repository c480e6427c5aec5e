#include "platform/notifications/peer_link.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/notifications/notifications_log.h"
#include "platform/notifications/process_identity.h"
#include "platform/runtime.h"

namespace platform {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kChallengeBytes = 16;
// The client's answer: the challenge, a blank and the key, in hex, and a newline.
constexpr std::size_t kAnswerLength = 2 * kChallengeBytes + 1 + 2 * kKeyBytes;
// How long a settings application waits for Zentile's challenge.
constexpr int kChallengeWaitMs = 3000;

std::string hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

std::string canonical(const std::string& path) {
  std::error_code ec;
  const auto c = std::filesystem::canonical(path, ec);
  return ec ? std::string() : c.string();
}

bool runsExecutable(long pid, const std::string& executable) {
  const auto exe = executableOfProcess(pid);
  const std::string expected = canonical(executable);
  return exe && !expected.empty() && *exe == expected;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Where the link's folder is made: the session's runtime folder, else the user's own cache folder,
// never a folder every user shares (another user could make the folder there first and keep it).
std::string linkFolderBase() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return runtime;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return cache;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else {
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir && pw.pw_dir[0] == '/')
      home = pw.pw_dir;
  }
  return home.empty() ? std::string() : home + "/.cache";
}

// Makes `folder` and the levels above it that are missing, each only for this user (0700, as the
// XDG rule asks for folders it makes); why a level cannot be made, or empty.
std::string makeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string level = folder.substr(0, end);
    struct stat st {};
    if (::stat(level.c_str(), &st) != 0 && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return "the folder " + level + " cannot be made (" + std::strerror(errno) + ")";
    if (end == std::string::npos) return {};
  }
}

// Why `folder` is not one only this user may enter, or empty when it is.
std::string whyNotPrivate(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::getuid()) return "it belongs to another user";
  if ((st.st_mode & 0077) != 0) return "other users may enter it";
  return {};
}

// The link's folder in `base`, made when missing, with what stands in the way when it cannot be used.
PeerLinkPlace privatePlace(long zentilePid) {
  PeerLinkPlace place;
  const std::string base = linkFolderBase();
  if (base.empty()) {
    place.why = "no runtime, cache or home folder is known";
    return place;
  }
  const std::string folder = base + "/zentile-" + std::to_string(::getuid());
  place.folder = folder;
  // The base is this user's own: another user who could write to it could replace the folder.
  if (std::string why = makeFolders(base); !why.empty()) {
    place.why = std::move(why);
    return place;
  }
  struct stat st {};
  if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0022) != 0) {
    place.why = "the folder " + base + " is not this user's alone";
    return place;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    place.why = "the folder " + folder + " cannot be made (" + std::strerror(errno) + ")";
    return place;
  }
  if (std::string why = whyNotPrivate(folder); !why.empty()) {
    place.why = "the folder " + folder + " is not this user's alone (" + why + ")";
    return place;
  }
  place.path = folder + "/link-" + std::to_string(zentilePid);
  return place;
}

// A socket's address for `path`. A path longer than an address holds is reached through a descriptor
// of its folder (/proc/self/fd/N/name, which the kernel resolves to the folder itself), so the link's
// folder may lie under a cache folder of any length.
class SocketAddress {
 public:
  explicit SocketAddress(const std::string& path) {
    std::memset(&address_, 0, sizeof address_);
    address_.sun_family = AF_UNIX;
    std::string reached = path;
    if (path.size() >= sizeof address_.sun_path) {
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos || slash == 0) {
        why_ = "the path is too long for a socket";
        return;
      }
      folderFd_ = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folderFd_ < 0) {
        why_ = std::string("its folder cannot be opened (") + std::strerror(errno) + ")";
        return;
      }
      reached = "/proc/self/fd/" + std::to_string(folderFd_) + path.substr(slash);
    }
    if (path.empty() || reached.size() >= sizeof address_.sun_path) {
      why_ = path.empty() ? "no path is given" : "the socket's name is too long";
      return;
    }
    std::memcpy(address_.sun_path, reached.c_str(), reached.size());
  }
  ~SocketAddress() {
    if (folderFd_ >= 0) ::close(folderFd_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  // Why the path has no address, or empty.
  const std::string& why() const { return why_; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  static socklen_t size() { return sizeof(sockaddr_un); }

 private:
  sockaddr_un address_{};
  int folderFd_ = -1;
  std::string why_;
};

}  // namespace

std::string peerLinkRandomHex(std::size_t bytes) {
  QByteArray random(static_cast<qsizetype>(bytes), '\0');
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::getrandom(random.data() + got, bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::abort();  // no randomness: no key may be made up
    got += static_cast<std::size_t>(n);
  }
  return hex(random);
}

std::string peerPayloadDigest(std::string_view payload) {
  return QCryptographicHash::hash(QByteArrayView(payload.data(), static_cast<qsizetype>(payload.size())),
                                  QCryptographicHash::Sha256)
      .toStdString();
}

std::string peerPostProof(const std::string& key, std::uint64_t number, const std::string& name,
                          const std::string& object, const std::string& payloadDigest) {
  // Names and objects hold no NUL (the centre refuses them), so the fields cannot run together.
  std::string message = std::to_string(number);
  for (const std::string* part : {&name, &object, &payloadDigest}) {
    message.push_back('\0');
    message += *part;
  }
  const QByteArray mac = QMessageAuthenticationCode::hash(QByteArray::fromStdString(message),
                                                          QByteArray::fromStdString(key), QCryptographicHash::Sha256);
  return std::to_string(number) + ":" + hex(mac);
}

PeerLinkPlace peerLinkPlace(long zentilePid) { return privatePlace(zentilePid); }

std::string peerLinkSocketPath(long zentilePid) {
  const PeerLinkPlace place = privatePlace(zentilePid);
  if (!place.why.empty())
    qCWarning(lcNotifications).noquote() << QString::fromStdString(place.why) +
                                                "; the settings link does not listen there";
  return place.path;
}

// ---- Zentile's side

struct PeerLinkServer::Connection {
  long pid = 0;
  unsigned long long startTime = 0;
  std::string challenge;  // empty once answered
  std::string answer;
  std::unique_ptr<QSocketNotifier> notifier;
};

PeerLinkServer::PeerLinkServer(std::string peerExecutable) : peerExecutable_(std::move(peerExecutable)) {}

PeerLinkServer::~PeerLinkServer() {
  folderWatch_.reset();
  delete listenNotifier_;
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    // Another program's socket made in its place stays.
    if (socketInPlace()) ::unlink(path_.c_str());
  }
  if (pendingLaunch_ >= 0) ::close(pendingLaunch_);
  for (auto& [fd, c] : connections_) {
    c->notifier.reset();
    ::close(fd);
  }
}

bool PeerLinkServer::listen(const std::string& path) {
  const SocketAddress address(path);
  if (!address.why().empty()) {
    qCWarning(lcNotifications).noquote() << "the settings link cannot listen at" << QString::fromStdString(path)
                                         << "(" + QString::fromStdString(address.why()) + ")";
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    qCWarning(lcNotifications).noquote() << "the settings link has no socket (" +
                                                QString::fromLocal8Bit(std::strerror(errno)) + ")";
    return false;
  }
  // A socket left by an earlier run of the same process id is stale.
  ::unlink(path.c_str());
  if (::bind(fd, address.get(), SocketAddress::size()) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 8) != 0) {
    qCWarning(lcNotifications).noquote() << "the settings link cannot listen at" << QString::fromStdString(path)
                                         << "(" + QString::fromLocal8Bit(std::strerror(errno)) + ")";
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  path_ = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    socketDevice_ = st.st_dev;
    socketInode_ = st.st_ino;
  }
  listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(listenNotifier_, &QSocketNotifier::activated, [this] { acceptPending(); });
  return true;
}

bool PeerLinkServer::socketInPlace() const {
  struct stat st {};
  return ::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == socketDevice_ &&
         st.st_ino == socketInode_;
}

bool PeerLinkServer::keepListening(std::function<PeerLinkPlace()> place) {
  place_ = std::move(place);
  return listenWhereSafe();
}

bool PeerLinkServer::listenWhereSafe() {
  const PeerLinkPlace place = place_ ? place_() : PeerLinkPlace{};
  if (!place.path.empty() && listen(place.path)) {
    if (!takenAway_.empty())
      qCWarning(lcNotifications).noquote()
          << "the settings link's socket" << QString::fromStdString(takenAway_)
          << "was taken away; the link listens again at" << QString::fromStdString(place.path);
    else if (!refusal_.empty())
      qCWarning(lcNotifications).noquote()
          << "the settings link's folder can be used now; the link listens at" << QString::fromStdString(place.path);
    takenAway_.clear();
    refusal_.clear();
    // The socket or its folder taken away after the socket was made and before the watch was on:
    // no watch hears that any more, so the link looks again shortly (from the folder above).
    if (!watchNearest(path_.substr(0, path_.rfind('/'))) || !socketInPlace()) scheduleCheck();
    return true;
  }
  // Refused (or the socket could not be made): said once for each state that stands in the way, and
  // looked at again whenever the folder above the link's changes, with the same checks.
  const std::string why = place.why.empty() ? "the socket cannot be made" : place.why;
  if (!takenAway_.empty())
    qCWarning(lcNotifications).noquote() << "the settings link's socket" << QString::fromStdString(takenAway_)
                                         << "was taken away";
  takenAway_.clear();
  if (why != refusal_)
    qCWarning(lcNotifications).noquote() << QString::fromStdString(why) + "; the settings link does not listen there"
                                         << "until that folder can be made safely";
  else qCDebug(lcNotifications).noquote() << "the settings link still does not listen:" << QString::fromStdString(why);
  refusal_ = why;
  // The folder above the link's (or the nearest above it that exists): its entries change when the
  // link's folder is removed, made, replaced or has its owner or mode changed.
  const std::size_t slash = place.folder.rfind('/');
  if (slash == std::string::npos) {
    folderWatch_.reset();
    return false;
  }
  watchNearest(slash == 0 ? std::string("/") : place.folder.substr(0, slash));
  // A change made between the look and the watch is heard by no watch: one more look, which only
  // acts when what stands in the way is no longer the same (so a lasting refusal never spins).
  if (place_ && place_().why != place.why) scheduleCheck();
  return false;
}

bool PeerLinkServer::watchNearest(std::string folder) {
  for (bool first = true; !folder.empty(); first = false) {
    if (std::filesystem::is_directory(folder) && watchFolder(folder)) return first;
    const std::size_t slash = folder.rfind('/');
    folder = folder == "/" || slash == std::string::npos ? std::string() : slash == 0 ? "/" : folder.substr(0, slash);
  }
  folderWatch_.reset();
  qCWarning(lcNotifications).noquote() << "the settings link's folder cannot be watched; should the link's socket be"
                                       << "taken away or its folder be refused, settings applications started later"
                                       << "cannot link";
  return false;
}

bool PeerLinkServer::watchFolder(const std::string& folder) {
  std::weak_ptr<bool> alive = alive_;
  folderWatch_ = runtime().watchFolder(folder, [this, alive] {
    if (alive.lock()) scheduleCheck();
  });
  return folderWatch_ != nullptr;
}

void PeerLinkServer::scheduleCheck() {
  if (checkScheduled_) return;
  checkScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  // The entries of one removal go in a burst: looked at once it is over.
  constexpr double kSettleSeconds = 0.05;
  runtime().after(kSettleSeconds, [this, alive] {
    if (!alive.lock()) return;
    checkScheduled_ = false;
    if (listenFd_ >= 0) listenAgainWhenTakenAway();
    else listenWhereSafe();
  });
}

void PeerLinkServer::listenAgainWhenTakenAway() {
  if (listenFd_ < 0 || socketInPlace()) return;
  takenAway_ = path_;
  folderWatch_.reset();
  delete listenNotifier_;
  listenNotifier_ = nullptr;
  ::close(listenFd_);
  listenFd_ = -1;
  // The folder is made again, with the same checks as at the start.
  listenWhereSafe();
}

int PeerLinkServer::openLaunchChannel() {
  if (pendingLaunch_ >= 0) ::close(pendingLaunch_);
  pendingLaunch_ = -1;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  pendingLaunch_ = pair[0];
  return pair[1];
}

void PeerLinkServer::launchStarted(int childEnd, long pid) {
  if (childEnd >= 0) ::close(childEnd);
  const int fd = pendingLaunch_;
  pendingLaunch_ = -1;
  if (fd < 0) return;
  if (pid <= 0) {
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  adopt(fd, pid);
}

void PeerLinkServer::acceptPending() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
      ::close(fd);
      continue;
    }
    adopt(fd, peer.pid);
  }
}

void PeerLinkServer::adopt(int fd, long pid) {
  // The process that is to answer runs the settings application now, before any challenge exists.
  const unsigned long long startTime = executableStartTime(pid);
  if (startTime == 0 || !runsExecutable(pid, peerExecutable_)) {
    qCWarning(lcNotifications) << "refused a settings link from process" << pid
                               << "- it does not run the settings application";
    ::close(fd);
    return;
  }
  const int on = 1;
  auto c = std::make_unique<Connection>();
  c->pid = pid;
  c->startTime = startTime;
  c->challenge = peerLinkRandomHex(kChallengeBytes);
  if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 || !writeAll(fd, c->challenge + "\n")) {
    ::close(fd);
    return;
  }
  c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [this, fd] { readFrom(fd); });
  connections_[fd] = std::move(c);
}

void PeerLinkServer::readFrom(int fd) {
  auto it = connections_.find(fd);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  for (;;) {
    char buffer[256];
    iovec io{buffer, sizeof buffer};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) return drop(fd);
    if (c.challenge.empty()) continue;  // linked: nothing more is expected
    // Each read holds the bytes of one writer: the kernel's credentials name it.
    const ucred* writer = nullptr;
    for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h))
      if (h->cmsg_level == SOL_SOCKET && h->cmsg_type == SCM_CREDENTIALS)
        writer = reinterpret_cast<ucred*>(CMSG_DATA(h));
    if (!writer || writer->pid != c.pid || writer->uid != ::getuid()) {
      qCWarning(lcNotifications) << "refused a settings link answer written by process"
                                 << (writer ? static_cast<long>(writer->pid) : 0L) << "for process" << c.pid;
      return drop(fd);
    }
    c.answer.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = c.answer.find('\n');
    if (end == std::string::npos) {
      if (c.answer.size() > kAnswerLength) return drop(fd);
      continue;
    }
    const std::string line = c.answer.substr(0, end);
    const bool fits = line.size() == kAnswerLength && line.compare(0, c.challenge.size(), c.challenge) == 0 &&
                      line[c.challenge.size()] == ' ';
    if (!fits || executableStartTime(c.pid) != c.startTime || !runsExecutable(c.pid, peerExecutable_)) {
      qCWarning(lcNotifications) << "refused a settings link answer of process" << c.pid;
      return drop(fd);
    }
    Key& key = keys_[c.pid];
    key = Key{line.substr(c.challenge.size() + 1), c.startTime, 0, 0, fd};
    c.challenge.clear();
    c.answer.clear();
    qCDebug(lcNotifications) << "the settings application's process" << c.pid << "is linked";
  }
}

void PeerLinkServer::drop(int fd) {
  auto it = connections_.find(fd);
  if (it == connections_.end()) return;
  const long pid = it->second->pid;
  if (auto key = keys_.find(pid); key != keys_.end() && key->second.fd == fd) keys_.erase(key);
  it->second->notifier.reset();
  connections_.erase(it);
  ::close(fd);
}

void PeerLinkServer::readAll() {
  if (listenFd_ >= 0) acceptPending();
  std::vector<int> fds;
  for (const auto& [fd, c] : connections_) fds.push_back(fd);
  for (int fd : fds) readFrom(fd);
}

bool PeerLinkServer::hasKeyFor(long pid) {
  // An answer may wait unread behind the message that needs it: the settings application writes it
  // before it posts.
  if (!keys_.count(pid)) readAll();
  const auto it = keys_.find(pid);
  return it != keys_.end() && executableStartTime(pid) == it->second.startTime;
}

bool PeerLinkServer::acceptsProof(const DistributedNotification& n) {
  if (n.proof.empty() || !hasKeyFor(n.senderPid)) return false;
  Key& key = keys_.at(n.senderPid);
  const std::size_t colon = n.proof.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 20) return false;
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (n.proof[i] < '0' || n.proof[i] > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(n.proof[i] - '0');
  }
  const std::string expected = peerPostProof(key.key, number, n.name, n.object, n.payloadDigest);
  if (expected.size() != n.proof.size()) return false;
  unsigned char differs = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differs |= static_cast<unsigned char>(expected[i] ^ n.proof[i]);
  if (differs) return false;
  // A replayed post repeats an old number; the same delivery is asked about by its sender check
  // and again by its handler.
  if (number > key.lastNumber) {
    key.lastNumber = number;
    key.lastReceipt = n.receipt;
    return true;
  }
  return number == key.lastNumber && n.receipt != 0 && n.receipt == key.lastReceipt;
}

// ---- the settings application's side

PeerLinkClient::PeerLinkClient() = default;

PeerLinkClient::~PeerLinkClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool PeerLinkClient::linkInherited() {
  const char* named = std::getenv(kPeerLinkDescriptorVariable);
  if (!named) return false;
  char* end = nullptr;
  const long fd = std::strtol(named, &end, 10);
  ::unsetenv(kPeerLinkDescriptorVariable);
  if (*end != '\0' || fd < 3 || fd > 1 << 20) return false;
  int type = 0;
  socklen_t size = sizeof type;
  if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) return false;
  ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  return linkOver(static_cast<int>(fd));
}

bool PeerLinkClient::linkTo(const std::string& path) {
  const SocketAddress address(path);
  if (!address.why().empty()) {
    qCWarning(lcNotifications).noquote() << "the settings link cannot reach" << QString::fromStdString(path)
                                         << "(" + QString::fromStdString(address.why()) + ")";
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, address.get(), SocketAddress::size()) != 0) {
    ::close(fd);
    return false;
  }
  return linkOver(fd);
}

bool PeerLinkClient::linkOver(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::string challenge;
  while (challenge.size() <= 2 * kChallengeBytes) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kChallengeWaitMs);
    if (ready < 0 && errno == EINTR) continue;
    char c = 0;
    if (ready <= 0 || ::read(fd, &c, 1) != 1) break;
    if (c == '\n') {
      if (challenge.size() == 2 * kChallengeBytes) {
        // A new key for every link: one given over a link that ended may have reached another.
        key_ = peerLinkRandomHex(kKeyBytes);
        number_ = 0;
        if (!writeAll(fd, challenge + " " + key_ + "\n")) break;
        fd_ = fd;
        return true;
      }
      break;
    }
    challenge.push_back(c);
  }
  qCWarning(lcNotifications) << "the settings link got no challenge from Zentile";
  ::close(fd);
  key_.clear();
  return false;
}

bool PeerLinkClient::linked() {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLIN))) {
    // Zentile writes nothing after the challenge: readable means it closed the link.
    ::close(fd_);
    fd_ = -1;
    key_.clear();
    return false;
  }
  return true;
}

std::string PeerLinkClient::proofFor(const std::string& name, const std::string& object,
                                     const std::string& payloadDigest) {
  if (key_.empty()) return {};
  return peerPostProof(key_, ++number_, name, object, payloadDigest);
}

}  // namespace platform
