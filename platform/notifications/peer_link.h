// peer_link.h: the secret Zentile and its settings application share, so that Zentile can tell the
// settings application's messages from any other process's, also from one that shares its bus
// connection. The bus itself proves nothing a forking process cannot borrow (a connection's process
// id, the owner of a name), and every process of the user may read the session bus; so the settings
// application draws a random key for each link it makes, hands it to Zentile over a private socket,
// and signs every post with it (an HMAC-SHA-256 over the name, the object, the payload and a rising number).
//
// The socket is one of two:
// - the inherited one: Zentile starts the settings application with one end of a socket pair (the
//   descriptor named by ZENTILE_PEER_LINK_FD), which no other process holds;
// - Zentile's listening socket (peerLinkSocketPath, in a folder only the user may enter), for a
//   settings application started by hand.
// On either, Zentile first checks the process that is to answer: its user, and that it runs the
// settings application's executable (the connecting process for the listening socket, the child it
// started for the pair). Only then does it send a fresh challenge, and the key counts only when the
// answer carries the challenge and the kernel's credentials of the process that wrote it
// (SCM_CREDENTIALS, which a process cannot set to another's id) name that same process, unchanged
// (same start time) and still running the executable. What this guarantees: a key Zentile holds for
// a process id was written by that process after it ran the genuine executable, because the
// challenge did not exist before the check. A process that connects and then lets itself become the
// genuine program (exec), or forks and lets its child answer through the shared descriptor, gets a
// challenge it cannot answer as the genuine process; what it reads on the socket is only the
// challenge, never the key, which travels from the settings application to Zentile alone. It does
// not guard against a process of the same user that may trace the settings application (read its
// memory): that one has the key like the program itself, as with any secret of a user's process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/notifications/distributed_notification_center.h"

class QSocketNotifier;

namespace platform {

class FolderWatch;

// The environment variable that names the inherited end of the socket pair in the settings
// application.
inline constexpr const char* kPeerLinkDescriptorVariable = "ZENTILE_PEER_LINK_FD";

// `bytes` random bytes from the kernel as hex digits.
std::string peerLinkRandomHex(std::size_t bytes);
// The SHA-256 digest of a post's payload as the bus carries it (raw bytes).
std::string peerPayloadDigest(std::string_view payload);
// A post's proof: "<number>:<HMAC-SHA-256 hex>" under `key` over the number, name, object and digest.
std::string peerPostProof(const std::string& key, std::uint64_t number, const std::string& name,
                          const std::string& object, const std::string& payloadDigest);
// Where the Zentile of process `zentilePid` listens: a socket in a folder that only the user may
// enter, made in the user's runtime folder, else in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache, made with its missing upper levels, each 0700), both of which must be the user's own and
// writable by no one else. The path may be longer than a socket address holds: the link reaches it
// through its folder.
struct PeerLinkPlace {
  std::string path;    // the socket's; empty when the folder cannot be used
  std::string folder;  // the link's folder, also when it is refused; empty without a base folder
  std::string why;     // what stands in the way ("the folder F is not this user's alone (...)")
};
PeerLinkPlace peerLinkPlace(long zentilePid);
// The place's path; empty when no such folder can be made (a warning says why).
std::string peerLinkSocketPath(long zentilePid);

// Zentile's side: the keys its settings applications proved, by process.
class PeerLinkServer {
 public:
  // `peerExecutable`: the settings application's executable the answering process must run.
  explicit PeerLinkServer(std::string peerExecutable);
  ~PeerLinkServer();
  PeerLinkServer(const PeerLinkServer&) = delete;
  PeerLinkServer& operator=(const PeerLinkServer&) = delete;

  // Listens at `path` for settings applications started by hand; false, logged, when it cannot.
  bool listen(const std::string& path);
  // Listens at the place `place` gives (it makes the folder), and listens again at the place it
  // gives then whenever the socket is taken away while the program runs (a cache cleaner removing
  // the folder): a watch on the folder notices, and the log says so once. Where the place is refused
  // (a file, a link or a folder others may enter or own at the folder's path), a watch on the
  // folder above it looks again at each change, with the same checks, and the link listens once
  // the folder can be made safely; each state that stands in the way is a warning once. False when
  // the first listening fails.
  bool keepListening(std::function<PeerLinkPlace()> place);
  // A socket pair for starting the settings application: the end the child is to inherit (close-on-
  // exec; the launcher passes it on). The server keeps the other end until launchStarted.
  int openLaunchChannel();
  // The launch of the channel opened last started process `pid` (0: it failed). Closes the child's
  // end in this process.
  void launchStarted(int childEnd, long pid);

  // Whether `n` carries a proof, under the key its sending process proved, that is newer than every
  // proof accepted from it before (the same delivery asked about again counts once more).
  bool acceptsProof(const DistributedNotification& n);
  // Whether process `pid` proved a key (on a link still open).
  bool hasKeyFor(long pid);

 private:
  struct Connection;
  void adopt(int fd, long pid);
  void acceptPending();
  void readFrom(int fd);
  void drop(int fd);
  void readAll();
  // Whether the socket at path_ is still the one this server bound.
  bool socketInPlace() const;
  // Listens at the place given, or says why not and watches the folder above the link's folder.
  bool listenWhereSafe();
  // Watches `folder`, else the nearest folder above it that exists (one may go between the look and
  // the watch); whether the watch is on `folder` itself. Without any watch the link would never
  // listen again, so none is kept only when not even "/" can be watched.
  bool watchNearest(std::string folder);
  bool watchFolder(const std::string& folder);
  // Looks at the link's folder again shortly (once, however many changes come meanwhile).
  void scheduleCheck();
  void listenAgainWhenTakenAway();

  std::string peerExecutable_;
  int listenFd_ = -1;
  std::string path_;
  QSocketNotifier* listenNotifier_ = nullptr;
  std::function<PeerLinkPlace()> place_;
  std::string refusal_;    // what stood in the way at the last look, as warned; empty while listening
  std::string takenAway_;  // the socket just taken away, until the link listens again or is refused
  std::shared_ptr<FolderWatch> folderWatch_;
  unsigned long long socketDevice_ = 0, socketInode_ = 0;
  bool checkScheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int pendingLaunch_ = -1;
  std::map<int, std::unique_ptr<Connection>> connections_;
  struct Key {
    std::string key;
    unsigned long long startTime = 0;
    std::uint64_t lastNumber = 0;
    std::uint64_t lastReceipt = 0;
    int fd = -1;
  };
  std::map<long, Key> keys_;
};

// The settings application's side: its key and the link that gave it to Zentile.
class PeerLinkClient {
 public:
  PeerLinkClient();
  ~PeerLinkClient();
  PeerLinkClient(const PeerLinkClient&) = delete;
  PeerLinkClient& operator=(const PeerLinkClient&) = delete;

  // Links over the descriptor the environment names (the variable is then removed, the descriptor
  // kept from this program's own children); false when there is none or the answer failed.
  bool linkInherited();
  // Links over `fd` (taken over).
  bool linkOver(int fd);
  // Connects to Zentile's listening socket at `path` and links.
  bool linkTo(const std::string& path);
  // Whether the link is still open (Zentile has not ended).
  bool linked();
  // The proof of the next post.
  std::string proofFor(const std::string& name, const std::string& object, const std::string& payloadDigest);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  int fd_ = -1;
  std::uint64_t number_ = 0;
};

}  // namespace platform
