// Draws the game's logo as a square PNG icon, for the desktop's menus and launchers.
//
//   souk_icon OUT.png SIZE
//
// SIZE is the side in pixels (1 to 1024). Exit status 2 for a bad command line, 1 when the file
// cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/artwork.h"
#include "tools/png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.png SIZE\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  if (*argv[2] == '\0' || *end != '\0' || size < 1 || size > 1024) {
    std::fprintf(stderr, "%s: SIZE must be a whole number from 1 to 1024, not \"%s\"\n", argv[0], argv[2]);
    return 2;
  }
  const int side = static_cast<int>(size);
  if (!souk::write_png(argv[1], souk::draw_picture("art/logo", side, side))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
