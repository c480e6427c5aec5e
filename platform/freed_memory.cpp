#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform {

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
  return ::madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite) == 0;
#else
  (void)begin;
  (void)bytes;
  return false;
#endif
}

}  // namespace platform
