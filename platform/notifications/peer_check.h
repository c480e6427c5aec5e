// peer_check.h: whether a distributed notification comes from the peer program. The object string
// naming the peer's process id is what the peer puts in every message, but any local process can
// write it; the sender process id the bus verified must be the peer's too, that process must run the
// expected executable now, and the sending connection must own the bus name the genuine program
// claims (its bundle identifier). None of that tells the genuine program from a process that shares
// its connection: one that connected (and claimed the name), forked, and let its parent become the
// genuine program sends from the child under the genuine pid, owner and executable, and no record of
// the moment the name changed hands can be trusted against that, since the bus answers the owner's
// process id later than the change. So where the peer signs its posts (the settings application's
// messages to Zentile), the message must also carry a proof under the key that process gave over the
// peer link (peer_link.h), which no other process holds. Called before a message's payload is
// decoded (the observation's sender check) and by the handlers of the two programs' messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/process_identity.h"

namespace platform {

// The object string's integer value as the platform reads a decimal string: leading blanks, an
// optional sign, then digits up to the first other character ("123abc" gives 123); 0 when it has
// no digits.
long objectIntegerValue(std::string_view object);

// The peer program's executable as the bundle layout places it, from this program's own executable:
// Zentile's ".../Zentile.app/Contents/MacOS/Zentile" gives ".../Zentile.app/Contents/Preferences/
// Zentile Preferences.app/Contents/MacOS/Zentile Preferences", and that path gives Zentile's back.
// Nothing for an executable outside the bundle layout.
std::optional<std::string> peerExecutableFor(const std::string& ownExecutable);

class PeerLinkServer;

struct PeerIdentity {
  long pid = 0;
  std::string executable;  // the peer's executable (peerExecutableFor)
  std::string busName;     // the bus name the peer claims: its bundle identifier
  // Where the peer proved its key; null for a peer that does not sign its posts.
  PeerLinkServer* link = nullptr;
};

// True when `peer.pid` is at least 1, the object string's integer value equals it, the bus-verified
// sender is that same process, that process runs `peer.executable` (compared as canonical paths),
// the sending connection owns `peer.busName` on `center` as the centre last saw it change hands
// (to that same process, same start time, running `peer.executable`), and, with `peer.link`, the
// message carries a fresh proof under the key the process proved on the link.
bool isMessageFromPeer(const DistributedNotification& n, const PeerIdentity& peer,
                       DistributedNotificationCenter& center);

// Whether `n`, which isMessageFromPeer refused, comes from the peer program's copy on another
// display that shares this bus (instance_names.h): the bus-verified sender runs `peer.executable`,
// and its connection owns `identifier`'s name on the display that process was started for, a name
// other than `peer.busName`. Never a reason to accept a message: it tells a neighbour's messages,
// which are not this program's business, from a forgery, which is worth a warning.
bool isMessageFromPeerOfAnotherDisplay(const DistributedNotification& n, const PeerIdentity& peer,
                                       std::string_view identifier, DistributedNotificationCenter& center);

}  // namespace platform
