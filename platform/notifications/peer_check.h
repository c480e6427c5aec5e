// peer_check.h: whether a distributed notification comes from the peer program. The object string
// naming the peer's process id is what the peer puts in every message, but any local process can
// write it; so the sender process id the bus verified must be the peer's too, and that process must
// run the expected executable. Called by the handlers of the two programs' messages.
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

// The peer program's executable as the bundle layout places it, from this program's own executable:
// Zentile's ".../Zentile.app/Contents/MacOS/Zentile" gives ".../Zentile.app/Contents/Preferences/
// Zentile Preferences.app/Contents/MacOS/Zentile Preferences", and that path gives Zentile's back.
// Nothing for an executable outside the bundle layout.
std::optional<std::string> peerExecutableFor(const std::string& ownExecutable);

// True when `peerPid` is at least 1, the object string's integer value equals it, the bus-verified
// sender is that same process, and that process runs `expectedExecutable` (compared as canonical
// paths).
bool isMessageFromPeer(const DistributedNotification& n, long peerPid, const std::string& expectedExecutable);

}  // namespace platform
