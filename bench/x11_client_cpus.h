// x11_client_cpus.h: the cores the X11 benchmarks' client programs run on, apart from the program
// they time, its X server and the peers.
#pragma once

#include <sched.h>

#include <cstdlib>

namespace x11_bench {

// Puts the calling process (a client just forked) on the cores ZENTILE_BENCH_CLIENT_CPUS lists
// ("5-9" or "5,7-9", as taskset takes them), apart from the program, its X server and the peers;
// unset or unreadable, it stays on the benchmark's.
inline void runOnClientCpus() {
  const char* list = std::getenv("ZENTILE_BENCH_CLIENT_CPUS");
  if (!list || !*list) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const char* at = list; *at;) {
    char* end = nullptr;
    const long first = std::strtol(at, &end, 10);
    if (end == at || first < 0) return;
    long last = first;
    if (*end == '-') {
      at = end + 1;
      last = std::strtol(at, &end, 10);
      if (end == at || last < first) return;
    }
    for (long cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_SET(static_cast<int>(cpu), &set);
    at = *end == ',' ? end + 1 : end;
    if (*end && *end != ',') return;
  }
  if (CPU_COUNT(&set) > 0) ::sched_setaffinity(0, sizeof set, &set);
}

}  // namespace x11_bench
