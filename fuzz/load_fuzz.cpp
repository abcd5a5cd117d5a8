// The saved-match load over arbitrary store contents: the input is decoded into store keys and
// values, the flag "is_saved" is set to 1, and a fresh game opens its game screen, continues the
// "saved" match and plays on for a few seconds: the human rolls, passes, the seats play.
//
// Input, as records until it runs out:
//   key selector (1 byte): a saved-match key from kKeys (selector modulo their count + 1); the
//                          one value past them names the key in the input (length byte, bytes)
//   kind (1 byte):         even: an integer, 4 bytes little-endian; odd: a text, length byte, bytes
// A later record for the same key replaces the earlier one. Bytes missing at the end read as 0.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_app.h"

namespace {

using souk::fuzz::FuzzApp;

std::array<std::string, 94> make_keys() {
  std::array<std::string, 94> keys;
  std::size_t n = 0;
  for (const char* k : {"number_of_players", "Oil", "Lost_players_nu"}) keys[n++] = k;
  for (const char* prefix : {"money", "assets", "score", "player_pos", "PlayerRotation", "player_in_prison"})
    for (int s = 0; s < 6; ++s) keys[n++] = prefix + std::to_string(s);
  for (const char* prefix : {"country_sold", "CountryOwner"})
    for (int q = 0; q < 26; ++q) keys[n++] = prefix + std::to_string(q);
  for (const char* k : {"HighScore", "is_arab_mode", "Language_Code"}) keys[n++] = k;
  return keys;
}

const std::array<std::string, 94> kKeys = make_keys();

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  std::string text() {
    std::string out;
    for (std::size_t n = byte(); n > 0 && !done(); --n) out += static_cast<char>(byte());
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void fill_store(souk::SettingsStore& store, const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  while (!in.done()) {
    const std::size_t selector = in.byte() % (kKeys.size() + 1);
    const std::string key = selector < kKeys.size() ? kKeys[selector] : in.text();
    if (in.byte() % 2 == 0)
      store.set_int(key, in.int32());
    else
      store.set_text(key, in.text());
  }
  store.set_int("is_saved", 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzApp game;
  fill_store(game.store, data, size);
  game.open_game_screen();
  game.run_seconds(2.5);  // the loading panel goes after 0.1 s + 2 s
  if (game.press_if_possible("btn_play")) game.run_seconds(1.0);
  // Whatever the roll opened hands the turn on; the seats then play their rotation.
  for (const char* next : {"cou_btnbuy", "cou_btnpassturn", "btn_closeluck", "btn_prisonleave",
                           "btn_pay_force", "btn_play"})
    if (game.press_if_possible(next)) game.run_seconds(0.5);
  game.run_seconds(2.0);
  return 0;
}
