#include "platform/x11/x11_shm_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <cstdint>
#include <cstdlib>

namespace platform::x11 {

QImage shmGetImage(xcb_connection_t* x, xcb_drawable_t drawable, int sx, int sy, int w, int h, int depth) {
  if (w <= 0 || h <= 0 || (depth != 24 && depth != 32)) return {};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_shm_id);
  if (!extension || !extension->present) return {};
  const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
  const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return {};
  void* memory = ::shmat(id, nullptr, 0);
  // Marked for removal at once: it goes when both sides have detached, also if we crash.
  ::shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return {};
  QImage out;
  const xcb_shm_seg_t segment = xcb_generate_id(x);
  // A server on another machine cannot attach: the checked request reports it and we fall back.
  if (xcb_generic_error_t* refused = xcb_request_check(x, xcb_shm_attach_checked(x, segment, std::uint32_t(id), 0))) {
    std::free(refused);
  } else {
    xcb_generic_error_t* error = nullptr;
    auto* reply =
        xcb_shm_get_image_reply(x,
                                xcb_shm_get_image(x, drawable, std::int16_t(sx), std::int16_t(sy), std::uint16_t(w),
                                                  std::uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                &error);
    if (reply && reply->size >= bytes) {
      const QImage view(static_cast<const uchar*>(memory), w, h, w * 4,
                        depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      out = view.copy();  // the segment goes away below
      // A 24-bit server leaves the pad byte 0; Qt's RGB32 wants it 0xff, or painting the image
      // elsewhere would see it as transparent.
      if (depth == 24) {
        for (int row = 0; row < h; ++row) {
          auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(row));
          for (int col = 0; col < w; ++col) line[col] |= 0xff000000u;
        }
      }
    }
    std::free(reply);
    std::free(error);
    xcb_shm_detach(x, segment);
    xcb_flush(x);
  }
  ::shmdt(memory);
  return out;
}

}  // namespace platform::x11
