// Pages made resident ahead of use: the whole pages inside a range come in without their contents
// changing, and a range with no whole page or one no longer mapped is refused without harm. With
// the allocator bounded, large blocks go back to the system as they are freed.
#include "platform/freed_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zentile_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// How many of the pages from `begin` on are resident.
std::size_t residentPages(void* begin, std::size_t pages) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in(pages);
  if (::mincore(begin, pages * page, in.data()) != 0) return 0;
  std::size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

TEST(FreedMemoryTest, TheWholePagesOfARangeComeInUntouchedAndOtherRangesAreRefused) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPages = 16;
  void* mapped = ::mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapped);
  ASSERT_EQ(residentPages(mapped, kPages), 0u);

  // The first page written to: its contents must survive.
  std::memset(bytes, 0x5a, 16);
  // From inside the first page to inside the last: the fourteen whole pages between come in.
  ASSERT_TRUE(platform::makePagesResident(bytes + 100, kPages * page - 200));
  EXPECT_EQ(residentPages(bytes + page, kPages - 2), kPages - 2);
  EXPECT_EQ(residentPages(bytes + (kPages - 1) * page, 1), 0u) << "a page only partly in the range is left";
  EXPECT_EQ(bytes[0], 0x5a);
  EXPECT_EQ(bytes[page], 0) << "a page made resident reads as a fresh one";

  EXPECT_FALSE(platform::makePagesResident(bytes + 100, page)) << "no whole page";
  EXPECT_FALSE(platform::makePagesResident(bytes, 0));
  ASSERT_EQ(::munmap(mapped, kPages * page), 0);
  EXPECT_FALSE(platform::makePagesResident(mapped, kPages * page)) << "unmapped since";
}

// A large block freed goes back to the system at once, also after a larger one was freed (glibc
// would otherwise raise its threshold and serve the next image from the heap, where it stays).
TEST(FreedMemoryTest, WithTheAllocatorBoundedALargeBlockFreedIsUnmappedAtOnce) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer's allocator keeps freed blocks to catch their use";
  platform::boundAllocator();
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  unsigned char in = 0;
  for (std::size_t bytes : {std::size_t(8) << 20, std::size_t(256) << 10}) {
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    auto* inside = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(block) + 2 * page) / page * page);
    ASSERT_EQ(::mincore(inside, page, &in), 0);
    std::free(block);
    errno = 0;
    EXPECT_EQ(::mincore(inside, page, &in), -1) << bytes << " bytes: still mapped once freed";
    EXPECT_EQ(errno, ENOMEM);
  }
}

}  // namespace
}  // namespace zentile_test
