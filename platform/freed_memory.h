// freed_memory.h: handing memory the program has freed back to the system, and having it made
// resident again ahead of use. The allocator keeps freed blocks (in every thread's arena) for
// reuse, so a burst of large short-lived images, as an overlay's opening makes, would otherwise
// stay resident long after it closed.
#pragma once

#include <cstddef>

namespace platform {

// Bounds what the allocator keeps once memory is freed: a couple of arenas shared by every thread
// (each pool thread would otherwise make one of its own, which outlives the thread with what it
// holds), and blocks of 128 KiB and more (images, stores) mapped on their own, so that each goes back
// to the system as it is freed rather than leaving holes in the heap. Call once at start, before
// other threads run; a no-op where the C library has no such settings.
void boundAllocator();

// Returns the free pages of every allocator arena to the system (glibc's malloc_trim); a no-op
// where the C library has no such call. Costs about a millisecond per 100 MB of heap: call it when
// idle, not on a path a user waits for.
void returnFreedMemoryToSystem();

// Has the system give the whole pages within [begin, begin + bytes) memory now, as a first write
// to each would, without reading or writing their contents: a fresh buffer's pages are then in
// place before it is drawn into instead of each costing a fault at the drawing. Safe while other
// threads use the range; a range unmapped meanwhile comes to no harm (the call fails).
// False where the system has no such call or refused it. Takes milliseconds per 10 MB: run it on a
// background queue.
bool makePagesResident(const void* begin, std::size_t bytes);

// makePagesResident on the user-interactive global queue, for a caller that must not wait.
void makePagesResidentInBackground(const void* begin, std::size_t bytes);

}  // namespace platform
