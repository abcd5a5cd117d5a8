// The rasterizer's canvas: coverage by blocks, clips, fills, masks, blurred shadows.

#include "art/raster.h"

namespace souk::art {

// Inverts the mapping pixel = design * scale_ + origin at the canvas's corners. With scale 1, ox_
// 50 and a width of 200 pixels, x runs from -50 to 150, so a wide canvas shows design units on
// both sides of 0 to 100.
Box Canvas::frame() const {
  return {-ox_ / scale_, -oy_ / scale_, (static_cast<float>(w_) - ox_) / scale_,
          (static_cast<float>(h_) - oy_) / scale_};
}

// Replaces the whole stack of clips, whereas push_clip narrows the clip already in force.
void Canvas::clip(const Shape& s) {
  unclip();
  push_clip(s);
}

// Each entry on the stack holds the product of its own shape and all clips beneath it, so drawing
// consults the top entry alone and pop_clip restores the outer clip without any recalculation.
void Canvas::push_clip(const Shape& s) {
  auto next = std::make_shared<Mask>();
  next->box = inflate(s.box, 2 * pixel());
  if (!clips_.empty()) {
    const Box& b = clips_.back()->box;
    next->box = {std::max(next->box.x0, b.x0), std::max(next->box.y0, b.y0), std::min(next->box.x1, b.x1),
                 std::min(next->box.y1, b.y1)};
  }
  // Pixels that cover() doesn't report keep this zero, which is how everything outside the shape
  // or the outer clip comes to be clipped away.
  next->cov.assign(px_.size(), 0.f);
  const float* outer = clips_.empty() ? nullptr : clips_.back()->cov.data();
  // The callback ignores the clip-edge flag because it multiplies by the outer coverage itself. A
  // null cov stands for full coverage.
  cover(s, 1.f, next->box, [&](int j, int i0, int i1, const float* cov, bool) {
    const std::size_t at = index(i0, j);
    for (int k = 0; k < i1 - i0; ++k)
      next->cov[at + static_cast<std::size_t>(k)] = (cov ? cov[k] : 1.f) * (outer ? outer[at + static_cast<std::size_t>(k)] : 1.f);
  });
  // The block summary has to exist before the mask goes on the stack, since cover() reads the top
  // entry's reach for every block it visits.
  find_reach(*next);
  clips_.push_back(std::move(next));
}

// A null mask, or one whose pixel count differs from the canvas, leaves the canvas with no clip at
// all: the old clips are dropped first.
void Canvas::clip_mask(std::shared_ptr<const Mask> mask) {
  unclip();
  if (mask && mask->cov.size() == px_.size()) clips_.push_back(std::move(mask));
}

void Canvas::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Narrows the shape's box to the clip's, prepares colours for the paint's kind, then lets cover()
// report runs of pixels to blend. Solid colours and vertical gradients have one colour per run and
// go through blend_span; other paints need a colour for each pixel.
void Canvas::fill(const Shape& s, const Paint& paint) {
  const float edge = 1.f;
  Box b = s.box;
  const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
  if (clip)
    b = {std::max(b.x0, clip->box.x0), std::max(b.y0, clip->box.y0), std::min(b.x1, clip->box.x1),
         std::min(b.y1, clip->box.y1)};
  // Most paints are a colour or a gradient along one axis: their colours are looked up, not
  // worked out at every pixel.
  std::vector<Col> lookup;
  // A gradient whose direction is zero on both axes counts as rows, so the two flags are never
  // both set.
  const bool rows = paint.kind == Paint::Kind::Linear && paint.along.x == 0.f;
  const bool columns = paint.kind == Paint::Kind::Linear && paint.along.y == 0.f && !rows;
  // The lookup's origin uses the same two-pixel margin and rounding as cover(), so j - first_row
  // can't go negative. The loops below run one entry beyond cover()'s last row or column for the
  // same reason; a change to the margin in one place needs the other changed too.
  const int first_row = std::clamp(static_cast<int>(std::floor((b.y0 - 2 * pixel()) * scale_ + oy_)), 0, h_);
  const int first_column = std::clamp(static_cast<int>(std::floor((b.x0 - 2 * pixel()) * scale_ + ox_)), 0, w_);
  if (rows)
    for (int j = first_row; j < std::min(h_, static_cast<int>(std::ceil((b.y1 + 2 * pixel()) * scale_ + oy_)) + 2); ++j)
      lookup.push_back(paint.sample(pixel_point(0, j)));
  if (columns)
    for (int i = first_column; i < std::min(w_, static_cast<int>(std::ceil((b.x1 + 2 * pixel()) * scale_ + ox_)) + 2); ++i)
      lookup.push_back(paint.sample(pixel_point(i, 0)));
  // Other gradients over a large area: a table of 256 steps along the gradient.
  constexpr int kSteps = 256;
  // Scale squared turns the box's area into pixels. A box of 50 by 50 pixels (2500) gets the
  // table, while one of 40 by 40 (1600) samples the paint at each pixel instead of computing 256
  // entries first.
  const bool table = !rows && !columns && paint.kind != Paint::Kind::Solid &&
                     (b.x1 - b.x0) * (b.y1 - b.y0) * scale_ * scale_ > 2000.f;
  if (table)
    for (int k = 0; k < kSteps; ++k) lookup.push_back(paint.at_t(static_cast<float>(k) / (kSteps - 1)));
  const Col solid = paint.col[0];
  cover(s, edge, b, [&](int j, int i0, int i1, const float* cov, bool clip_edge) {
    const std::size_t at = index(i0, j);
    Premul* d = px_.data() + at;
    // The clip's coverage is needed only in blocks its edge runs through. In blocks wholly inside
    // the clip it would multiply by 1, so a null pointer skips it.
    const float* m = clip && clip_edge ? clip->cov.data() + at : nullptr;
    const int n = i1 - i0;
    if (paint.kind == Paint::Kind::Solid) blend_span(d, cov, m, n, solid);
    else if (rows) blend_span(d, cov, m, n, lookup[static_cast<std::size_t>(j - first_row)]);
    else
      for (int k = 0; k < n; ++k) {
        const float c = (cov ? cov[k] : 1.f) * (m ? m[k] : 1.f);
        if (c <= 0.f) continue;
        const int i = i0 + k;
        Col colour;
        if (columns) colour = lookup[static_cast<std::size_t>(i - first_column)];
        else if (table) colour = lookup[static_cast<std::size_t>(paint.position(pixel_point(i, j)) * (kSteps - 1) + 0.5f)];
        else colour = paint.sample(pixel_point(i, j));
        // Most of a big gradient's pixels are wholly covered by an opaque colour: nothing of what
        // lay beneath is left to blend with.
        if (c >= 1.f && colour.a >= 1.f) d[k] = {colour.r, colour.g, colour.b, 1.f};
        else blend(d[k], colour, c);
      }
  });
}

// Ignores the clips in force, so the result depends on the shape and the canvas's size and mapping
// alone. The array has one entry per pixel, in the order of index().
std::vector<float> Canvas::coverage(const Shape& s) const {
  std::vector<float> mask(px_.size(), 0.f);
  cover_unclipped(s, 1.f, s.box, [&](int j, int i0, int i1, const float* cov, bool) {
    for (int i = i0; i < i1; ++i) mask[index(i, j)] = cov ? cov[i - i0] : 1.f;
  });
  return mask;
}

Canvas::Mask Canvas::mask_of(const Shape& s) const {
  Mask m;
  // The box takes in the whole canvas and a little more, so find_reach looks at every block rather
  // than trusting the shape's own box.
  m.box = inflate(frame(), 1);
  m.cov = coverage(s);
  find_reach(m);
  return m;
}

// Paints through a ready-made mask, sampling the paint at each pixel that has coverage. A mask
// with another pixel count draws nothing.
void Canvas::fill_mask(const Mask& mask, const Paint& paint) {
  if (mask.cov.size() != px_.size()) return;
  const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
  const int bw = blocks_across();
  for (int j = 0; j < h_; ++j)
    for (int i = 0; i < w_; ++i) {
      // The test is made once at the start of each block's stretch of the row. On a miss, i moves
      // to the block's last pixel and the loop's own increment then lands on the next block.
      if (i % kBlock == 0 && mask.reach[static_cast<std::size_t>(j / kBlock * bw + i / kBlock)] == Reach::Outside) {
        i += kBlock - 1;
        continue;
      }
      const std::size_t at = index(i, j);
      const float cov = clip ? mask.cov[at] * clip->cov[at] : mask.cov[at];
      if (cov > 0.f) blend(px_[at], paint.sample(pixel_point(i, j)), cov);
    }
}

// Lays premultiplied pixels over the canvas: the layer's colours are added as they are, and only
// what lies beneath is scaled by 1 - alpha. Clips are not applied, and a layer with another pixel
// count is ignored.
void Canvas::composite(const std::vector<Premul>& layer) {
  if (layer.size() != px_.size()) return;
  for (std::size_t at = 0; at < px_.size(); ++at) {
    const Premul& s = layer[at];
    if (s.a <= 0.f) continue;
    Premul& d = px_[at];
    d.r = s.r + d.r * (1 - s.a);
    d.g = s.g + d.g * (1 - s.a);
    d.b = s.b + d.b * (1 - s.a);
    d.a = s.a + d.a * (1 - s.a);
  }
}

// Draws a blurred copy of the shape in one colour. Coverage is taken and blurred on a canvas of
// half the size, then read back with interpolation at full size. Both canvases are addressed
// through design units, so odd sizes, rounded up when halved, still line up.
void Canvas::glow(const Shape& s, V offset, float blur, Col colour) {
  const int hw = std::max(1, (w_ + 1) / 2), hh = std::max(1, (h_ + 1) / 2);
  const Canvas half(hw, hh);
  std::vector<float> soft = half.coverage(s);
  // The radius is in half-size pixels. A blur of 4 units at a half-size scale of 1 gives radius 2,
  // so each pass averages 5 pixels each way and the two passes together spread the shape by 4
  // pixels.
  const int spread = static_cast<int>(std::lround(blur * half.scale_ / 2));
  for (int pass = 0; pass < 2; ++pass) box_blur(soft, hw, hh, spread);
  // Two passes reach about one blur's width beyond the shape; the factor 1.5 leaves room for
  // rounding and interpolation.
  const Box area = inflate(Box{s.box.x0 + offset.x, s.box.y0 + offset.y, s.box.x1 + offset.x, s.box.y1 + offset.y}, blur * 1.5f);
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x0 * scale_ + ox_)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y0 * scale_ + oy_)));
  const int x1 = std::min(w_, static_cast<int>(std::ceil(area.x1 * scale_ + ox_)) + 1);
  const int y1 = std::min(h_, static_cast<int>(std::ceil(area.y1 * scale_ + oy_)) + 1);
  const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
  const Col dark = colour;
  // This has to come before the vectors are sized: a negative width cast to size_t would become an
  // enormous length.
  if (x1 <= x0 || y1 <= y0) return;
  // Where each pixel falls on the half-size mask, worked out per column and per row.
  std::vector<int> cu(static_cast<std::size_t>(x1 - x0)), cv(static_cast<std::size_t>(y1 - y0));
  std::vector<float> tu(cu.size()), tv(cv.size());
  // Splits a position into the sample before it and the fraction towards the next, so 3.25 gives
  // cell 3 and t 0.25. Positions off either end stick to the end sample, and cell stops at size -
  // 2 so that cell + 1 stays in range.
  auto place = [](float at, int size, int& cell, float& t) {
    const float f = std::floor(at);
    cell = static_cast<int>(f);
    t = at - f;
    if (cell < 0) cell = 0, t = 0;
    if (cell > size - 2) cell = std::max(size - 2, 0), t = size > 1 ? 1.f : 0.f;
  };
  // The offset is subtracted because this looks back from a shadow pixel to the point of the shape
  // that casts it. The final 0.5 accounts for samples lying at pixel centres.
  for (int i = x0; i < x1; ++i)
    place((pixel_point(i, 0).x - offset.x) * half.scale_ + half.ox_ - 0.5f, hw, cu[static_cast<std::size_t>(i - x0)], tu[static_cast<std::size_t>(i - x0)]);
  for (int j = y0; j < y1; ++j)
    place((pixel_point(0, j).y - offset.y) * half.scale_ + half.oy_ - 0.5f, hh, cv[static_cast<std::size_t>(j - y0)], tv[static_cast<std::size_t>(j - y0)]);
  // With a single column or row there is no neighbour to blend with, so the step becomes 0 and the
  // same sample is read twice.
  const std::size_t right = hw > 1 ? 1 : 0, down = hh > 1 ? static_cast<std::size_t>(hw) : 0;
  for (int j = y0; j < y1; ++j) {
    const std::size_t row = static_cast<std::size_t>(cv[static_cast<std::size_t>(j - y0)]) * static_cast<std::size_t>(hw);
    const float ty = tv[static_cast<std::size_t>(j - y0)];
    for (int i = x0; i < x1; ++i) {
      const std::size_t at = row + static_cast<std::size_t>(cu[static_cast<std::size_t>(i - x0)]);
      const float tx = tu[static_cast<std::size_t>(i - x0)];
      const float top = lerp(soft[at], soft[at + right], tx), bottom = lerp(soft[at + down], soft[at + down + right], tx);
      float cov = lerp(top, bottom, ty);
      if (cov <= 0.f) continue;
      // The clip is applied after the blur and at full size, so its edge stays sharp where it cuts
      // the soft shadow.
      if (clip) cov *= clip->cov[index(i, j)];
      if (cov > 0.f) blend(px_[index(i, j)], dark, cov);
    }
  }
}

Image Canvas::image() const {
  Image img;
  img.w = w_;
  img.h = h_;
  img.rgba.assign(px_.size(), 0);
  // Clamping before the cast keeps a channel within its eight bits; a larger value would spill
  // into its neighbour when shifted.
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::min(std::max(v, 0.f), 255.f) + 0.5f); };
  for (std::size_t at = 0; at < px_.size(); ++at) {
    const Premul& p = px_[at];
    if (p.a <= 0.f) continue;
    // Dividing by alpha undoes the premultiplication. A stored red of 0.25 at alpha 0.5 gives k =
    // 510, then 127.5, which rounds to 128. Pixels without alpha are skipped above, so there is no
    // division by zero.
    const float a = std::min(p.a, 1.f), k = a >= 1.f ? 255.f : 255.f / a;
    img.rgba[at] = byte(p.r * k) << 24 | byte(p.g * k) << 16 | byte(p.b * k) << 8 | byte(a * 255.f);
  }
  return img;
}

std::size_t Canvas::index(int i, int j) const {
  return static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(i);
}

template <typename Out>
void Canvas::cover_unclipped(const Shape& s, float edge, Box area, Out&& out) const {
  const std::vector<std::shared_ptr<const Mask>> none;
  const std::vector<std::shared_ptr<const Mask>>* saved = active_;
  active_ = &none;
  cover(s, edge, area, out);
  active_ = saved;
}

template <typename Out>
void Canvas::cover(const Shape& s, float edge, Box area, Out&& out) const {
  const std::vector<std::shared_ptr<const Mask>>& clips = active_ ? *active_ : clips_;
  area = inflate(area, 2 * pixel());
  const int i0 = std::max(0, static_cast<int>(std::floor(area.x0 * scale_ + ox_)));
  const int j0 = std::max(0, static_cast<int>(std::floor(area.y0 * scale_ + oy_)));
  const int i1 = std::min(w_, static_cast<int>(std::ceil(area.x1 * scale_ + ox_)) + 1);
  const int j1 = std::min(h_, static_cast<int>(std::ceil(area.y1 * scale_ + oy_)) + 1);
  // Blocks are aligned to the canvas so that they match the clip's blocks.
  for (int bj = j0 / kBlock * kBlock; bj < j1; bj += kBlock)
    for (int bi = i0 / kBlock * kBlock; bi < i1; bi += kBlock) {
      const Reach clip_reach =
          clips.empty() ? Reach::Inside
                        : clips.back()->reach[static_cast<std::size_t>(bj / kBlock) * static_cast<std::size_t>(blocks_across()) +
                                             static_cast<std::size_t>(bi / kBlock)];
      if (clip_reach == Reach::Outside) continue;
      // Wraps the callback so that every run from this block carries the block's clip flag, which
      // saves cover_small_block from knowing about clips.
      auto run = [&out, clip_edge = clip_reach == Reach::Edge](int j, int a, int b, const float* cov) {
        out(j, a, b, cov, clip_edge);
      };
      // Blocks start on the canvas's grid but are trimmed to the area, so one at the border can be
      // narrower than kBlock, though never empty.
      const int x0 = std::max(bi, i0), y0 = std::max(bj, j0);
      const int x1 = std::min(bi + kBlock, i1), y1 = std::min(bj + kBlock, j1);
      const Reach reach = block_reach(s, edge, x0, y0, x1, y1);
      if (reach == Reach::Outside) continue;
      if (reach == Reach::Inside) {
        for (int j = y0; j < y1; ++j) run(j, x0, x1, nullptr);
        continue;
      }
      constexpr int half = kBlock / 2;
      for (int sj = y0; sj < y1; sj += half)
        for (int si = x0; si < x1; si += half)
          cover_small_block(s, edge, si, sj, std::min(si + half, x1), std::min(sj + half, y1), run);
    }
}

template <typename Out>
void Canvas::cover_small_block(const Shape& s, float edge, int x0, int y0, int x1, int y1, Out& out) const {
  const Reach reach = block_reach(s, edge, x0, y0, x1, y1);
  if (reach == Reach::Outside) return;
  if (reach == Reach::Inside) {
    for (int j = y0; j < y1; ++j) out(j, x0, x1, nullptr);
    return;
  }
  // Quarters of two by two pixels, decided the same way before their pixels are measured.
  const float ramp = scale_ / edge;
  for (int qj = y0; qj < y1; qj += 2)
    for (int qi = x0; qi < x1; qi += 2) {
      const int ei = std::min(qi + 2, x1), ej = std::min(qj + 2, y1);
      const Reach quarter = block_reach(s, edge, qi, qj, ei, ej);
      if (quarter == Reach::Outside) continue;
      for (int j = qj; j < ej; ++j) {
        if (quarter == Reach::Inside) {
          out(j, qi, ei, nullptr);
          continue;
        }
        std::array<float, 2> cov{};
        // Coverage falls from 1 to 0 across a band `edge` pixels wide, centred on the outline. At
        // scale 2 with edge 1, a pixel centre 0.125 units outside is 0.25 pixels away and gets 0.5
        // - 0.25 = 0.25.
        for (int i = qi; i < ei; ++i) cov[static_cast<std::size_t>(i - qi)] = clamp01(0.5f - s.d(pixel_point(i, j)) * ramp);
        if (cov[0] > 0.f || cov[1] > 0.f) out(j, qi, ei, cov.data());
      }
    }
}

// Decides a whole block from the distance at its centre. This holds only if s.d() changes by no
// more than one unit per unit moved; a shape whose distance grows faster would lose or wrongly
// fill blocks. Width and height must each be 1 to kBlock, as they index the table.
Canvas::Reach Canvas::block_reach(const Shape& s, float edge, int i0, int j0, int i1, int j1) const {
  const float ci = (static_cast<float>(i0) + static_cast<float>(i1)) / 2;
  const float cj = (static_cast<float>(j0) + static_cast<float>(j1)) / 2;
  static const std::array<float, kBlock * kBlock> reaches = [] {
    std::array<float, kBlock * kBlock> r{};
    for (int a = 0; a < kBlock; ++a)
      for (int b = 0; b < kBlock; ++b)
        r[static_cast<std::size_t>(a * kBlock + b)] = 0.5f * std::sqrt(static_cast<float>(a * a + b * b)) + 0.5f;
    return r;
  }();
  // The table holds the distance from the centre to the farthest pixel centre plus half a pixel of
  // slack. For two by two pixels that is 0.707 + 0.5 = 1.207, so with edge 1 the block is outside
  // from a distance of 1.707 pixels.
  const float reach = reaches[static_cast<std::size_t>((i1 - i0 - 1) * kBlock + (j1 - j0 - 1))];
  const float d = s.d(design_point(ci, cj)) * scale_;
  if (d - reach >= edge / 2) return Reach::Outside;
  if (d + reach <= -edge / 2) return Reach::Inside;
  return Reach::Edge;
}

// Sums up a mask's coverage block by block. Blocks beyond next.box stay Outside without being
// looked at, so the box must enclose all coverage above zero.
void Canvas::find_reach(Mask& next) const {
  const int bw = blocks_across(), bh = (h_ + kBlock - 1) / kBlock;
  next.reach.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), Reach::Outside);
  const int bx0 = std::max(0, static_cast<int>(std::floor(next.box.x0 * scale_ + ox_)) / kBlock);
  const int by0 = std::max(0, static_cast<int>(std::floor(next.box.y0 * scale_ + oy_)) / kBlock);
  const int bx1 = std::min(bw, static_cast<int>(std::ceil(next.box.x1 * scale_ + ox_)) / kBlock + 1);
  const int by1 = std::min(bh, static_cast<int>(std::ceil(next.box.y1 * scale_ + oy_)) / kBlock + 1);
  for (int by = by0; by < by1; ++by)
    for (int bx = bx0; bx < bx1; ++bx) {
      bool any = false, all = true;
      for (int j = by * kBlock; j < std::min(h_, (by + 1) * kBlock); ++j)
        for (int i = bx * kBlock; i < std::min(w_, (bx + 1) * kBlock); ++i) {
          const float m = next.cov[index(i, j)];
          any = any || m > 0.f;
          // Inside demands full coverage in every pixel, because drawing then leaves the clip out
          // of its sums for that block.
          all = all && m >= 1.f;
        }
      next.reach[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] =
          all ? Reach::Inside : any ? Reach::Edge : Reach::Outside;
    }
}

void Canvas::box_blur(std::vector<float>& m, int w, int h, int r) {
  if (r <= 0) return;
  std::vector<float> t(m.size());
  blur_rows(m.data(), t.data(), w, h, r);  // m along rows into t, transposed
  blur_rows(t.data(), m.data(), h, w, r);  // and back
}

// Keeps a running sum of the 2r + 1 values round each pixel, so the cost doesn't grow with the
// radius. Values beyond the ends count as zero while the divisor stays the same, so edges fade: 1,
// 1, 1 with r = 1 becomes 0.67, 1, 0.67.
void Canvas::blur_rows(const float* src, float* dst, int w, int h, int r) {
  const float norm = 1.f / static_cast<float>(2 * r + 1);
  for (int j = 0; j < h; ++j) {
    const float* row = src + static_cast<std::ptrdiff_t>(j) * w;
    float sum = 0;
    for (int k = 0; k <= std::min(r, w - 1); ++k) sum += row[k];
    for (int k = 0; k < w; ++k) {
      // Writing the result transposed lets the second call blur the columns as rows and turn the
      // picture upright again.
      dst[static_cast<std::ptrdiff_t>(k) * h + j] = sum * norm;
      if (k + r + 1 < w) sum += row[k + r + 1];
      if (k - r >= 0) sum -= row[k - r];
    }
  }
}

// Blends one straight-alpha colour over a run of premultiplied pixels. Null cov or clip means 1
// throughout; with both null and an opaque colour nothing beneath can show, so the run is simply
// overwritten.
void Canvas::blend_span(Premul* d, const float* cov, const float* clip, int n, Col c) {
  const float r = c.r, g = c.g, b = c.b;
  if (!cov && !clip && c.a >= 1.f) {
    for (int k = 0; k < n; ++k) d[k] = {r, g, b, 1.f};
    return;
  }
  for (int k = 0; k < n; ++k) {
    float a = c.a;
    if (cov) a *= cov[k];
    if (clip) a *= clip[k];
    if (a <= 0.f) continue;
    a = std::min(a, 1.f);
    const float keep = 1 - a;
    d[k].r = r * a + d[k].r * keep;
    d[k].g = g * a + d[k].g * keep;
    d[k].b = b * a + d[k].b * keep;
    d[k].a = a + d[k].a * keep;
  }
}

void Canvas::blend(Premul& dst, Col c, float cov) {
  const float a = clamp01(c.a * cov);
  dst.r = c.r * a + dst.r * (1 - a);
  dst.g = c.g * a + dst.g * (1 - a);
  dst.b = c.b * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

}  // namespace souk::art
