#include "platform/freed_memory.h"

#include <algorithm>
#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#include "platform/runtime.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform {

void boundAllocator() {
#if defined(__GLIBC__)
  // Two: the main thread's and one for the pool, whose jobs seldom allocate at the same moment.
  ::mallopt(M_ARENA_MAX, 2);
  // A fixed threshold: glibc would otherwise raise it after each large free, so that later images
  // come from the heap and stay there.
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void returnFreedMemoryToSystem() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

bool makePagesResident(const void* begin, std::size_t bytes) {
#if defined(__linux__)
  // Linux 5.14's populate-for-writing advice; older headers do not name it.
  constexpr int kPopulateWrite = 23;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  // Only whole pages inside the range: a page reaching outside it may belong to no mapping, and
  // the advice fails as a whole on an unmapped page.
  const std::uintptr_t first = (start + page - 1) / page * page, end = (start + bytes) / page * page;
  if (bytes == 0 || end <= first) return false;
  // A megabyte a call: the advice holds the process's memory map while it works, and the thread
  // drawing meanwhile may need it to map a fresh image.
  constexpr std::uintptr_t kChunk = std::uintptr_t(1) << 20;
  for (std::uintptr_t at = first; at < end; at += kChunk)
    if (::madvise(reinterpret_cast<void*>(at), std::min(kChunk, end - at), kPopulateWrite) != 0) return false;
  return true;
#else
  (void)begin;
  (void)bytes;
  return false;
#endif
}

void makePagesResidentInBackground(const void* begin, std::size_t bytes) {
  runtime().global(QoS::UserInteractive, [begin, bytes] { makePagesResident(begin, bytes); });
}

}  // namespace platform
