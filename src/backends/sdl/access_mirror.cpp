/*
 * Turns the element tree into named controls and into news for a screen reader. Both paths gather
 * words through collect_text and differ in where they tell it to stop. mirror_controls builds its
 * view afresh on each call, asking own_name when a control yields no words.
 * AccessTeller::take_news instead compares the log and the open panels with what it kept from its
 * previous call, so its result depends on the calls before it.
 */
#include "backends/sdl/access_mirror.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "backends/sdl/focus.h"
#include "screen/texts.h"

namespace souk::sdl {

namespace {

constexpr std::string_view kTick = "\u2713";

// Whether `text` holds a letter or a digit (Latin or Arabic), not only symbols.
bool has_words(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if ((lead >= '0' && lead <= '9') || ((lead | 0x20) >= 'a' && (lead | 0x20) <= 'z')) return true;
      ++i;
      continue;
    }
    // The lead byte gives the length of the UTF-8 sequence and the top bits of the character. The
    // tick is E2 9C 93: length 3, 2 from the lead, then 0x9C, then 0x2713, which lies in none of
    // the ranges below and so counts as a symbol.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    // The bound on i + k keeps a sequence cut off at the end of the text from being read past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((c >= 0xC0 && c < 0x250) || (c >= 0x600 && c < 0x700) || (c >= 0xFB50 && c < 0xFF00))
      return true;
    i += length;
  }
  return false;
}

void add_words(std::string& to, const std::string& text) {
  if (text.empty()) return;
  if (!to.empty()) to += ' ';
  to += text;
}

// The labels' text under `e` that is shown, in the layout's order; `stop` says which
// descendants are left out with everything under them.
template <class Stop>
void collect_text(const Element& e, std::string& out, bool& ticked, Stop stop) {
  // A hidden element hides its whole subtree, even children that are themselves marked shown.
  if (!e.shown()) return;
  const std::string& text = e.displayed_text();
  // `ticked` is only ever set, so the caller must start it at false.
  if (has_words(text))
    add_words(out, text);
  else if (text.find(kTick) != std::string::npos)
    ticked = true;
  // `stop` is asked about children only, so the starting element is read even when it is itself a
  // control or a dialog.
  for (const Element* child : e.children())
    if (!stop(*child)) collect_text(*child, out, ticked, stop);
}

// The names of the controls that show no words of their own.
std::string own_name(const std::string& element, bool arabic,
                     const std::vector<std::string>& square_names) {
  if (element == "btn_mute") return std::string(text(TextId::NameSound, arabic));
  if (element == "btn_stats") return std::string(text(TextId::NameStatistics, arabic));
  if (element == "btn_history") return std::string(text(TextId::NameMatchHistory, arabic));
  if (element == "figure_hit_houses") return std::string(text(TextId::NameHouses, arabic));
  if (element == "figure_hit_drops") return std::string(text(TextId::NameDrops, arabic));
  if (element == "btn_how_to_play") return std::string(text(TextId::NameHowToPlay, arabic));
  if (element == "btn_settings") return std::string(text(TextId::NameSettings, arabic));
  if (element == "btn_volume_down") return std::string(text(TextId::NameVolumeDown, arabic));
  if (element == "btn_volume_up") return std::string(text(TextId::NameVolumeUp, arabic));
  if (element == "glide_skip") return std::string(text(TextId::NameSkipGlide, arabic));
  constexpr std::string_view tile = "tile_hit[";
  if (element.starts_with(tile) && element.ends_with("]")) {
    // For "tile_hit[12]" this takes 12 - 9 - 1 = 2 characters from position 9, giving "12".
    const std::string number = element.substr(tile.size(), element.size() - tile.size() - 1);
    int square = -1;
    // At most three digits, so std::stoi can neither throw nor overflow; anything else leaves -1
    // and falls through to the element's name.
    if (!number.empty() && number.size() <= 3 && std::all_of(number.begin(), number.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      square = std::stoi(number);
    if (square >= 0) {
      if (static_cast<std::size_t>(square) < square_names.size())
        return text(TextId::NameSquareCalled, arabic,
                    {number, square_names[static_cast<std::size_t>(square)]});
      return text(TextId::NameSquare, arabic, {number});
    }
  }
  return element;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // `end` is capped at the text's size, so the last line needs no newline, and the step past it
  // ends the loop. Empty lines are dropped: "a\n\nb" gives "a" and "b".
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end > from) lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

}  // namespace

MirrorView mirror_controls(const ElementTree& tree, const std::vector<std::string>& square_names) {
  MirrorView view;
  view.right_to_left = tree.right_to_left();
  for (const Element* e : focus_order(tree)) {
    MirroredControl c;
    c.element = e->name();
    c.preferred = e->default_control();
    // A control inside a control is a control of its own.
    collect_text(*e, c.name, c.selected, [](const Element& d) { return d.is_control(); });
    // A control showing only a tick also comes here: it gets a name and stays selected.
    if (c.name.empty()) c.name = own_name(c.element, view.right_to_left, square_names);
    view.controls.push_back(std::move(c));
  }
  return view;
}

std::string advert_close_name(bool right_to_left) {
  return right_to_left ? "أغلق الإعلان" : "Close the advert";
}

std::vector<std::string> lines_added(const std::vector<std::string>& before,
                                     const std::vector<std::string>& after) {
  // Longest run first, so repeated lines are not told twice. From {A, B, C} to {B, C, D}, run 3
  // fails, run 2 matches B, C, and only D is returned.
  for (std::size_t run = std::min(before.size(), after.size()); run > 0; --run)
    if (std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(run),
                   before.end() - static_cast<std::ptrdiff_t>(run)))
      return {after.begin() + static_cast<std::ptrdiff_t>(run), after.end()};
  return after;
}

std::vector<std::string> AccessTeller::take_news(const ElementTree& tree) {
  // Trees are told apart by address alone.
  if (&tree != tree_) {
    tree_ = &tree;
    log_lines_.clear();
    panels_.clear();
  }
  std::vector<std::string> news;
  if (const Element* log = tree.find(kLogElement)) {
    std::vector<std::string> lines = split_lines(log->displayed_text());
    if (lines != log_lines_) {
      // lines_added returns copies, so moving from them leaves `lines` whole to be stored below.
      for (std::string& line : lines_added(log_lines_, lines)) news.push_back(std::move(line));
      log_lines_ = std::move(lines);
    }
  }
  // A dialog that came up, or whose text changed while up (a refused save told on it).
  std::map<std::string, std::string> panels;
  for (const auto& owned : tree.elements()) {
    const Element& e = *owned;
    if (!(e.modal() || e.name() == kNoticeElement) || !e.shown_in_hierarchy()) continue;
    std::string text;
    bool ticked = false;
    collect_text(e, text, ticked, [](const Element& d) { return d.is_control() || d.modal(); });
    // A panel without words is not recorded, so its text counts as new once it has some.
    if (text.empty()) continue;
    const auto was = panels_.find(e.name());
    if (was == panels_.end() || was->second != text) news.push_back(text);
    panels.emplace(e.name(), std::move(text));
  }
  // Replacing the whole map forgets panels that have closed, so one that reopens with the same
  // text is told again.
  panels_ = std::move(panels);
  return news;
}

}  // namespace souk::sdl
