#include "platform/x11/x11_shm_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::x11 {

bool attachShmSegment(xcb_connection_t* x, std::size_t bytes, xcb_shm_seg_t& segment, void*& memory, int* shmId) {
  const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* attached = ::shmat(id, nullptr, 0);
  // Marked for removal at once: it goes when both sides have detached, also if we crash.
  ::shmctl(id, IPC_RMID, nullptr);
  if (attached == reinterpret_cast<void*>(-1)) return false;
  const xcb_shm_seg_t serverSegment = xcb_generate_id(x);
  // A server on another machine cannot attach: the checked request reports it and we fall back.
  if (xcb_generic_error_t* refused =
          xcb_request_check(x, xcb_shm_attach_checked(x, serverSegment, std::uint32_t(id), 0))) {
    std::free(refused);
    ::shmdt(attached);
    return false;
  }
  segment = serverSegment;
  memory = attached;
  if (shmId) *shmId = id;
  return true;
}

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
  if (!attachShmSegment(x, bytes, s.segment, s.memory)) return false;
  s.connection = x;
  s.bytes = bytes;
  return true;
}

// Server-side detaches of picture segments whose last holder let go: an image may go on any thread,
// even after its connection closed, so the detach waits for the next read or release on the
// connection. Our side is detached at once, so the memory leaves this process then. Never
// destroyed: images may still go while the program exits.
struct OwedDetach {
  xcb_connection_t* connection;
  xcb_shm_seg_t segment;
};

std::mutex& owedLock() {
  static auto* m = new std::mutex;
  return *m;
}

std::vector<OwedDetach>& owedDetaches() {
  static auto* owed = new std::vector<OwedDetach>;
  return *owed;
}

// Sends the detaches owed on `x`; those of other connections are kept (`keepOthers`) or forgotten.
void sendOwedDetaches(xcb_connection_t* x, bool keepOthers) {
  std::vector<OwedDetach> owed;
  {
    std::lock_guard<std::mutex> lock(owedLock());
    owed.swap(owedDetaches());
  }
  std::vector<OwedDetach> others;
  bool sent = false;
  for (const OwedDetach& o : owed) {
    if (x && o.connection == x) {
      xcb_shm_detach(x, o.segment);
      sent = true;
    } else if (keepOthers) {
      others.push_back(o);
    }
  }
  if (sent) xcb_flush(x);
  if (others.empty()) return;
  std::lock_guard<std::mutex> lock(owedLock());
  owedDetaches().insert(owedDetaches().end(), others.begin(), others.end());
}

// The segment a screen picture is read into and that its image then shows, so that a whole
// display's picture costs one buffer (not a segment and a copy of it) and no copying. Kept for the
// next opening's picture once its image is gone, so that this read touches no fresh pages either;
// a read while the last picture is still held takes a fresh segment, and the held one goes with its
// last image.
struct PictureSegment {
  xcb_connection_t* connection = nullptr;
  xcb_shm_seg_t segment = 0;
  void* memory = nullptr;
  std::size_t bytes = 0;
  // False once the server has said it does not know the segment.
  bool attachedOnServer = true;
  // The system's id, and whether only the server has it attached (we let go while idle).
  int id = -1;
  bool resting = false;

  PictureSegment() = default;
  PictureSegment(const PictureSegment&) = delete;
  PictureSegment& operator=(const PictureSegment&) = delete;
  ~PictureSegment() {
    if (!memory && !resting) return;
    if (memory) ::shmdt(memory);
    if (!attachedOnServer) return;
    std::lock_guard<std::mutex> lock(owedLock());
    owedDetaches().push_back({connection, segment});
  }
};

// Guarded by segmentLock(); a use count of one means no image holds it.
std::shared_ptr<PictureSegment>& keptPictureSegment() {
  static std::shared_ptr<PictureSegment> kept;
  return kept;
}

// A picture segment of at least `bytes` on `x` that no image holds; null when the server cannot
// share memory. Called with segmentLock() held.
std::shared_ptr<PictureSegment> freePictureSegment(xcb_connection_t* x, std::size_t bytes) {
  std::shared_ptr<PictureSegment>& kept = keptPictureSegment();
  if (kept && kept.use_count() == 1 && kept->connection == x && kept->bytes >= bytes) {
    if (!kept->resting) return kept;
    // Attached again: the server kept it, and its pages, over the rest.
    void* again = ::shmat(kept->id, nullptr, 0);
    if (again != reinterpret_cast<void*>(-1)) {
      kept->memory = again;
      kept->resting = false;
      return kept;
    }
  }
  kept.reset();
  auto fresh = std::make_shared<PictureSegment>();
  if (!attachShmSegment(x, bytes, fresh->segment, fresh->memory, &fresh->id)) return nullptr;
  fresh->connection = x;
  fresh->bytes = bytes;
  kept = fresh;
  return kept;
}

// Reads the area into `segment`; `badSegment` when the server no longer knows it.
bool readIntoSegment(xcb_connection_t* x, const xcb_query_extension_reply_t* extension, xcb_shm_seg_t segment,
                     xcb_drawable_t drawable, int sx, int sy, int w, int h, bool& badSegment) {
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  xcb_generic_error_t* error = nullptr;
  auto* reply =
      xcb_shm_get_image_reply(x,
                              xcb_shm_get_image(x, drawable, std::int16_t(sx), std::int16_t(sy), std::uint16_t(w),
                                                std::uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                              &error);
  const bool ok = reply && reply->size >= bytes;
  badSegment = !ok && error && error->error_code == XCB_SHM_BAD_SEG + extension->first_error;
  std::free(reply);
  std::free(error);
  return ok;
}

// On a 24-bit server the pad byte the server leaves 0 is set to 0xff, as Qt's RGB32 wants (else
// painting the image would see it transparent).
// `to` may be `from`. Four pixels a step: the plain loop stays one pixel a step at -O2, and a whole
// display's picture is read on the key's path.
void setPadBytes(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
  using Quad = std::uint32_t __attribute__((vector_size(16)));
  const Quad pad = {0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u};
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Quad q;
    std::memcpy(&q, from + i, sizeof q);
    q |= pad;
    std::memcpy(to + i, &q, sizeof q);
  }
  for (; i < count; ++i) to[i] = from[i] | 0xff000000u;
}

QImage::Format imageFormat(int depth) {
  return depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

void releasePictureHolder(void* holder) { delete static_cast<std::shared_ptr<PictureSegment>*>(holder); }

// The picture read into `segment`, which it holds for as long as it lives.
QImage pictureInSegment(std::shared_ptr<PictureSegment> segment, int w, int h, int depth) {
  auto* memory = static_cast<std::uint32_t*>(segment->memory);
  if (depth == 24) setPadBytes(memory, memory, std::size_t(w) * std::size_t(h));
  auto* holder = new std::shared_ptr<PictureSegment>(std::move(segment));
  return QImage(reinterpret_cast<uchar*>(memory), w, h, qsizetype(w) * 4, imageFormat(depth), releasePictureHolder,
                holder);
}

// A segment the server no longer knows is not kept for the next read. Called with segmentLock() held.
void forgetUnknownSegment(PictureSegment& segment) {
  segment.attachedOnServer = false;
  if (keptPictureSegment().get() == &segment) keptPictureSegment().reset();
}

QImage readPicture(xcb_connection_t* x, const xcb_query_extension_reply_t* extension, xcb_drawable_t drawable, int sx,
                   int sy, int w, int h, int depth) {
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  // Twice at most: a kept segment the server no longer knows is made again once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::shared_ptr<PictureSegment> segment = freePictureSegment(x, bytes);
    if (!segment) return {};
    bool badSegment = false;
    if (!readIntoSegment(x, extension, segment->segment, drawable, sx, sy, w, h, badSegment)) {
      if (!badSegment) return {};
      forgetUnknownSegment(*segment);
      continue;
    }
    return pictureInSegment(std::move(segment), w, h, depth);
  }
  return {};
}

}  // namespace

struct PictureRead {
  xcb_connection_t* connection = nullptr;
  std::shared_ptr<PictureSegment> segment;
  xcb_shm_get_image_cookie_t asked{};
  int width = 0, height = 0, depth = 0;
  bool answered = false;

  PictureRead() = default;
  PictureRead(const PictureRead&) = delete;
  PictureRead& operator=(const PictureRead&) = delete;
  ~PictureRead() {
    if (!answered) xcb_discard_reply(connection, asked.sequence);
  }
};

std::shared_ptr<PictureRead> askPicture(xcb_connection_t* x, xcb_drawable_t drawable, int sx, int sy, int w, int h,
                                        int depth) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32)) return nullptr;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (!extension || !extension->present) return nullptr;
  std::lock_guard<std::mutex> lock(segmentLock());
  sendOwedDetaches(x, true);
  auto read = std::make_shared<PictureRead>();
  // Held by the read until it is answered: a read meanwhile takes a segment of its own.
  read->segment = freePictureSegment(x, std::size_t(w) * std::size_t(h) * 4);
  if (!read->segment) return nullptr;
  read->connection = x;
  read->width = w;
  read->height = h;
  read->depth = depth;
  read->asked = xcb_shm_get_image(x, drawable, std::int16_t(sx), std::int16_t(sy), std::uint16_t(w), std::uint16_t(h),
                                  ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, read->segment->segment, 0);
  xcb_flush(x);
  return read;
}

QImage answerPicture(PictureRead& read) {
  if (read.answered || !read.segment) return {};
  read.answered = true;
  xcb_generic_error_t* error = nullptr;
  auto* reply = xcb_shm_get_image_reply(read.connection, read.asked, &error);
  const std::size_t pixels = std::size_t(read.width) * std::size_t(read.height);
  const bool ok = reply && reply->size >= pixels * 4;
  std::free(reply);
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(read.connection, &xcb_shm_id);
  const bool badSegment = !ok && error && extension && error->error_code == XCB_SHM_BAD_SEG + extension->first_error;
  std::free(error);
  std::shared_ptr<PictureSegment> segment = std::move(read.segment);
  if (!ok) {
    if (badSegment) {
      std::lock_guard<std::mutex> lock(segmentLock());
      forgetUnknownSegment(*segment);
    }
    return {};
  }
  return pictureInSegment(std::move(segment), read.width, read.height, read.depth);
}

void forgetPicture(PictureRead& read) { read.answered = true; }

struct PicturePixmap {
  xcb_connection_t* connection = nullptr;
  std::shared_ptr<PictureSegment> segment;
  xcb_pixmap_t pixmap = XCB_NONE;
  int width = 0, height = 0, depth = 0;
};

bool serverSharesPixmaps(xcb_connection_t* x) {
  static std::mutex lock;
  static xcb_connection_t* asked = nullptr;
  static bool shares = false;
  std::lock_guard guard(lock);
  if (asked == x) return shares;
  asked = x;
  shares = false;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (!extension || !extension->present) return false;
  xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(x, xcb_shm_query_version(x), nullptr);
  shares = version && version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
  std::free(version);
  return shares;
}

std::shared_ptr<PicturePixmap> makePicturePixmap(xcb_connection_t* x, xcb_drawable_t root, int w, int h, int depth) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32) || !serverSharesPixmaps(x)) return nullptr;
  std::lock_guard<std::mutex> lock(segmentLock());
  sendOwedDetaches(x, true);
  auto made = std::make_shared<PicturePixmap>();
  made->segment = freePictureSegment(x, std::size_t(w) * std::size_t(h) * 4);
  if (!made->segment) return nullptr;
  made->connection = x;
  made->width = w;
  made->height = h;
  made->depth = depth;
  made->pixmap = xcb_generate_id(x);
  xcb_shm_create_pixmap(x, made->pixmap, root, std::uint16_t(w), std::uint16_t(h), std::uint8_t(depth),
                        made->segment->segment, 0);
  return made;
}

QImage picturePixmapImage(PicturePixmap& pixmap) {
  if (!pixmap.segment) return {};
  return pictureInSegment(pixmap.segment, pixmap.width, pixmap.height, pixmap.depth);
}

xcb_pixmap_t picturePixmapId(const PicturePixmap& pixmap) { return pixmap.pixmap; }

void freePicturePixmap(PicturePixmap& pixmap, bool connectionAlive) {
  if (connectionAlive && pixmap.pixmap != XCB_NONE) xcb_free_pixmap(pixmap.connection, pixmap.pixmap);
  pixmap.pixmap = XCB_NONE;
  pixmap.segment.reset();
}

void releaseKeptShmBuffers() {
  std::lock_guard<std::mutex> lock(segmentLock());
  SharedSegment& s = sharedSegment();
  std::shared_ptr<PictureSegment>& kept = keptPictureSegment();
  xcb_connection_t* connection = s.connection ? s.connection : kept ? kept->connection : nullptr;
  // A picture still held keeps its segment until its last image goes. One already resting stays so:
  // several closed panels each release what is kept.
  if (kept && kept.use_count() == 1 && (kept->memory || kept->resting) && kept->id >= 0) {
    if (kept->memory) ::shmdt(kept->memory);
    kept->memory = nullptr;
    kept->resting = true;
  } else {
    kept.reset();
  }
  dropSegment(s, true);
  sendOwedDetaches(connection, false);
}

void releaseKeptCaptureShmBuffer() {
  std::lock_guard<std::mutex> lock(segmentLock());
  SharedSegment& s = sharedSegment();
  xcb_connection_t* connection = s.connection;
  dropSegment(s, true);
  sendOwedDetaches(connection, true);
}

std::pair<void*, std::size_t> readyPictureShmBuffer(xcb_connection_t* x, std::size_t bytes) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (bytes == 0 || !extension || !extension->present) return {nullptr, 0};
  std::lock_guard<std::mutex> lock(segmentLock());
  sendOwedDetaches(x, true);
  const std::shared_ptr<PictureSegment> segment = freePictureSegment(x, bytes);
  if (!segment) return {nullptr, 0};
  return {segment->memory, segment->bytes};
}

QImage shmGetImage(xcb_connection_t* x, xcb_drawable_t drawable, int sx, int sy, int w, int h, int depth,
                   bool keepBuffer) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32)) return {};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (!extension || !extension->present) return {};
  std::lock_guard<std::mutex> lock(segmentLock());
  sendOwedDetaches(x, true);
  if (keepBuffer) return readPicture(x, extension, drawable, sx, sy, w, h, depth);
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  SharedSegment& s = sharedSegment();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureSegment(s, x, bytes)) return {};
    bool badSegment = false;
    if (!readIntoSegment(x, extension, s.segment, drawable, sx, sy, w, h, badSegment)) {
      if (!badSegment) return {};
      dropSegment(s, false);
      continue;
    }
    QImage out(w, h, imageFormat(depth));
    if (out.isNull()) return {};
    const auto* source = static_cast<const std::uint32_t*>(s.memory);
    // One pass: the copy out of the kept segment, with the pad byte set on a 24-bit server.
    for (int row = 0; row < h; ++row) {
      auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(row));
      const std::uint32_t* from = source + std::size_t(row) * std::size_t(w);
      if (depth == 24) setPadBytes(line, from, std::size_t(w));
      else std::memcpy(line, from, std::size_t(w) * 4);
    }
    return out;
  }
  return {};
}

}  // namespace platform::x11
