// The desktop-windows thumbnail capture on a real X server with real xterms: the captured rectangle
// is the managed frame (read back with xwininfo), a minimised xterm has no picture, and with a
// compositing manager (xcompmgr), or where the backend redirects the windows itself, a covered xterm
// shows its own content, not the window on top; the manager's start and end are followed from its
// selection's notices, the backend's redirection let go while a manager runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

#include <xcb/composite.h>

#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_shm_image.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11DesktopWindowsCapture : public X11Test {
 protected:
  xcb_window_t startColouredXterm(const std::string& title, const std::string& colour, const std::string& geometry) {
    const int pid =
        spawn({"xterm", "-fn", "fixed", "-bg", colour, "-T", title, "-geometry", geometry, "-e", "sleep", "300"});
    return waitForWindow(pid);
  }
  // A coloured xterm shown, and its managed frame (none when it did not show).
  std::optional<Rect> shownColouredXtermFrame(const std::string& title, const std::string& colour,
                                              const std::string& geometry) {
    const xcb_window_t w = startColouredXterm(title, colour, geometry);
    if (w == XCB_WINDOW_NONE) return std::nullopt;
    pump(0.2);
    return xwininfoGeometry(w);
  }
  static std::vector<Rect> screenRects() {
    std::vector<Rect> rects;
    // One monitor at the root's origin: its screen frame is also its top-left frame.
    for (const auto& s : platform::screens().screens()) rects.push_back(s.frame);
    return rects;
  }
  static desktop_windows::WindowCapture captured(xcb_window_t w) {
    const double unlimited = std::numeric_limits<double>::max();
    return desktop_windows::desktopWindowsWindowImage(platform::windowServer(), w, false, {unlimited, unlimited},
                                                      screenRects());
  }
  static QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }
};

TEST_F(X11DesktopWindowsCapture, XtermCapturedAtItsFrameAndMinimisedHasNoPicture) {
  const xcb_window_t w = startColouredXterm("Zentile capture", "white", "60x15+120+90");
  ASSERT_NE(w, XCB_WINDOW_NONE);
  pump(0.2);  // its first frame drawn

  const auto frame = xwininfoGeometry(x().windows.frameWindow(w));
  ASSERT_TRUE(frame);
  desktop_windows::WindowCapture got = captured(w);
  EXPECT_EQ(got.rect, *frame);
  ASSERT_FALSE(got.thumbnail.isNull());
  EXPECT_GE(got.thumbnail.width(), 3);
  EXPECT_EQ(got.preview.size(), got.thumbnail.size());

  desktop_windows::DesktopWindowItem item;
  item.hotKeyImageSize = {208, 130};
  desktop_windows::applyCapture(item, got, true);
  EXPECT_EQ(item.noImage, false);
  EXPECT_EQ(item.image.size(), QSize(int(item.size->width), int(item.size->height)));

  platform::x11::runChildProcess({"xdotool", "windowminimize", "--sync", std::to_string(w)});
  ASSERT_TRUE(waitFor([&] { return captured(w).thumbnail.isNull(); }));
  got = captured(w);
  EXPECT_TRUE(got.preview.isNull());
  desktop_windows::applyCapture(item, got, true);
  EXPECT_EQ(item.noImage, true);
}

TEST_F(X11DesktopWindowsCapture, CoveredXtermShowsItsOwnContentUnderACompositor) {
  const xcb_window_t below = startColouredXterm("Zentile covered", "red", "60x15+150+150");
  ASSERT_NE(below, XCB_WINDOW_NONE);
  const xcb_window_t above = startColouredXterm("Zentile cover", "blue", "60x15+150+150");
  ASSERT_NE(above, XCB_WINDOW_NONE);
  EXPECT_FALSE(platform::windowServer().windowImagesKeptWhole()) << "no compositing manager yet";
  // Asked at each hot key that shows the split assist: the answer follows the compositing
  // manager's selection from its notices, without asking the server again.
  const std::uint64_t reads = backend().windowServer().compositorReads();
  const pid_t compositor = spawn({"xcompmgr"});
  EXPECT_TRUE(waitFor([] { return platform::windowServer().windowImagesKeptWhole(); }, 10))
      << "the compositing manager is seen";
  EXPECT_EQ(backend().windowServer().compositorReads(), reads);
  // A compositing manager's shadows lie outside the windows: their images have none either way.
  EXPECT_FALSE(platform::windowServer().windowsHaveShadows());
  // Once the compositor redirects the windows, the covered one is read from its own pixmap.
  const bool own = waitFor(
      [&] {
        const QImage image = captured(below).thumbnail;
        return !image.isNull() && centre(image).red() > 200 && centre(image).blue() < 60;
      },
      10);
  EXPECT_TRUE(own) << "the covered xterm's picture shows its own red background";
  const QImage top = captured(above).thumbnail;
  ASSERT_FALSE(top.isNull());
  EXPECT_GT(centre(top).blue(), 200);
  ::kill(compositor, SIGTERM);
  EXPECT_TRUE(waitFor([] { return !platform::windowServer().windowImagesKeptWhole(); }, 10))
      << "the compositing manager's end is seen";
  EXPECT_EQ(backend().windowServer().compositorReads(), reads);
}

// Whether the server keeps `window` redirected, asked on a connection of the test's own: it names a
// pixmap only for a redirected window.
bool redirectedOnServer(xcb_window_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  bool named = false;
  if (!xcb_connection_has_error(c)) {
    xcb_composite_query_version_reply_t* v =
        xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr);
    std::free(v);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap));
    named = error == nullptr;
    std::free(error);
    if (named) xcb_free_pixmap(c, pixmap);
  }
  xcb_disconnect(c);
  return named;
}

// A backend asked to keep window images whole redirects the top-level windows where no compositing
// manager runs (one mapped after the ask too): a covered xterm is pictured in its own colour, the
// client window alone as its frame. A manager's start takes the redirection away, its end brings it
// back; the backend's end lets the windows go.
TEST_F(X11DesktopWindowsCapture, ABackendKeepingImagesWholeRedirectsWhereNoCompositingManagerRuns) {
  ASSERT_FALSE(platform::windowServer().windowImagesKeptWhole()) << "no compositing manager";
  const xcb_window_t below = startColouredXterm("Zentile own red", "red", "60x15+150+150");
  ASSERT_NE(below, XCB_WINDOW_NONE);
  std::unique_ptr<platform::x11::X11Backend> keeping = platform::x11::X11Backend::create();
  ASSERT_TRUE(keeping);
  platform::x11::X11WindowServer& server = keeping->windowServer();
  server.keepWindowImagesWhole();
  EXPECT_TRUE(server.redirectsWindows());
  EXPECT_TRUE(server.windowImagesKeptWhole());
  EXPECT_FALSE(keeping->uiServices().translucentWindowsAvailable()) << "no alpha without a compositing manager";
  const xcb_window_t above = startColouredXterm("Zentile own blue", "blue", "60x15+150+150");
  ASSERT_NE(above, XCB_WINDOW_NONE);
  const xcb_window_t belowFrame = x().windows.frameWindow(below), aboveFrame = x().windows.frameWindow(above);
  EXPECT_TRUE(redirectedOnServer(belowFrame));
  EXPECT_TRUE(redirectedOnServer(aboveFrame)) << "a window mapped later is redirected too";
  const auto ownRed = [&](std::uint32_t options) {
    return waitFor(
        [&] {
          keeping->connection().pump();
          const std::vector<QImage> images = server.hwCaptureWindowList({below}, options);
          const QImage image = images.empty() ? QImage() : images.front();
          return !image.isNull() && centre(image).red() > 200 && centre(image).blue() < 60;
        },
        10);
  };
  for (const std::uint32_t options : {platform::kCGSCaptureIgnoreGlobalClipShape, platform::kCGSCaptureDefault})
    EXPECT_TRUE(ownRed(options)) << (options ? "the client window" : "the frame") << " in its own red";

  const pid_t compositor = spawn({"xcompmgr"});
  EXPECT_TRUE(waitFor(
      [&] {
        keeping->connection().pump();
        return !server.redirectsWindows();
      },
      10))
      << "the redirection let go for the compositing manager";
  EXPECT_TRUE(server.windowImagesKeptWhole());
  EXPECT_TRUE(keeping->uiServices().translucentWindowsAvailable());
  EXPECT_TRUE(ownRed(platform::kCGSCaptureDefault)) << "read from the manager's redirection";
  ::kill(compositor, SIGTERM);
  EXPECT_TRUE(waitFor(
      [&] {
        keeping->connection().pump();
        return server.redirectsWindows();
      },
      10))
      << "taken again once the manager ended";
  EXPECT_TRUE(waitFor([&] { return redirectedOnServer(belowFrame); }, 10));
  EXPECT_TRUE(ownRed(platform::kCGSCaptureDefault)) << "after the manager";
  keeping.reset();
  EXPECT_TRUE(waitFor([&] { return !redirectedOnServer(belowFrame) && !redirectedOnServer(aboveFrame); }, 10))
      << "no window stays redirected after the backend";
  EXPECT_FALSE(platform::windowServer().windowImagesKeptWhole());
}

// Where the backend keeps the windows' images, an xterm half past the screen's left edge is read
// whole: the client window (which the server does not redirect itself) from its frame's pixmap, red
// to its left edge, and its frame likewise.
TEST_F(X11DesktopWindowsCapture, AWindowPartlyPastTheScreensEdgeIsReadWhole) {
  const xcb_window_t red = startColouredXterm("Zentile past the edge", "red", "60x15+150+150");
  ASSERT_NE(red, XCB_WINDOW_NONE);
  std::unique_ptr<platform::x11::X11Backend> keeping = platform::x11::X11Backend::create();
  ASSERT_TRUE(keeping);
  platform::x11::X11WindowServer& server = keeping->windowServer();
  server.keepWindowImagesWhole();
  ASSERT_TRUE(server.windowImagesKeptWhole());
  const std::optional<Rect> placed = xwininfoGeometry(red);
  ASSERT_TRUE(placed);
  const std::uint32_t past[] = {std::uint32_t(std::int32_t(-placed->size.width / 2))};
  xcb_configure_window(x().connection.xcb(), red, XCB_CONFIG_WINDOW_X, past);
  xcb_flush(x().connection.xcb());
  ASSERT_TRUE(waitFor([&] {
    const std::optional<Rect> now = xwininfoGeometry(red);
    return now && now->minX() < -placed->size.width / 3;
  })) << "half past the left edge";
  for (const std::uint32_t options : {platform::kCGSCaptureIgnoreGlobalClipShape, platform::kCGSCaptureDefault}) {
    SCOPED_TRACE(options ? "the client window" : "the frame");
    QImage image;
    EXPECT_TRUE(waitFor(
        [&] {
          keeping->connection().pump();
          const std::vector<QImage> images = server.hwCaptureWindowList({red}, options);
          image = images.empty() ? QImage() : images.front();
          return !image.isNull();
        },
        10));
    ASSERT_FALSE(image.isNull());
    // The middle of its left quarter, which lies past the edge.
    const QColor left = image.pixelColor(image.width() / 8, image.height() / 2);
    EXPECT_TRUE(left.red() > 200 && left.green() < 60 && left.blue() < 60 && left.alpha() == 255)
        << left.red() << ", " << left.green() << ", " << left.blue() << ", " << left.alpha();
  }
}

// Without a compositing manager a covered window's own image is undefined (the server gives black
// there): its picture is the screen's over it, the covering window where it covers, for the client
// window alone as for its frame.
TEST_F(X11DesktopWindowsCapture, CoveredXtermShowsWhatCoversItWithoutACompositor) {
  ASSERT_FALSE(platform::windowServer().windowImagesKeptWhole()) << "no compositing manager";
  const xcb_window_t below = startColouredXterm("Zentile under", "white", "60x15+150+150");
  ASSERT_NE(below, XCB_WINDOW_NONE);
  const xcb_window_t above = startColouredXterm("Zentile over", "blue", "60x15+150+150");
  ASSERT_NE(above, XCB_WINDOW_NONE);
  for (const std::uint32_t options : {platform::kCGSCaptureIgnoreGlobalClipShape, platform::kCGSCaptureDefault}) {
    SCOPED_TRACE(options ? "the client window" : "the frame");
    QImage image;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::vector<QImage> images = platform::windowServer().hwCaptureWindowList({below}, options);
          image = images.empty() ? QImage() : images.front();
          return !image.isNull() && centre(image).blue() > 200 && centre(image).red() < 60;
        },
        10))
        << "the covered xterm's picture shows the blue one over it, not "
        << (image.isNull() ? std::string("nothing") : centre(image).name().toStdString());
  }
}

TEST_F(X11DesktopWindowsCapture, WindowCutFromAPictureOfTheDisplay) {
  const xcb_window_t w = startColouredXterm("Zentile cut", "red", "40x10+250+250");
  ASSERT_NE(w, XCB_WINDOW_NONE);
  pump(0.2);
  std::vector<desktop_windows::DisplaySnapshot> displays;
  for (const Rect& frame : screenRects()) {
    displays.push_back({frame, platform::windowServer().windowListCreateImage(frame, kCGWindowListOptionOnScreenOnly, 0,
                                                                              kCGWindowImageDefault)});
  }
  ASSERT_FALSE(displays.empty());
  ASSERT_FALSE(displays.front().image.isNull());
  Rect bounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(w, bounds), CGError::Success);
  const QImage cut = desktop_windows::cutFromDisplaySnapshots(displays, bounds);
  ASSERT_FALSE(cut.isNull());
  EXPECT_EQ(cut.size(), QSize(int(bounds.size.width), int(bounds.size.height)));
  if (const char* dir = std::getenv("ZENTILE_DW_RENDER_DUMP")) cut.save(QDir(dir).filePath("x11_cut.png"));
  // The frame's bottom part is the red client.
  EXPECT_EQ(cut.pixelColor(cut.width() / 2, cut.height() - 20), QColor(255, 0, 0));
}

TEST_F(X11DesktopWindowsCapture, SharedMemoryReadsTheSamePixelsAsTheScreen) {
  const auto frame = shownColouredXtermFrame("Zentile shared", "red", "40x10+300+300");
  ASSERT_TRUE(frame);
  // The server on this machine shares memory: the read is not null, and the middle is the red client.
  Connection& c = backend().connection();
  const QImage image = shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y),
                                   int(frame->size.width), int(frame->size.height), c.screen()->root_depth);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(int(frame->size.width), int(frame->size.height)));
  EXPECT_EQ(centre(image), QColor(255, 0, 0));
  // Opaque in memory too, every pixel of a copy and of a kept buffer, whatever a line's length (up to
  // its last ones), so it stays opaque when painted elsewhere.
  for (const bool keep : {false, true})
    for (const int trim : {0, 1, 2, 3}) {
      const QImage read =
          shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y), int(frame->size.width) - trim,
                      int(frame->size.height), c.screen()->root_depth, keep);
      ASSERT_FALSE(read.isNull()) << "kept buffer " << keep;
      int seeThrough = 0;
      for (int y = 0; y < read.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(read.constScanLine(y));
        for (int x = 0; x < read.width(); ++x) seeThrough += qAlpha(row[x]) != 255;
      }
      EXPECT_EQ(seeThrough, 0) << "kept buffer " << keep << ", " << read.width() << " pixels wide";
    }
  // A drawable that does not exist gives nothing.
  EXPECT_TRUE(shmGetImage(c.xcb(), 0x7ffffff0, 0, 0, 10, 10, 24).isNull());
}

// A screen picture's kept buffer is read into again only once nobody holds the picture, and then
// shows the screen as it is now.
TEST_F(X11DesktopWindowsCapture, AKeptPictureBufferIsReusedOnlyOnceLetGoAndShowsTheScreenAnew) {
  const auto frame = shownColouredXtermFrame("Zentile kept red", "red", "40x10+200+200");
  ASSERT_TRUE(frame);
  Connection& c = backend().connection();
  const auto read = [&](bool keep) {
    return shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y), int(frame->size.width),
                       int(frame->size.height), c.screen()->root_depth, keep);
  };
  QImage first = read(true);
  ASSERT_FALSE(first.isNull());
  ASSERT_EQ(centre(first), QColor(255, 0, 0));

  ASSERT_NE(startColouredXterm("Zentile kept blue", "blue", "40x10+200+200"), XCB_WINDOW_NONE);
  ASSERT_TRUE(waitFor([&] { return centre(read(false)) == QColor(0, 0, 255); }));
  QImage second = read(true);
  EXPECT_EQ(centre(second), QColor(0, 0, 255));
  EXPECT_EQ(centre(first), QColor(255, 0, 0)) << "a picture still held is not read into";
  EXPECT_NE(second.constBits(), first.constBits());

  const std::vector<const uchar*> kept{first.constBits(), second.constBits()};
  first = QImage();
  second = QImage();
  const QImage third = read(true);
  EXPECT_NE(std::find(kept.begin(), kept.end(), third.constBits()), kept.end()) << "a kept buffer is reused";
  EXPECT_EQ(centre(third), QColor(0, 0, 255)) << "the screen now, not the buffer's last picture";
}

// The System V shared-memory segments this process has attached, from its own memory map. Counted
// from a reading of the test's own: other tests in the process may keep segments of theirs.
int sharedSegmentsAttached() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("SYSV")) : -1;
}

// Once let go (the program is idle), nothing of the reads stays: no segment, no buffer of ours; a
// picture the caller still holds stays whole and takes its segment with it when it goes, on
// whichever thread, and the next read shows the screen again.
TEST_F(X11DesktopWindowsCapture, KeptReadBuffersLetGoLeaveNoSegmentAndTheNextReadWorks) {
  const auto frame = shownColouredXtermFrame("Zentile released", "red", "40x10+250+250");
  ASSERT_TRUE(frame);
  Connection& c = backend().connection();
  const auto read = [&] {
    return shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y), int(frame->size.width),
                       int(frame->size.height), c.screen()->root_depth, true);
  };
  platform::windowServer().releaseKeptImageBuffers();
  const int none = sharedSegmentsAttached();
  ASSERT_FALSE(read().isNull());
  ASSERT_EQ(sharedSegmentsAttached(), none + 1);
  platform::windowServer().releaseKeptImageBuffers();
  EXPECT_EQ(sharedSegmentsAttached(), none);

  QImage held = read();
  ASSERT_EQ(centre(held), QColor(255, 0, 0));
  platform::windowServer().releaseKeptImageBuffers();
  EXPECT_EQ(centre(held), QColor(255, 0, 0));
  std::thread([picture = std::move(held)]() mutable { picture = QImage(); }).join();
  EXPECT_EQ(sharedSegmentsAttached(), none);
  EXPECT_EQ(centre(read()), QColor(255, 0, 0));
  EXPECT_EQ(sharedSegmentsAttached(), none + 1) << "made anew by the next read";
}

// The window reads' segment let go alone: the screen pictures' stays attached, and the next picture
// is read into it; the next window read makes its own anew.
TEST_F(X11DesktopWindowsCapture, TheCaptureBufferLetGoKeepsThePicturesSegment) {
  const auto frame = shownColouredXtermFrame("Zentile capture released", "red", "40x10+250+250");
  ASSERT_TRUE(frame);
  Connection& c = backend().connection();
  const auto read = [&](bool picture) {
    return shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y), int(frame->size.width),
                       int(frame->size.height), c.screen()->root_depth, picture);
  };
  platform::windowServer().releaseKeptImageBuffers();
  const int none = sharedSegmentsAttached();
  QImage picture = read(true);
  ASSERT_FALSE(picture.isNull());
  const uchar* pictureBuffer = picture.constBits();
  picture = QImage();
  ASSERT_FALSE(read(false).isNull());
  ASSERT_EQ(sharedSegmentsAttached(), none + 2) << "the picture's, kept once let go, and the window reads'";

  platform::windowServer().releaseKeptCaptureBuffers();
  EXPECT_EQ(sharedSegmentsAttached(), none + 1);
  const QImage again = read(true);
  EXPECT_EQ(again.constBits(), pictureBuffer) << "the next picture is read into the kept segment";
  EXPECT_EQ(centre(again), QColor(255, 0, 0));
  const QImage window = read(false);
  EXPECT_EQ(centre(window), QColor(255, 0, 0));
  EXPECT_EQ(sharedSegmentsAttached(), none + 2) << "the window reads' made anew";
}

// Made ready ahead of a picture, the screen pictures' segment is there, its pages resident, before
// the read, which then goes into it.
TEST_F(X11DesktopWindowsCapture, ThePicturesSegmentMadeReadyIsResidentAndTakesTheNextPicture) {
  const auto frame = shownColouredXtermFrame("Zentile capture ready", "red", "40x10+250+250");
  ASSERT_TRUE(frame);
  Connection& c = backend().connection();
  const auto residentSharedKb = [] {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1L;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("RssShmem:")) return std::strtol(line.constData() + 9, nullptr, 10);
    return -1L;
  };
  platform::windowServer().releaseKeptImageBuffers();
  const int none = sharedSegmentsAttached();
  const long before = residentSharedKb();
  // A 800 x 600 area's segment: 1.9 MB.
  platform::windowServer().readyScreenPictureBuffer(platform::Rect(0, 0, 800, 600));
  EXPECT_EQ(sharedSegmentsAttached(), none + 1);
  EXPECT_TRUE(waitFor([&] { return residentSharedKb() > before + 1500; })) << "its pages brought in";
  const QImage picture = shmGetImage(c.xcb(), c.root(), int(frame->origin.x), int(frame->origin.y),
                                     int(frame->size.width), int(frame->size.height), c.screen()->root_depth, true);
  EXPECT_EQ(centre(picture), QColor(255, 0, 0));
  EXPECT_EQ(sharedSegmentsAttached(), none + 1) << "read into the ready segment";
}

}  // namespace
}  // namespace zentile_test
