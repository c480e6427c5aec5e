// freed_memory.h: handing memory the program has freed back to the system. The allocator keeps
// freed blocks (in every thread's arena) for reuse, so a burst of large short-lived images, as
// an overlay's opening makes, would otherwise stay resident long after it closed.
#pragma once

namespace platform {

// Returns the free pages of every allocator arena to the system (glibc's malloc_trim); a no-op
// where the C library has no such call. Costs about a millisecond per 100 MB of heap: call it when
// idle, not on a path a user waits for.
void returnFreedMemoryToSystem();

}  // namespace platform
