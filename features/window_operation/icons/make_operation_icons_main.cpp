// make_operation_icons: the build step that draws the operation icons into a bundle's resources.
// Usage: make_operation_icons <Contents/Resources folder>...
#include <cstdio>

#include <QDir>

#include "features/window_operation/icons/operation_icons.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <resources folder>...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[i])) || WindowOperation::writeOperationIcons(argv[i]) <= 0) {
      std::fprintf(stderr, "%s: could not write the operation icons into %s\n", argv[0], argv[i]);
      return 1;
    }
  }
  return 0;
}
