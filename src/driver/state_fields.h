// Match-state values by name, for the driver's `set`, `expect state` and `dump`: the fields of
// the match state (`PlayerMoney[2]`, `is_arab_mode`) and the per-match values of the game-screen
// controller (`Language_Code`, `Lost_players_nu`, `country_in_sellPanel`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "driver/script.h"

namespace souk {

struct GameManager;
class Scene;

// The seat's one stored flag: a person held in prison, a computer seat out (GameManager).
struct PrisonFlag {
  GameManager* game;
  int seat;
};

// One resolved value: where it lives, in its own type.
struct StateField {
  std::string name;  // as the script wrote it, e.g. "CountryOwner[7]"
  std::variant<bool*, std::int32_t*, std::string*, PrisonFlag> target;
};

struct FieldLookup {
  std::optional<StateField> field;
  std::string error;  // why the name does not resolve; empty when it does
};

// Resolves `name` ("Oil", "PlayerMoney[3]", "Lost_players_nu"). `scene` is the game-screen
// controller, or null when the game screen is not loaded; its values then do not resolve.
FieldLookup find_state_field(std::string_view name, GameManager& game, Scene* scene);

ScriptValue read_state_field(const StateField& field);
// Why `value` cannot be held by the field (not of its type: a boolean, a 32-bit integer or a
// text), as "expected an integer, found true"; nothing when it can.
std::optional<std::string> state_value_error(const StateField& field, const ScriptValue& value);
// Writes `value` when it can be held; otherwise changes nothing and returns why.
std::optional<std::string> write_state_field(const StateField& field, const ScriptValue& value);

// "a boolean", "an integer" or "a text".
const char* state_field_type(const StateField& field);

// Every match-state field, and every per-match value of the controller, as JSON objects.
nlohmann::ordered_json match_state_json(const GameManager& game);
nlohmann::ordered_json scene_values_json(const Scene& scene);

}  // namespace souk
