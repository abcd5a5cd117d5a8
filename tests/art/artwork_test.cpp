/*
 * Checks drawn pictures by measuring their pixels, without any stored reference images. Small
 * helpers unpack the 32-bit pixels, which lie row by row in the image, and turn them into figures
 * such as a colour count, a share of differing pixels or a number of dark regions, which the tests
 * hold against thresholds. The names to draw come from the artwork's own list, from the layout
 * files and from names built here. The last tests ask for exact equality instead, between repeated
 * drawings and between threads.
 */
#include "art/artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace souk {
namespace {

// A pixel holds red in its top byte, then green, blue and opacity: 0x11223344 has red 0x11 and
// opacity 0x44.
std::uint32_t red(std::uint32_t p) { return p >> 24; }
std::uint32_t green(std::uint32_t p) { return (p >> 16) & 0xff; }
std::uint32_t blue(std::uint32_t p) { return (p >> 8) & 0xff; }
std::uint32_t opacity(std::uint32_t p) { return p & 0xff; }

// Every "picture" value and every entry of a "pictures" list anywhere in a layout file.
void collect_pictures(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // A "picture" that is not a string, or a "pictures" that is not an object, falls through to
      // the recursion and is searched like any other value. Plain values end the recursion.
      if (it.key() == "picture" && it->is_string()) out.insert(it->get<std::string>());
      else if (it.key() == "pictures" && it->is_object())
        for (const auto& list : *it)
          for (const auto& name : list) out.insert(name.get<std::string>());
      else collect_pictures(*it, out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collect_pictures(e, out);
  }
}

std::set<std::string> layout_pictures() {
  std::set<std::string> names;
  for (const char* file : {"/layout/game.json", "/layout/menu.json"}) {
    std::ifstream in(std::string(SOUK_ASSET_DIR) + file);
    EXPECT_TRUE(in) << file;
    collect_pictures(nlohmann::json::parse(in), names);
  }
  return names;
}

std::size_t distinct_colours(const Image& img) {
  // Whole pixels are compared, so one colour at two opacities counts as two.
  return std::set<std::uint32_t>(img.rgba.begin(), img.rgba.end()).size();
}

// Share of pixels where the two pictures differ clearly (by more than 24 in some channel).
double share_differing(const Image& a, const Image& b) {
  std::size_t differ = 0;
  // The index runs over the first picture and is used for both, so the two must have the same
  // size, and an empty picture would make the share 0/0.
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    const std::uint32_t p = a.rgba[i], q = b.rgba[i];
    // The channels are unsigned, so the smaller is taken from the larger; 10 - 30 would wrap to a
    // huge number.
    auto apart = [](std::uint32_t x, std::uint32_t y) { return x > y ? x - y : y - x; };
    if (std::max({apart(red(p), red(q)), apart(green(p), green(q)), apart(blue(p), blue(q)),
                  apart(opacity(p), opacity(q))}) > 24)
      ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(a.rgba.size());
}

// Connected (4-neighbour) regions of opaque dark pixels of at least min_size pixels.
int dark_blobs(const Image& img, int min_size) {
  const int w = img.w, h = img.h;
  auto dark = [&](int x, int y) {
    const std::uint32_t p = img.rgba[static_cast<std::size_t>(y * w + x)];
    // The weights follow how bright each channel looks: full red gives 76.5 and counts as dark,
    // full green gives about 150 and does not.
    const double luma = 0.3 * red(p) + 0.59 * green(p) + 0.11 * blue(p);
    return opacity(p) > 128 && luma < 80;
  };
  std::vector<bool> seen(static_cast<std::size_t>(w * h), false);
  int blobs = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[static_cast<std::size_t>(y * w + x)] || !dark(x, y)) continue;
      int size = 0;
      std::vector<std::pair<int, int>> todo{{x, y}};
      // A pixel is marked when it is put on the stack, not when it is taken off, so no pixel is
      // stacked twice or counted twice in size.
      seen[static_cast<std::size_t>(y * w + x)] = true;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        ++size;
        for (const auto& [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
          // The bounds test must come before dark(), which indexes the pixels unchecked. Diagonal
          // neighbours are not followed, so regions touching only at a corner stay separate.
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          if (seen[static_cast<std::size_t>(ny * w + nx)] || !dark(nx, ny)) continue;
          seen[static_cast<std::size_t>(ny * w + nx)] = true;
          todo.push_back({nx, ny});
        }
      }
      // Smaller regions have been marked as seen but are not counted, which keeps stray dark
      // specks out of the result.
      if (size >= min_size) ++blobs;
    }
  return blobs;
}

int opaque_in_row(const Image& img, int y) {
  int n = 0;
  for (int x = 0; x < img.w; ++x) n += opacity(img.rgba[static_cast<std::size_t>(y * img.w + x)]) > 128;
  return n;
}

std::string square_name(const char* board, int k) {
  // Square numbers have two digits: 7 on "inter" gives "inter/07", 12 gives "inter/12".
  return std::string(board) + "/" + (k < 10 ? "0" : "") + std::to_string(k);
}

TEST(ArtworkNames, EveryPictureTheLayoutsNameIsKnown) {
  const std::set<std::string> used = layout_pictures();
  const std::vector<std::string> names = picture_names();
  const std::set<std::string> known(names.begin(), names.end());
  // The set drops repeats, so the sizes differ exactly when a name occurs more than once.
  EXPECT_EQ(known.size(), names.size()) << "a name is listed twice";
  EXPECT_GE(used.size(), 52u + 6 + 6 + 6);  // both boards, dice, seats, tokens at least
  for (const std::string& name : used) EXPECT_TRUE(known.count(name)) << name;
}

TEST(ArtworkPictures, EachHasTheRequestedSizeAndIsNotFlat) {
  // A square size, a wide and a tall one: each layout uses all three kinds of box.
  const std::pair<int, int> sizes[] = {{40, 40}, {52, 30}, {18, 60}};
  for (const std::string& name : picture_names())
    for (const auto& [w, h] : sizes) {
      const Image img = draw_picture(name, w, h);
      ASSERT_EQ(img.w, w) << name;
      ASSERT_EQ(img.h, h) << name;
      ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(w * h)) << name;
      EXPECT_GE(distinct_colours(img), 8u) << name << " at " << w << "x" << h;
    }
}

TEST(ArtworkPictures, UnknownNamesAndTinySizesStillGiveAPicture) {
  const Image unknown = draw_picture("no/such-picture", 30, 20);
  ASSERT_EQ(unknown.w, 30);
  ASSERT_EQ(unknown.h, 20);
  ASSERT_EQ(unknown.rgba.size(), 600u);
  EXPECT_GT(distinct_colours(unknown), 1u);

  // Each side is raised to at least 1 on its own: -4 by 10 must give a picture of 1 by 10 with 10
  // pixels.
  for (const auto& [w, h] : {std::pair{0, 0}, {-4, 10}, {10, -1}}) {
    const Image img = draw_picture("dice/3", w, h);
    EXPECT_EQ(img.w, std::max(w, 1));
    EXPECT_EQ(img.h, std::max(h, 1));
    EXPECT_EQ(img.rgba.size(), static_cast<std::size_t>(img.w * img.h));
  }
}

TEST(ArtworkBoards, TheSquaresOfEachBoardAreToldApartAndTheBoardsDiffer) {
  constexpr int kSize = 64;
  std::vector<Image> inter, arab;
  for (int k = 0; k < 26; ++k) {
    inter.push_back(draw_picture(square_name("inter", k), kSize, kSize));
    arab.push_back(draw_picture(square_name("arab", k), kSize, kSize));
  }
  // Starting b after a compares each pair once, 325 pairs for a board of 26 squares.
  for (const auto* board : {&inter, &arab})
    for (int a = 0; a < 26; ++a)
      for (int b = a + 1; b < 26; ++b)
        EXPECT_GT(share_differing((*board)[a], (*board)[b]), 0.15)
            << (board == &inter ? "inter " : "arab ") << a << " and " << b;
  for (int k = 0; k < 26; ++k) EXPECT_GT(share_differing(inter[k], arab[k]), 0.4) << k;
}

TEST(ArtworkDice, EachFaceShowsItsNumberOfPips) {
  for (int face = 1; face <= 6; ++face) {
    const Image img = draw_picture("dice/" + std::to_string(face), 96, 96);
    // Each pip must be a dark region of its own with at least 12 pixels, and nothing else on the
    // die, such as an outline, may form another.
    EXPECT_EQ(dark_blobs(img, 12), face) << "dice/" << face;
  }
}

TEST(ArtworkTokens, PointUpSoTheWindowCanTurnThem) {
  for (int seat = 0; seat < 6; ++seat) {
    const Image img = draw_picture("token/" + std::to_string(seat), 60, 60);
    // Row 12 lies a fifth of the way down and row 36 three fifths, so a shape that points up
    // covers fewer pixels in the first.
    EXPECT_LT(opaque_in_row(img, 12), opaque_in_row(img, 36)) << seat;
  }
}

TEST(ArtworkOwnerMark, IsMostlyWhiteAlongEitherSide) {
  for (const auto& [w, h] : {std::pair{11, 77}, {79, 11}}) {
    const Image img = draw_picture("mark/owner", w, h);
    int opaque = 0, white = 0;
    for (std::uint32_t p : img.rgba) {
      if (opacity(p) < 200) continue;
      ++opaque;
      // The weakest channel decides, so a bright but tinted pixel such as pure yellow is not
      // white.
      white += std::min({red(p), green(p), blue(p)}) >= 200;
    }
    EXPECT_GT(opaque, w * h / 2) << w << "x" << h;
    EXPECT_GT(white, opaque * 6 / 10) << w << "x" << h;
  }
}

TEST(ArtworkPictures, DrawingIsDeterministic) {
  // Odd sizes, drawn first when nothing of that size has been drawn before, then again after the
  // other board's squares of the same size.
  for (const auto& [name, w, h] : {std::tuple{"arab/07", 77, 71}, {"inter/19", 83, 86}, {"art/logo", 150, 150}}) {
    // This copy is kept while other pictures of the same size are drawn, so anything they change
    // in shared drawing state would show in the comparison below.
    const Image first = draw_picture(name, w, h);
    for (int k = 0; k < 26; k += 5) {
      draw_picture(square_name("inter", k), w, h);
      draw_picture(square_name("arab", k), w, h);
    }
    EXPECT_EQ(first.rgba, draw_picture(name, w, h).rgba) << name;
  }
  for (const std::string& name : picture_names())
    EXPECT_EQ(draw_picture(name, 33, 29).rgba, draw_picture(name, 33, 29).rgba) << name;
}

TEST(ArtworkPictures, SeveralThreadsDrawTheSamePixelsAsOne) {
  // A size nothing else draws, so that the threads race to make its common parts.
  constexpr int kW = 91, kH = 87;
  std::vector<std::string> names;
  for (int k = 0; k < 26; k += 3) {
    names.push_back(square_name("inter", k));
    names.push_back(square_name("arab", k));
  }
  // The outer vector has its full size before the threads start, so the references they hold stay
  // valid, and each thread appends to its own inner vector without a lock.
  std::vector<std::vector<Image>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& out : drawn)
    threads.emplace_back([&names, &out] {
      for (const std::string& name : names) out.push_back(draw_picture(name, kW, kH));
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Image alone = draw_picture(names[i], kW, kH);
    // Each thread goes through the names in the same order, so index i is the same picture in each
    // result.
    for (const auto& out : drawn) EXPECT_EQ(out[i].rgba, alone.rgba) << names[i];
  }
}

}  // namespace
}  // namespace souk
