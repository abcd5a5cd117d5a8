/*
 * Checks the PNG encoder by taking its output apart again: a small reader splits the bytes into
 * chunks, and zlib unpacks the pixel data for comparison with rows written out by hand. The
 * remaining tests cover images that must be refused and a path that cannot be written.
 */
#include "tools/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace souk {
namespace {

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
  // would reach the sign bit.
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> body;
  bool crc_ok;
};

// Splits a PNG file into its chunks, checking each CRC.
std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> out;
  // The chunks begin after the 8-byte signature.
  std::size_t at = 8;
  // Length, type and CRC take 4 bytes each, so even an empty chunk such as IEND fills 12.
  while (at + 12 <= png.size()) {
    const std::uint32_t n = be32(png, at);
    Chunk c;
    c.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    c.body.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + n));
    // The CRC covers the type and the body but not the length, hence n + 4 bytes starting at the
    // type.
    c.crc_ok = crc32(0L, png.data() + at + 4, n + 4) == be32(png, at + 8 + n);
    out.push_back(c);
    at += 12 + n;
  }
  return out;
}

TEST(Png, EncodesRowsOfRgbaThatDecodeToThePixels) {
  Image img{3, 2, {0xff000080, 0x00ff00ff, 0x0000ffff, 0x11223344, 0x55667788, 0x99aabbcc}};
  const std::vector<std::uint8_t> png = encode_png(img);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  const auto parts = chunks(png);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].type, "IHDR");
  EXPECT_EQ(parts[1].type, "IDAT");
  EXPECT_EQ(parts[2].type, "IEND");
  for (const Chunk& c : parts) EXPECT_TRUE(c.crc_ok) << c.type;
  EXPECT_EQ(be32(parts[0].body, 0), 3u);
  EXPECT_EQ(be32(parts[0].body, 4), 2u);
  EXPECT_EQ(parts[0].body[8], 8);  // bits per channel
  EXPECT_EQ(parts[0].body[9], 6);  // RGBA

  // Each of the 2 rows is one filter byte and 3 pixels of 4 bytes: 26 bytes in all. Filter 0
  // leaves the pixels as they are, red first, so 0xff000080 reads ff 00 00 80.
  std::vector<std::uint8_t> raw(2 * (1 + 3 * 4));
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &raw_size, parts[1].body.data(), parts[1].body.size()), Z_OK);
  ASSERT_EQ(raw_size, raw.size());
  const std::vector<std::uint8_t> expected{0, 0xff, 0, 0, 0x80, 0, 0xff, 0, 0xff, 0, 0, 0xff, 0xff,
                                           0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc};
  EXPECT_EQ(raw, expected);
}

TEST(Png, RefusesMalformedImages) {
  struct Bad {
    const char* what;
    Image image;
  };
  // A pixel count alone would let some of these through: 0 x 2 matches an empty list, and -1 x -1
  // matches one pixel.
  const Bad cases[] = {
      {"no pixels", Image{0, 0, {}}},
      {"no width", Image{0, 2, {}}},
      {"fewer pixels than its size", Image{2, 2, {1, 2, 3}}},
      {"more pixels than its size", Image{1, 1, {1, 2}}},
      {"negative size", Image{-1, -1, {1}}},
  };
  for (const Bad& b : cases) {
    EXPECT_TRUE(encode_png(b.image).empty()) << b.what;
    EXPECT_FALSE(write_png(::testing::TempDir() + "/bad.png", b.image)) << b.what;
  }
}

TEST(Png, WriteFailsWhereNoFileCanBeMade) {
  // The image is a valid one, so only the missing directory can make this fail.
  EXPECT_FALSE(write_png(::testing::TempDir() + "/no/such/dir/x.png", Image{1, 1, {0xffffffff}}));
}

}  // namespace
}  // namespace souk
