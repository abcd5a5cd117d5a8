// Writing an Image (art/artwork.h) as a PNG file: 8-bit RGBA, no interlacing, the pixel rows
// deflated with zlib. For the tools that turn the game's artwork into files (the contact sheet,
// the desktop icons); the game itself never writes images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/artwork.h"

namespace souk {

// The PNG file's bytes. An image whose size is below 1 or whose pixel count does not match its
// size gives an empty result.
std::vector<std::uint8_t> encode_png(const Image& image);

// Writes `image` to `path`, replacing what is there. False when the image is malformed (as for
// encode_png) or the file cannot be written completely.
bool write_png(const std::string& path, const Image& image);

}  // namespace souk
