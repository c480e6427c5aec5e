// x11_shm_image.h: reading a drawable's pixels through the MIT shared-memory extension, so that a
// large window image does not travel through the X connection (a 1000 x 700 window is 2.8 MB). Only
// a server on this machine shares memory with us; elsewhere, or without the extension, the caller
// falls back to a plain image read.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QImage>
#include <cstddef>
#include <memory>
#include <utility>

namespace platform::x11 {

// The area of `drawable` as a 24- or 32-bit image; null when shared memory is not available (the
// caller then reads the image plainly) or the read fails. With `keepBuffer` (screen pictures, read
// at every opening) the image shows the shared segment it was read into, without a copy; the
// segment is kept once the caller has let go of the image, and the next such read reuses it.
QImage shmGetImage(xcb_connection_t* connection, xcb_drawable_t drawable, int x, int y, int width, int height,
                   int depth, bool keepBuffer = false);

// A System V segment of at least `bytes` attached on both sides, marked for removal at once; false
// when the server cannot share memory (then nothing stays attached).
bool attachShmSegment(xcb_connection_t* connection, std::size_t bytes, xcb_shm_seg_t& segment, void*& memory,
                      int* shmId = nullptr);

// A screen picture asked of the server and not yet answered (askPicture): its answer may be taken on
// any thread, and the read sees the drawable as it was when asked, whatever is drawn into it after.
struct PictureRead;

// Sends the read of the area of `drawable` into a picture segment (as a `keepBuffer` read would),
// without waiting for it; null when shared memory is not available. Letting it go unanswered drops
// the answer.
std::shared_ptr<PictureRead> askPicture(xcb_connection_t* connection, xcb_drawable_t drawable, int x, int y, int width,
                                        int height, int depth);

// The picture asked for, waited for here; null when the read failed.
QImage answerPicture(PictureRead& read);

// Leaves the read unanswered without a word to its connection, which is gone.
void forgetPicture(PictureRead& read);

// Whether the server of `connection` makes pixmaps over shared memory of ours (a server on this
// machine with MIT-SHM 1.1 or later), asked once for the connection last asked about.
bool serverSharesPixmaps(xcb_connection_t* connection);

// A pixmap of the server's whose pixels are a picture segment of ours (MIT-SHM shared pixmaps): what
// the server draws into it is ours to read without a read request, once a round trip after the
// drawing has come back.
struct PicturePixmap;

// A pixmap of `width` x `height` at `depth` on a picture segment no image holds; null when the server
// makes no shared pixmaps.
std::shared_ptr<PicturePixmap> makePicturePixmap(xcb_connection_t* connection, xcb_drawable_t root, int width,
                                                 int height, int depth);
// Its pixels as an image that holds the segment (no copy); the caller has seen the drawing done.
QImage picturePixmapImage(PicturePixmap& pixmap);
// Frees the server's pixmap (`connectionAlive`) and lets go of the segment, which goes with its last
// image.
void freePicturePixmap(PicturePixmap& pixmap, bool connectionAlive);
// The server's pixmap id.
xcb_pixmap_t picturePixmapId(const PicturePixmap& pixmap);

// Detaches the kept segments (a picture still held keeps its own until its last image goes). The
// screen pictures' segment is detached only on our side: the server keeps it, and its pages, and the
// next picture read attaches it again, so that after a rest the server's copy into it touches no
// fresh pages; the window reads' segment is made anew.
void releaseKeptShmBuffers();

// Detaches the segment window reads (not `keepBuffer` ones) are made through, keeping the screen
// pictures'.
void releaseKeptCaptureShmBuffer();

// Makes the kept screen pictures' segment one of at least `bytes` now (anew when there is none, it
// is too small or an image holds it); its memory and size, for the caller to bring its pages in.
// Null when the server cannot share memory.
std::pair<void*, std::size_t> readyPictureShmBuffer(xcb_connection_t* connection, std::size_t bytes);

}  // namespace platform::x11
