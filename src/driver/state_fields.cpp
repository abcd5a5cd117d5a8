/*
 * Resolves a script's field name to a typed pointer into live match or screen state, then reads,
 * checks, writes or dumps through it. One constant table drives everything: a lookup picks a row,
 * its function yields the value or the first list entry, and an index is added to that. The
 * resulting StateField owns no state, so it is usable only while the GameManager or Scene it came
 * from lives. Values cross to the script as ScriptValue, whose integers are 64-bit while the
 * stored ones are 32-bit, which is why writes pass a range check first. The JSON dumps walk the
 * same table, so a new row shows up in lookups and dumps alike.
 */
#include "driver/state_fields.h"

#include <charconv>
#include <limits>
#include <type_traits>

#include "match/game_manager.h"
#include "screen/scene.h"

namespace souk {

namespace {

using Target = decltype(StateField::target);

struct FieldInfo {
  std::string_view name;
  int size;             // 0 for a single value, else the number of list entries
  bool on_scene;        // a value of the game-screen controller rather than of the match state
  Target (*first)(GameManager&, Scene*);  // the value, or the list's first entry
};

// The controller's values are reached only when on_scene is set, and then the scene is not null.
constexpr FieldInfo kFields[] = {
    {"is_arab_mode", 0, false, [](GameManager& g, Scene*) -> Target { return &g.is_arab_mode; }},
    {"Oil", 0, false, [](GameManager& g, Scene*) -> Target { return &g.Oil; }},
    {"number_of_players_1_6", 0, false,
     [](GameManager& g, Scene*) -> Target { return &g.number_of_players_1_6; }},
    {"player_in_prison", kSeats, false, [](GameManager& g, Scene*) -> Target { return PrisonFlag{&g, 0}; }},
    {"player_pos", kSeats, false, [](GameManager& g, Scene*) -> Target { return g.player_pos.data(); }},
    {"PlayerScore", kSeats, false, [](GameManager& g, Scene*) -> Target { return g.PlayerScore.data(); }},
    {"PlayerMoney", kSeats, false, [](GameManager& g, Scene*) -> Target { return g.PlayerMoney.data(); }},
    {"PlayerAssets", kSeats, false, [](GameManager& g, Scene*) -> Target { return g.PlayerAssets.data(); }},
    {"PlayerRotation", kSeats, false, [](GameManager& g, Scene*) -> Target { return g.PlayerRotation.data(); }},
    {"is_country_sold", kSquares, false, [](GameManager& g, Scene*) -> Target { return g.is_country_sold.data(); }},
    {"CountryOwner", kSquares, false, [](GameManager& g, Scene*) -> Target { return g.CountryOwner.data(); }},
    {"Language_Code", 0, true, [](GameManager&, Scene* s) -> Target { return &s->Language_Code; }},
    {"Lost_players_nu", 0, true, [](GameManager&, Scene* s) -> Target { return &s->Lost_players_nu; }},
    {"country_in_sellPanel", 0, true,
     [](GameManager&, Scene* s) -> Target { return &s->country_in_sellPanel; }},
};

// A linear search with an exact, case-sensitive match: "Oil" is found, "oil" gives null. The
// caller strips any "[index]" first.
const FieldInfo* find_field(std::string_view name) {
  for (const FieldInfo& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

// Steps from a list's first entry to entry `index`. For PlayerMoney[2] the pointer to seat 0 moves
// on by 2; for player_in_prison[2] the seat number goes from 0 to 2, as that flag is reached
// through the game's methods and has no address here. There is no bounds check, so callers must
// keep `index` below the row's size.
Target entry(Target first, int index) {
  if (const auto* flag = std::get_if<PrisonFlag>(&first)) return PrisonFlag{flag->game, flag->seat + index};
  return std::visit(
      [index](auto p) -> Target {
        // The visitor is instantiated for PrisonFlag as well, which has no `+`, so the pointer
        // arithmetic must be compiled for the pointer types alone.
        if constexpr (std::is_pointer_v<decltype(p)>) return p + index;
        else return p;
      },
      first);
}

// Takes a copy of the current value. The 32-bit integers are widened to 64 bits because that is
// the integer ScriptValue holds; the last line relies on the three other alternatives having been
// ruled out.
ScriptValue read(Target target) {
  if (const auto* flag = std::get_if<PrisonFlag>(&target)) return flag->game->prison_flag(flag->seat);
  if (auto* b = std::get_if<bool*>(&target)) return **b;
  if (auto* i = std::get_if<std::int32_t*>(&target)) return std::int64_t{**i};
  return *std::get<std::string*>(target);
}

nlohmann::ordered_json to_json(const ScriptValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  return std::get<std::string>(v);
}

// The whole field as JSON: its value, or the array of its entries.
nlohmann::ordered_json field_json(const FieldInfo& f, GameManager& game, Scene* scene) {
  const Target first = f.first(game, scene);
  if (f.size == 0) return to_json(read(first));
  auto list = nlohmann::ordered_json::array();
  for (int i = 0; i < f.size; ++i) list.push_back(to_json(read(entry(first, i))));
  return list;
}

}  // namespace

// Splits the name into base and optional index, then tests from the general to the particular, so
// the first problem met is the one reported. Either `field` or `error` is set on return, not both.
FieldLookup find_state_field(std::string_view name, GameManager& game, Scene* scene) {
  FieldLookup result;
  std::string_view base = name;
  std::optional<std::int64_t> index;
  if (const auto open = name.find('['); open != std::string_view::npos) {
    base = name.substr(0, open);
    // The minus 2 leaves out both brackets: "PlayerMoney[3]" has 14 characters with '[' at 11, so
    // one character, "3", remains. For a name ending in '[' the length wraps round to a huge
    // number, but substr clamps it and the result is empty, which the next test refuses.
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    std::int64_t i = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // from_chars must consume all the digits, so "[2x]" and "[ 2]" are refused, as is a number too
    // big for 64 bits. It does accept a minus sign: "[-1]" passes here and is turned down by the
    // range test below.
    if (name.back() != ']' || digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      result.error = "malformed field name (a list entry is written as NAME[INDEX])";
      return result;
    }
    index = i;
  }
  const FieldInfo* field = find_field(base);
  const std::string base_name(base);
  if (!field) {
    result.error = "unknown field \"" + base_name + "\"";
  } else if (field->size == 0 && index) {
    result.error = base_name + " is a single value, not a list";
  } else if (field->size > 0 && !index) {
    result.error = base_name + " is a list of " + std::to_string(field->size) + " entries: name one, as in " +
                   base_name + "[0]";
  } else if (index && (*index < 0 || *index >= field->size)) {
    result.error = "index " + std::to_string(*index) + " is out of range 0.." +
                   std::to_string(field->size - 1);
  } else if (field->on_scene && !scene) {
    // This must come before the row's function is called, since the controller rows dereference
    // the scene without a null check.
    result.error = base_name + " is a value of the game screen, which is not loaded";
  } else {
    const Target t = field->first(game, scene);
    // The cast loses nothing, because the index is known to be at least 0 and below the row's int
    // size. The full name is kept, index included.
    result.field = StateField{std::string(name), index ? entry(t, static_cast<int>(*index)) : t};
  }
  return result;
}

ScriptValue read_state_field(const StateField& field) { return read(field.target); }

const char* state_field_type(const StateField& field) {
  if (std::holds_alternative<bool*>(field.target) || std::holds_alternative<PrisonFlag>(field.target))
    return "a boolean";
  if (std::holds_alternative<std::int32_t*>(field.target)) return "an integer";
  return "a text";
}

// The types must match exactly, with no conversion: a boolean field refuses 1 and an integer field
// refuses true.
std::optional<std::string> state_value_error(const StateField& field, const ScriptValue& value) {
  const bool fits = std::visit(
      [&value](auto target) {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, PrisonFlag>)
          return std::holds_alternative<bool>(value);
        else if constexpr (std::is_same_v<T, std::string>) return std::holds_alternative<std::string>(value);
        else return std::holds_alternative<std::int64_t>(value);
      },
      field.target);
  if (!fits) return std::string("expected ") + state_field_type(field) + ", found " + format_value(value);
  // A 64-bit value that got this far is meant for a 32-bit field, so 2147483648, one past the
  // maximum, is refused here instead of being cut down by the cast in write_state_field.
  if (const auto* i = std::get_if<std::int64_t>(&value);
      i && (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()))
    return "expected a 32-bit integer, found " + format_value(value);
  return std::nullopt;
}

// The check runs before anything is touched; it also guarantees that the std::get calls below find
// the alternative they ask for and do not throw.
std::optional<std::string> write_state_field(const StateField& field, const ScriptValue& value) {
  if (auto error = state_value_error(field, value)) return error;
  std::visit(
      [&value](auto target) {
        using T = std::remove_pointer_t<decltype(target)>;
        // The prison flag has no pointer to assign through, so it goes through the game's setter.
        // The final branch covers bool and text, whose stored type is the same as the script's.
        if constexpr (std::is_same_v<T, PrisonFlag>)
          target.game->set_prison_flag(target.seat, std::get<bool>(value));
        else if constexpr (std::is_same_v<T, std::int32_t>)
          *target = static_cast<std::int32_t>(std::get<std::int64_t>(value));
        else
          *target = std::get<T>(value);
      },
      field.target);
  return std::nullopt;
}

// The tables hand out writable pointers; these two only read through them.
nlohmann::ordered_json match_state_json(const GameManager& game) {
  auto out = nlohmann::ordered_json::object();
  // Skipping the controller rows is what makes the null scene acceptable, since their functions
  // would dereference it.
  for (const FieldInfo& f : kFields)
    if (!f.on_scene) out[std::string(f.name)] = field_json(f, const_cast<GameManager&>(game), nullptr);
  return out;
}

nlohmann::ordered_json scene_values_json(const Scene& scene) {
  auto out = nlohmann::ordered_json::object();
  Scene& s = const_cast<Scene&>(scene);
  for (const FieldInfo& f : kFields)
    if (f.on_scene) out[std::string(f.name)] = field_json(f, s.game(), &s);
  return out;
}

}  // namespace souk
