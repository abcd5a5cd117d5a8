// Draws the browser page's icons from the game's logo, for the browser build (cmake/web.cmake),
// which runs it under node and wraps each picture as a PNG (scripts/lib/web_site.py).
//
//   web_icons OUT_DIR
//
// Writes one PAM file (8-bit RGBA) a picture, named NAME-SIZE.pam: "icon" at 192 and 512 (the
// logo on a clear ground, for the install prompt and the launcher), "maskable" at 512 (the
// logo inside the circle that every launcher's mask keeps, on a ground that fills the square),
// "apple-touch-icon" at 180 (opaque: the home screen that uses it fills clear pixels with black)
// and "favicon" at 32. Exit status 2 for a bad command line, 1 when a file cannot be written.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "art/artwork.h"

namespace {

// The page's own ground (shell.html), so that an opaque icon matches the page it opens.
constexpr std::uint32_t kGround = 0x1b1410ffu;

// The logo at `share` of a square of `side` pixels, centred, over `ground` (none: clear).
souk::Image icon(int side, float share, std::uint32_t ground) {
  souk::Image out{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, ground)};
  const int inner = static_cast<int>(static_cast<float>(side) * share + 0.5f);
  const souk::Image logo = souk::draw_picture("art/logo", inner, inner);
  const int at = (side - inner) / 2;
  for (int y = 0; y < logo.h; ++y)
    for (int x = 0; x < logo.w; ++x) {
      const std::uint32_t src = logo.rgba[static_cast<std::size_t>(y) * logo.w + x];
      std::uint32_t& dst = out.rgba[static_cast<std::size_t>(y + at) * side + x + at];
      const float sa = static_cast<float>(src & 0xff) / 255.f;
      const float da = static_cast<float>(dst & 0xff) / 255.f;
      const float a = sa + da * (1 - sa);
      if (a <= 0) {
        dst = 0;
        continue;
      }
      std::uint32_t px = 0;
      for (const int shift : {24, 16, 8}) {
        const float s = static_cast<float>((src >> shift) & 0xff);
        const float d = static_cast<float>((dst >> shift) & 0xff);
        const float c = (s * sa + d * da * (1 - sa)) / a;
        px |= static_cast<std::uint32_t>(c + 0.5f) << shift;
      }
      dst = px | static_cast<std::uint32_t>(a * 255.f + 0.5f);
    }
  return out;
}

bool write_pam(const std::string& path, const souk::Image& image) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", image.w,
               image.h);
  std::vector<unsigned char> bytes;
  bytes.reserve(image.rgba.size() * 4);
  for (const std::uint32_t px : image.rgba)
    for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<unsigned char>(px >> shift));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  struct Wanted {
    const char* name;
    int side;
    float share;
    std::uint32_t ground;
  };
  // The maskable icon's logo (its star's points reach 48% of its box from the centre) stays
  // within the circle of 40% of the side that every mask keeps.
  const Wanted wanted[] = {
      {"icon", 192, 1.f, 0}, {"icon", 512, 1.f, 0}, {"maskable", 512, 0.8f, kGround},
      {"apple-touch-icon", 180, 0.86f, kGround}, {"favicon", 32, 1.f, 0},
  };
  for (const Wanted& w : wanted) {
    const std::string path = dir + "/" + w.name + "-" + std::to_string(w.side) + ".pam";
    if (!write_pam(path, icon(w.side, w.share, w.ground))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
