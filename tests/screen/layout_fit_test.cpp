// How the shipped layouts fit together in every shape: the rows that read from the right in the
// Arabic interface (one table of them, assets/layout/rows.json, held against every layout), each
// element inside its parent, and the passing things (toasts, captions, the history control) lying
// over nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "screen/layout.h"

namespace souk {
namespace {

using nlohmann::json;

const std::string kLayoutDir = std::string(SOUK_ASSET_DIR) + "/layout";

struct ShapeFile {
  std::string shape, screen, file, structure;
};

std::vector<ShapeFile> shipped_files() {
  std::vector<ShapeFile> out;
  const LayoutShapes shapes = LayoutShapes::load(kLayoutDir);
  const LayoutShape& reference = shapes.default_shape();
  for (const LayoutShape& s : shapes.all())
    for (const auto& [screen, file] : s.files) out.push_back({s.name, screen, file, reference.files.at(screen)});
  return out;
}

json read_json(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return json::parse(in);
}

// --- the rows ---

// The table: for each structure file, its rows (the members in reading order) and the parents
// whose children keep their places whichever way the interface reads.
struct RowTable {
  std::map<std::string, std::vector<std::string>> rows;
  std::set<std::string> kept_parents;
};

RowTable row_table(const std::string& structure) {
  const json doc = read_json(kLayoutDir + "/rows.json");
  RowTable t;
  const json& entry = doc.at(structure);
  for (const auto& [row, members] : entry.at("rows").items()) t.rows[row] = members.get<std::vector<std::string>>();
  for (const auto& [parent, why] : entry.at("kept").items()) t.kept_parents.insert(parent);
  return t;
}

bool holds_content(const Element& e) {
  if (e.has_label() || e.has_picture() || e.is_control()) return true;
  return std::any_of(e.children().begin(), e.children().end(), [](const Element* c) { return holds_content(*c); });
}

// Two siblings that a reader takes one after the other along a line: they share most of their
// height and hardly any of their width.
bool side_by_side(const Rect& a, const Rect& b) {
  const float shared_h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  const float shared_w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  return shared_h >= 0.5f * std::min(a.h, b.h) && shared_w <= 0.25f * std::min(a.w, b.w);
}

std::string row_of(const RowTable& t, const std::string& name) {
  for (const auto& [row, members] : t.rows)
    if (std::find(members.begin(), members.end(), name) != members.end()) return row;
  return "";
}

// The table's rows are the structure's: every element it names carries that row's name, and
// nothing else does.
TEST(MirroredRows, TheTableIsWhatTheLayoutsMark) {
  for (const ShapeFile& f : shipped_files()) {
    if (f.file != f.structure) continue;
    const RowTable table = row_table(f.structure);
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
    for (const auto& e : layout.tree->elements())
      EXPECT_EQ(e->style.mirror, row_of(table, e->name())) << f.file << ": " << e->name();
    for (const auto& [row, members] : table.rows) {
      EXPECT_GE(members.size(), 1u) << row;
      for (const std::string& m : members) EXPECT_NE(layout.tree->find(m), nullptr) << f.file << ": " << row << ": " << m;
    }
  }
}

// Every pair of controls or figures side by side under one parent, in every shape, is in the
// table (or lies where the table keeps everything in place), and in the Arabic interface the two
// change their order: what read first from the left reads first from the right.
TEST(MirroredRows, EveryPairSideBySideIsInTheTableAndReadsFromTheRight) {
  for (const ShapeFile& f : shipped_files()) {
    const RowTable table = row_table(f.structure);
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
    ElementTree& tree = *layout.tree;
    const Vec2 canvas = tree.canvas_size();
    struct Pair {
      const Element *a, *b;
      bool a_first;
    };
    std::vector<Pair> pairs;
    for (const auto& owned : tree.elements()) {
      const Element& parent = *owned;
      if (table.kept_parents.count(parent.name())) continue;
      std::vector<const Element*> content;
      for (const Element* c : parent.children())
        if (c->rect.w > 0 && c->rect.h > 0 && !(c->rect.w >= canvas.x && c->rect.h >= canvas.y) && holds_content(*c))
          content.push_back(c);
      for (std::size_t i = 0; i < content.size(); ++i)
        for (std::size_t j = i + 1; j < content.size(); ++j) {
          const Element &a = *content[i], &b = *content[j];
          if (!side_by_side(a.rect, b.rect)) continue;
          EXPECT_TRUE(!row_of(table, a.name()).empty() && !row_of(table, b.name()).empty())
              << f.file << " (" << f.shape << "): " << a.name() << " and " << b.name()
              << " stand side by side, not both in a row of rows.json";
          pairs.push_back({&a, &b, a.rect.x < b.rect.x});
        }
    }
    tree.set_right_to_left(true);
    for (const Pair& p : pairs)
      EXPECT_EQ(p.a->rect.x < p.b->rect.x, !p.a_first)
          << f.file << " (" << f.shape << "): " << p.a->name() << " and " << p.b->name() << " keep their order from the right";
  }
}

// A row keeps its line and its parent in the Arabic interface, and a lone element stands where
// it stood, seen in a mirror of its parent.
TEST(MirroredRows, EveryRowStaysInItsParentInEveryShape) {
  for (const ShapeFile& f : shipped_files()) {
    const RowTable table = row_table(f.structure);
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
    ElementTree& tree = *layout.tree;
    for (const auto& [row, members] : table.rows) {
      std::vector<Rect> ltr, rtl, parent_ltr;
      tree.set_right_to_left(false);
      for (const std::string& m : members) ltr.push_back(tree.find(m)->rect);
      for (const std::string& m : members) parent_ltr.push_back(tree.find(m)->parent()->rect);
      tree.set_right_to_left(true);
      for (const std::string& m : members) rtl.push_back(tree.find(m)->rect);
      const std::string where = f.file + " (" + f.shape + "): " + row;
      for (std::size_t i = 0; i < members.size(); ++i) {
        const Element& e = *tree.find(members[i]);
        const Rect& p = e.parent()->rect;
        EXPECT_TRUE(rtl[i].x >= p.x - 0.01f && rtl[i].x + rtl[i].w <= p.x + p.w + 0.01f) << where << ": " << members[i];
        EXPECT_FLOAT_EQ(rtl[i].y, ltr[i].y) << where << ": " << members[i];
        const bool alone = std::count_if(members.begin(), members.end(), [&](const std::string& m) {
                             return tree.find(m)->parent() == e.parent();
                           }) == 1;
        if (alone) {
          const Rect& was = parent_ltr[i];
          EXPECT_NEAR(rtl[i].x - p.x, was.x + was.w - (ltr[i].x + ltr[i].w), 0.01f) << where << ": " << members[i];
        }
      }
      tree.set_right_to_left(false);
    }
  }
}

// A mark drawn over a figure from elsewhere in the tree (a highlight, a pop-up, a hit area) stays
// over the same part of it when the figure's row turns: its place against the figure is mirrored.
TEST(MirroredRows, MarksFollowTheFiguresTheyLieOver) {
  for (const ShapeFile& f : shipped_files()) {
    const json doc = read_json(kLayoutDir + "/rows.json");
    const json& marks = doc.at(f.structure).value("marks", json::object());
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
    ElementTree& tree = *layout.tree;
    for (const auto& [mark, target] : marks.items()) {
      const Element* m = tree.find(mark);
      const Element* t = tree.find(target.get<std::string>());
      ASSERT_TRUE(m && t) << f.file << ": " << mark;
      tree.set_right_to_left(false);
      const float left_gap = m->rect.x - t->rect.x, right_gap = (t->rect.x + t->rect.w) - (m->rect.x + m->rect.w);
      tree.set_right_to_left(true);
      EXPECT_NEAR(m->rect.x - t->rect.x, right_gap, 2.0f) << f.file << " (" << f.shape << "): " << mark << " over " << target;
      EXPECT_NEAR((t->rect.x + t->rect.w) - (m->rect.x + m->rect.w), left_gap, 2.0f)
          << f.file << " (" << f.shape << "): " << mark << " over " << target;
      tree.set_right_to_left(false);
    }
  }
}

// --- everything inside what holds it ---

// Parents whose children may stand outside them, and why.
const std::map<std::string, std::string> kHoldsBeyondItself = {
    {"board", "the player's bar and the seats' strip stand beside the board in the landscape shapes"},
};

// A card's contents lie on the card in every shape: text or a control hanging past its card's
// edge is drawn over whatever lies beyond it (and its clicks land beside the card).
TEST(InsideItsParent, EveryElementLiesWithinItsParentInEveryShape) {
  for (const ShapeFile& f : shipped_files()) {
    const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
    for (const auto& e : layout.tree->elements()) {
      const Element* parent = e->parent();
      if (!parent || kHoldsBeyondItself.count(parent->name()) || e->rect.w <= 0 || e->rect.h <= 0) continue;
      const Rect &r = e->rect, &p = parent->rect;
      EXPECT_TRUE(r.x >= p.x - 0.01f && r.y >= p.y - 0.01f && r.x + r.w <= p.x + p.w + 0.01f &&
                  r.y + r.h <= p.y + p.h + 0.01f)
          << f.file << " (" << f.shape << "): " << e->name() << " stands outside " << parent->name();
    }
  }
}

// --- nothing on top of anything ---

// What comes and goes over the screen while play goes on: the toasts, the log, the cues, the
// turn's caption and the history control. None of them may lie over a dialog, a panel, a caption
// or a control drawn before it (beneath it), in any shape, whichever way the interface reads.
const char* const kPassing[] = {"taostpanel", "logdiamondPanel", "toast_log", "start_cue", "waitpanel", "btn_history"};

// Pairs that are never up at once, so that one may stand where the other does.
struct Apart {
  const char *a, *b, *why;
};
const Apart kNeverTogether[] = {
    {"waitpanel", "PlayPanel", "the computer seats' turn or the person's"},
    {"waitpanel", "img_mask_rand", "the computer seats' die or the person's"},
    {"waitpanel", "toast_log", "the log comes up when the turn is back, where the waiting panel stood"},
    {"waitpanel", "start_cue", "the start cue is the person's; the waiting panel stands for the computer seats"},
    {"waitpanel", "hint_tile", "the first match's hint goes as the seats begin to play"},
    {"toast_log", "hint_tile", "the log tells a rotation, and the hint went as the first one began"},
};

bool never_together(const Element& a, const Element& b) {
  for (const Apart& p : kNeverTogether) {
    const auto is = [](const Element& e, const char* name) {
      for (const Element* x = &e; x; x = x->parent())
        if (x->name() == name) return true;
      return false;
    };
    if ((is(a, p.a) && is(b, p.b)) || (is(a, p.b) && is(b, p.a))) return true;
  }
  return false;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What a passing thing must leave uncovered: a dialog's card or anything on it, a panel, a
// caption, a control; not the backdrop, the board and its ring (the tiles lie under the passing
// notices as under the tokens), nor a cover of the whole canvas.
bool within(const Element& e, const ElementTree& tree, const char* name) {
  const Element* x = tree.find(name);
  return x && (&e == x || e.is_descendant_of(*x));
}

bool must_stay_uncovered(const Element& e, const ElementTree& tree) {
  const Vec2 canvas = tree.canvas_size();
  if (e.rect.w <= 0 || e.rect.h <= 0 || (e.rect.w >= canvas.x && e.rect.h >= canvas.y)) return false;
  // The player's bar and the seats' strip lie on the board, and are panels all the same.
  if (within(e, tree, "mybar") || within(e, tree, "seatstrip")) return true;
  // The board's tap that finishes the glides lies over the ring as the tiles do.
  for (const char* ground : {"board", "board_cues", "tokens", "banner_slot", "glide_skip"})
    if (within(e, tree, ground)) return false;
  // What shows nothing of its own (a frame for its children) is judged by its children.
  return e.has_label() || e.is_control() || e.has_picture() || e.style.fill.has_value();
}

TEST(NothingOnTop, PassingThingsCoverNoDialogPanelCaptionOrControl) {
  for (const ShapeFile& f : shipped_files()) {
    if (f.screen != "game") continue;
    for (bool right_to_left : {false, true}) {
      const Layout layout = LayoutLoader::load_file(kLayoutDir + "/" + f.file);
      ElementTree& tree = *layout.tree;
      tree.set_right_to_left(right_to_left);
      for (const char* name : kPassing) {
        const Element* top = tree.find(name);
        ASSERT_NE(top, nullptr) << f.file << ": " << name;
        for (const auto& owned : tree.elements()) {
          const Element& under = *owned;
          if (under.draw_order >= top->draw_order || top->is_descendant_of(under)) continue;
          if (!must_stay_uncovered(under, tree) || never_together(*top, under)) continue;
          EXPECT_FALSE(overlap(top->rect, under.rect))
              << f.file << " (" << f.shape << (right_to_left ? ", right to left" : "") << "): " << name << " covers "
              << under.name();
        }
      }
    }
  }
}

}  // namespace
}  // namespace souk
