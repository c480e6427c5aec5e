// framebuffer_file.h: the screen of an Xvfb started with -fbdir, read from the file the server draws
// into (an XWD image, mapped): a pixel is read without a request to the server, so a test can watch
// a point of the screen change frame by frame.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cstdint>
#include <string>

namespace zentile_test {

class FramebufferFile {
 public:
  explicit FramebufferFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 100) {
      void* mapped = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
      if (mapped != MAP_FAILED) data_ = static_cast<const std::uint8_t*>(mapped), size_ = std::size_t(st.st_size);
    }
    ::close(fd);
    if (!data_) return;
    // The header's fields are 32-bit big-endian: its size, then (at 11, 12, 19 and 4, 5) the bits per
    // pixel, bytes per line, colour count and the width and height; a colour entry takes 12 bytes.
    const auto field = [this](int i) {
      const std::uint8_t* p = data_ + 4 * i;
      return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    width_ = int(field(4)), height_ = int(field(5));
    bitsPerPixel_ = int(field(11)), bytesPerLine_ = std::size_t(field(12));
    pixels_ = std::size_t(field(0)) + 12 * std::size_t(field(19));
    if (bitsPerPixel_ != 32 || pixels_ + bytesPerLine_ * std::size_t(height_) > size_) width_ = height_ = 0;
  }
  ~FramebufferFile() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  }
  FramebufferFile(const FramebufferFile&) = delete;
  FramebufferFile& operator=(const FramebufferFile&) = delete;

  bool valid() const { return width_ > 0 && height_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The whole screen as it shows now (to look at a failure).
  QImage image() const {
    if (!valid()) return {};
    return QImage(data_ + pixels_, width_, height_, qsizetype(bytesPerLine_), QImage::Format_RGB32).copy();
  }
  // The pixel as the screen shows it now (blue, green, red, pad in memory); black outside.
  QColor pixel(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return QColor(Qt::black);
    const std::uint8_t* p = data_ + pixels_ + bytesPerLine_ * std::size_t(y) + 4 * std::size_t(x);
    return QColor(p[2], p[1], p[0]);
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0, pixels_ = 0, bytesPerLine_ = 0;
  int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
};

}  // namespace zentile_test
