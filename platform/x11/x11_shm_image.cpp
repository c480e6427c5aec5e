#include "platform/x11/x11_shm_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::x11 {

namespace {

// One segment kept attached between reads: a fresh segment per read costs its creation, the
// server's attach and a page fault for every page on both sides, more than the read itself. It
// belongs to one connection at a time and only grows; reads are serialised on it.
struct SharedSegment {
  xcb_connection_t* connection = nullptr;
  xcb_shm_seg_t segment = 0;
  void* memory = nullptr;
  std::size_t bytes = 0;
};

std::mutex& segmentLock() {
  static std::mutex m;
  return m;
}

SharedSegment& sharedSegment() {
  static SharedSegment s;
  return s;
}

void dropSegment(SharedSegment& s, bool detachOnServer) {
  if (s.memory) {
    if (detachOnServer && s.connection) {
      xcb_shm_detach(s.connection, s.segment);
      xcb_flush(s.connection);
    }
    ::shmdt(s.memory);
  }
  s = SharedSegment{};
}

// A segment of at least `bytes` attached on `x`'s server; false when the server cannot share memory.
bool ensureSegment(SharedSegment& s, xcb_connection_t* x, std::size_t bytes) {
  if (s.memory && s.connection == x && s.bytes >= bytes) return true;
  dropSegment(s, s.connection == x);
  const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = ::shmat(id, nullptr, 0);
  // Marked for removal at once: it goes when both sides have detached, also if we crash.
  ::shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return false;
  const xcb_shm_seg_t segment = xcb_generate_id(x);
  // A server on another machine cannot attach: the checked request reports it and we fall back.
  if (xcb_generic_error_t* refused = xcb_request_check(x, xcb_shm_attach_checked(x, segment, std::uint32_t(id), 0))) {
    std::free(refused);
    ::shmdt(memory);
    return false;
  }
  s.connection = x;
  s.segment = segment;
  s.memory = memory;
  s.bytes = bytes;
  return true;
}

// The buffers of the last screen pictures (two: one per display of a two-display desk), reused by a
// later read of the same size once nobody else holds them. A fresh display-sized image costs a page
// fault for each of its pages (8 MB at 1920 x 1080) when freed memory has gone back to the system
// between openings. Guarded by segmentLock().
std::array<QImage, 2>& keptPictures() {
  static std::array<QImage, 2> kept;
  return kept;
}

// An image of `size` to read into: a kept buffer nobody else holds, or a fresh one, which then takes
// a free place in `kept` (`slot`, or null when every place is held).
QImage pictureBuffer(QSize size, QImage::Format format, bool keep, QImage*& slot) {
  slot = nullptr;
  if (!keep) return QImage(size, format);
  for (QImage& kept : keptPictures()) {
    if (kept.isDetached() && kept.size() == size && kept.format() == format) {
      slot = &kept;
      QImage out;
      out.swap(kept);  // the only holder: writing into it copies nothing
      return out;
    }
  }
  for (QImage& kept : keptPictures()) {
    if (kept.isNull() || kept.isDetached()) {
      slot = &kept;
      kept = QImage();
      break;
    }
  }
  return QImage(size, format);
}

}  // namespace

void releaseKeptShmBuffers() {
  std::lock_guard<std::mutex> lock(segmentLock());
  for (QImage& kept : keptPictures()) kept = QImage();
  SharedSegment& s = sharedSegment();
  dropSegment(s, true);
}

QImage shmGetImage(xcb_connection_t* x, xcb_drawable_t drawable, int sx, int sy, int w, int h, int depth,
                   bool keepBuffer) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32)) return {};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (!extension || !extension->present) return {};
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  std::lock_guard<std::mutex> lock(segmentLock());
  SharedSegment& s = sharedSegment();
  // Twice at most: a kept segment the server no longer knows (a new connection at the same address)
  // is made again once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureSegment(s, x, bytes)) return {};
    xcb_generic_error_t* error = nullptr;
    auto* reply =
        xcb_shm_get_image_reply(x,
                                xcb_shm_get_image(x, drawable, std::int16_t(sx), std::int16_t(sy), std::uint16_t(w),
                                                  std::uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, s.segment, 0),
                                &error);
    const bool ok = reply && reply->size >= bytes;
    const bool badSegment = error && error->error_code == XCB_SHM_BAD_SEG + extension->first_error;
    std::free(reply);
    std::free(error);
    if (!ok) {
      if (!badSegment) return {};
      dropSegment(s, false);
      continue;
    }
    QImage* slot = nullptr;
    QImage out = pictureBuffer(QSize(w, h), depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
                               keepBuffer, slot);
    if (out.isNull()) return {};
    const auto* source = static_cast<const std::uint32_t*>(s.memory);
    // One pass: the copy out of the kept segment, and on a 24-bit server the pad byte the server
    // leaves 0 set to 0xff, as Qt's RGB32 wants (else painting the image would see it transparent).
    const std::uint32_t pad = depth == 24 ? 0xff000000u : 0u;
    for (int row = 0; row < h; ++row) {
      auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(row));
      const std::uint32_t* from = source + std::size_t(row) * std::size_t(w);
      if (pad)
        for (int col = 0; col < w; ++col) line[col] = from[col] | pad;
      else std::memcpy(line, from, std::size_t(w) * 4);
    }
    if (slot) *slot = out;
    return out;
  }
  return {};
}

}  // namespace platform::x11
