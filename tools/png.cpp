/*
 * Turns an Image into PNG bytes in memory, then puts them on disk in one write. The pixels become
 * filter-prefixed rows, zlib packs these into a single stream, and each chunk is appended to the
 * same growing byte vector. An empty vector is the failure signal between encoding and writing, so
 * a malformed image never opens, and so never truncates, the target file.
 */
#include "tools/png.h"

#include <zlib.h>

#include <cstdio>

namespace souk {

namespace {

// Highest byte first, as PNG stores its integers: 384 gives 00 00 01 80.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Length, type, body, and the CRC over type and body.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  put32(out, static_cast<std::uint32_t>(body.size()));
  // `out` already holds earlier chunks and this length, neither of which the CRC may cover.
  const std::size_t typed_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const uLong crc = crc32(0L, out.data() + typed_at, static_cast<uInt>(out.size() - typed_at));
  put32(out, static_cast<std::uint32_t>(crc));
}

// Each row behind a filter byte of 0 (none), pixels as R, G, B, A.
std::vector<std::uint8_t> raw_rows(const Image& img) {
  std::vector<std::uint8_t> raw;
  const auto w = static_cast<std::size_t>(img.w);
  // A 2x3 image takes 3 * (2 * 4 + 1) = 27 bytes.
  raw.reserve(static_cast<std::size_t>(img.h) * (w * 4 + 1));
  for (std::size_t y = 0; y < static_cast<std::size_t>(img.h); ++y) {
    raw.push_back(0);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t p = img.rgba[y * w + x];
      for (int s = 24; s >= 0; s -= 8) raw.push_back(static_cast<std::uint8_t>(p >> s));
    }
  }
  return raw;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& img) {
  // raw_rows indexes by w and h alone, so the pixel count must match before it runs.
  if (img.w < 1 || img.h < 1 ||
      img.rgba.size() != static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h))
    return {};
  const std::vector<std::uint8_t> raw = raw_rows(img);
  // Worst-case room going in; compress2 replaces it with the length actually used.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return {};
  // Without this cut, the unused tail would end up in IDAT.
  packed.resize(packed_size);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(img.w));
  put32(header, static_cast<std::uint32_t>(img.h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered, progressive off
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});
  return png;
}

bool write_png(const std::string& path, const Image& image) {
  const std::vector<std::uint8_t> png = encode_png(image);
  if (png.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first so that the file is closed even after a short write; it can also fail
  // itself, when flushing buffered bytes.
  return std::fclose(f) == 0 && written;
}

}  // namespace souk
