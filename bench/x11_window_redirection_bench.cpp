// What the Composite extension's automatic redirection of every top-level window costs the X
// server, and what redirecting only at a panel's opening would cost its first picture. N windows
// (640 x 400, five a client process, stacked in a cascade so that most are mostly covered) whose
// clients draw themselves only when exposed, as real clients do (no background the server paints).
// Per iteration: the redirection asked and answered (redirect_ms: the server makes a pixmap for
// each window and copies into it what shows there); the server's resident memory before and while
// redirected (server_rss_mb, server_rss_redirected_mb, and their difference server_extra_mb); the
// first picture an opening that redirected would wait for (first_picture_ms: from the redirection
// until every window's own pixmap holds its own colour, which takes each client's redraw after the
// exposures); a redraw of every window by its client, redirected and not (server_redraw_ms and
// server_redraw_direct_ms: the server's processor time for the drawing and the copy to the
// screen); the unredirection (unredirect_ms). Run on a display of its own
// (scripts/lib/own-x-session), which names the server's process (ZENTILE_X_SERVER_PID); without
// it the server's figures are 0.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_windows.h"

namespace {

constexpr int kRedirectionWidth = 640, kRedirectionHeight = 400, kRedirectionPerClient = 5;

// Window `i`'s own colour: every window another.
std::uint32_t redirectionColour(int i) { return 0x100000u * std::uint32_t(i % 15 + 1) + std::uint32_t(i * 37 % 256); }

// Forks a client whose windows (`first` .. `first` + count - 1) have no background and fill
// themselves with their colour at each exposure, and again at each SIGUSR1, after which it writes
// a byte to `done`; each names its colour in its property "ZENTILE_BENCH_COLOUR".
pid_t startRedirectionClient(int first, int count, int done) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t usr;
  sigemptyset(&usr);
  sigaddset(&usr, SIGUSR1);
  ::sigprocmask(SIG_BLOCK, &usr, nullptr);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) ::_exit(1);
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t named = x11_bench::internAtom(c, "ZENTILE_BENCH_COLOUR");
  std::vector<std::pair<xcb_window_t, xcb_gcontext_t>> windows;
  for (int i = first; i < first + count; ++i) {
    const xcb_window_t w = xcb_generate_id(c);
    // Past the manager, so that each is a child of the root itself, as a manager's frame is.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, std::int16_t(8 * (i % 60)), std::int16_t(5 * (i % 60)),
                      kRedirectionWidth, kRedirectionHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t colour = redirectionColour(i);
    xcb_create_gc(c, gc, w, XCB_GC_FOREGROUND, &colour);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, named, XCB_ATOM_CARDINAL, 32, 1, &colour);
    xcb_map_window(c, w);
    windows.emplace_back(w, gc);
  }
  xcb_flush(c);
  const int fd = xcb_get_file_descriptor(c);
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_EXPOSE) {
        const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
        for (const auto& [w, gc] : windows)
          if (w == x->window) {
            const xcb_rectangle_t r{std::int16_t(x->x), std::int16_t(x->y), x->width, x->height};
            xcb_poly_fill_rectangle(c, w, gc, 1, &r);
          }
      }
      std::free(e);
    }
    xcb_flush(c);
    if (xcb_connection_has_error(c)) ::_exit(0);
    timespec none{0, 0};
    if (::sigtimedwait(&usr, nullptr, &none) == SIGUSR1) {
      const xcb_rectangle_t all{0, 0, kRedirectionWidth, kRedirectionHeight};
      for (const auto& [w, gc] : windows) xcb_poly_fill_rectangle(c, w, gc, 1, &all);
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
      const char byte = 1;
      if (::write(done, &byte, 1) != 1) ::_exit(1);
      continue;
    }
    fd_set in;
    FD_ZERO(&in);
    FD_SET(fd, &in);
    timeval tick{0, 1000};
    ::select(fd + 1, &in, nullptr, nullptr, &tick);
  }
}

// The X server of this display, as scripts/lib/xsession.sh names it; -1 when none is named.
pid_t redirectionServerPid() {
  const char* text = std::getenv("ZENTILE_X_SERVER_PID");
  const long pid = text ? std::strtol(text, nullptr, 10) : 0;
  return pid > 0 && ::kill(pid_t(pid), 0) == 0 ? pid_t(pid) : -1;
}

// The server's processor time so far (its main thread's scheduler account), in milliseconds.
double serverCpuMs(pid_t server) {
  std::ifstream f("/proc/" + std::to_string(server) + "/schedstat");
  double ns = 0;
  f >> ns;
  return ns / 1e6;
}

double redirectionMedian(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double serverRssMb(pid_t server) {
  std::ifstream f("/proc/" + std::to_string(server) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The root's children, bottom to top.
std::vector<xcb_window_t> topLevels(xcb_connection_t* c, xcb_window_t root) {
  std::vector<xcb_window_t> out;
  if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    out.assign(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
  }
  return out;
}

// The pixel in the middle of `window`'s own pixmap; 0xffffffff when it has none.
std::uint32_t ownMiddlePixel(xcb_connection_t* c, xcb_window_t window) {
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  if (xcb_generic_error_t* e = xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap))) {
    std::free(e);
    return 0xffffffffu;
  }
  std::uint32_t pixel = 0xffffffffu;
  if (xcb_get_image_reply_t* image = xcb_get_image_reply(
          c,
          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, kRedirectionWidth / 2, kRedirectionHeight / 2, 1, 1, ~0u),
          nullptr)) {
    if (xcb_get_image_data_length(image) >= 4)
      pixel = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image)) & 0xffffffu;
    std::free(image);
  }
  xcb_free_pixmap(c, pixmap);
  return pixel;
}

void BM_X11WindowRedirection(benchmark::State& state) {
  const int count = int(state.range(0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    state.SkipWithError("no X display");
    return;
  }
  std::free(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::vector<xcb_window_t> before = topLevels(c, root);
  // A byte from each client tells its redraw is done.
  int done[2];
  if (::pipe(done) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  std::vector<pid_t> clients;
  for (int first = 0; first < count; first += kRedirectionPerClient)
    clients.push_back(startRedirectionClient(first, std::min(kRedirectionPerClient, count - first), done[1]));
  // The clients' windows with the colours they name, once every one is there.
  const xcb_atom_t named = x11_bench::internAtom(c, "ZENTILE_BENCH_COLOUR");
  std::vector<xcb_window_t> windows;
  std::vector<std::uint32_t> colours;
  const auto began = std::chrono::steady_clock::now();
  while (int(windows.size()) < count && msSince(began) < 20000) {
    windows.clear();
    colours.clear();
    for (const xcb_window_t w : topLevels(c, root)) {
      if (std::find(before.begin(), before.end(), w) != before.end()) continue;
      xcb_get_property_reply_t* p =
          xcb_get_property_reply(c, xcb_get_property(c, 0, w, named, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      if (p && xcb_get_property_value_length(p) == 4) {
        windows.push_back(w);
        colours.push_back(*static_cast<const std::uint32_t*>(xcb_get_property_value(p)));
      }
      std::free(p);
    }
    if (int(windows.size()) < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (int(windows.size()) < count) {
    state.SkipWithError("the clients' windows did not all map");
    x11_bench::stopProcesses(clients);
    ::close(done[0]);
    ::close(done[1]);
    xcb_disconnect(c);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const pid_t server = redirectionServerPid();
  std::vector<double> redirect, firstPicture, unredirect, rss, rssRedirected, redraw, redrawDirect;
  const auto redrawAll = [&] {
    const double cpu = server > 0 ? serverCpuMs(server) : 0;
    for (const pid_t client : clients) ::kill(client, SIGUSR1);
    for (std::size_t n = 0; n < clients.size(); ++n) {
      pollfd ready{done[0], POLLIN, 0};
      char byte = 0;
      if (::poll(&ready, 1, 5000) != 1 || ::read(done[0], &byte, 1) != 1) break;
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The server copies redirected windows to the screen as it next blocks; a round trip of
    // another client's after that is not needed for the account, which the scheduler keeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return server > 0 ? serverCpuMs(server) - cpu : 0;
  };
  for (auto _ : state) {
    redrawDirect.push_back(redrawAll());
    if (server > 0) rss.push_back(serverRssMb(server));
    const auto asked = std::chrono::steady_clock::now();
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_composite_redirect_subwindows_checked(c, root, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) {
      std::free(e);
      state.SkipWithError("the server refused the redirection");
      break;
    }
    redirect.push_back(msSince(asked));
    // Each window's own pixmap in its colour.
    bool all = false;
    while (!all && msSince(asked) < 10000) {
      all = true;
      for (int i = 0; i < count && all; ++i)
        all = ownMiddlePixel(c, windows[std::size_t(i)]) == colours[std::size_t(i)];
    }
    firstPicture.push_back(msSince(asked));
    if (server > 0) rssRedirected.push_back(serverRssMb(server));
    redraw.push_back(redrawAll());
    const auto let = std::chrono::steady_clock::now();
    xcb_generic_error_t* e =
        xcb_request_check(c, xcb_composite_unredirect_subwindows_checked(c, root, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    std::free(e);
    unredirect.push_back(msSince(let));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  x11_bench::stopProcesses(clients);
  ::close(done[0]);
  ::close(done[1]);
  xcb_disconnect(c);
  state.counters["redirect_ms"] = redirectionMedian(redirect);
  state.counters["first_picture_ms"] = redirectionMedian(firstPicture);
  state.counters["unredirect_ms"] = redirectionMedian(unredirect);
  state.counters["server_rss_mb"] = redirectionMedian(rss);
  state.counters["server_rss_redirected_mb"] = redirectionMedian(rssRedirected);
  state.counters["server_extra_mb"] = redirectionMedian(rssRedirected) - redirectionMedian(rss);
  state.counters["server_redraw_ms"] = redirectionMedian(redraw);
  state.counters["server_redraw_direct_ms"] = redirectionMedian(redrawDirect);
}
BENCHMARK(BM_X11WindowRedirection)->Arg(10)->Arg(100)->Iterations(benchIterations(10))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
