// default_notification_center.h: the centre a process uses unless a test installs another. Kept
// apart so the centre's entry point need not know the D-Bus centre's class.
#pragma once

namespace platform {

class DistributedNotificationCenter;

// The D-Bus centre, made on first use and kept for the whole process: observers may outlive static
// destruction.
DistributedNotificationCenter& defaultDistributedCenter();

}  // namespace platform
