// peer_check.h: whether a distributed notification comes from the peer program. The object string
// naming the peer's process id is what the peer puts in every message, but any local process can
// write it; so the sender process id the bus verified must be the peer's too, and that process must
// run the expected executable. A process id alone can be borrowed: a process that connected to the
// bus, forked, and let the parent become the genuine program posts from the child through the
// inherited connection under the genuine pid. So the sending connection must also own the bus name
// the genuine program claims for itself once it runs (its bundle identifier), and must have taken
// it while its process already ran the genuine program: a connection that claims the name first
// and then lets its process become the genuine program is refused. Called before a message's
// payload is decoded (the observation's sender check) and by the handlers of the two programs'
// messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/notifications/distributed_notification_center.h"

namespace platform {

// The object string's integer value as the platform reads a decimal string: leading blanks, an
// optional sign, then digits up to the first other character ("123abc" gives 123); 0 when it has
// no digits.
long objectIntegerValue(std::string_view object);

// The executable a running process was started from (/proc/<pid>/exe); nothing when the process is
// gone or not ours to inspect.
std::optional<std::string> executableOfProcess(long pid);

// When the process started (clock ticks after boot, /proc/<pid>/stat): a process id reused by a
// later process gives another value. 0 when the process is gone.
unsigned long long executableStartTime(long pid);

// The peer program's executable as the bundle layout places it, from this program's own executable:
// Zentile's ".../Zentile.app/Contents/MacOS/Zentile" gives ".../Zentile.app/Contents/Preferences/
// Zentile Preferences.app/Contents/MacOS/Zentile Preferences", and that path gives Zentile's back.
// Nothing for an executable outside the bundle layout.
std::optional<std::string> peerExecutableFor(const std::string& ownExecutable);

struct PeerIdentity {
  long pid = 0;
  std::string executable;  // the peer's executable (peerExecutableFor)
  std::string busName;     // the bus name the peer claims: its bundle identifier
};

// True when `peer.pid` is at least 1, the object string's integer value equals it, the bus-verified
// sender is that same process, that process runs `peer.executable` (compared as canonical paths),
// and the sending connection owns `peer.busName` on `center` and took it while that same process
// (same id, same start time) ran `peer.executable`: a name claimed first by another program that
// then runs the genuine one never counts.
bool isMessageFromPeer(const DistributedNotification& n, const PeerIdentity& peer,
                       DistributedNotificationCenter& center);

}  // namespace platform
