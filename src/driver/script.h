// The headless driver's script language: one command a line, parsed without an application so
// that a script's syntax can be checked (and tested) on its own.
//
//   line     := command args* comment? | comment? | blank
//   comment  := '#' anything              (outside a quoted text)
//   arg      := word | "text"             (text escapes: \n \" \\; UTF-8)
//   value    := decimal integer | true | false | "text"
//
// Whether a name, field or key exists is decided when the command runs; the parser checks only
// the shape of each line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"

namespace souk {

// An integer, a boolean or a text, as written in the script.
using ScriptValue = std::variant<std::int64_t, bool, std::string>;

enum class CommandKind {
  Frame,       // frame SECONDS
  Wait,        // wait SECONDS
  Frames,      // frames N
  Seed,        // seed N
  Rand,        // rand V...
  Store,       // store KEY INT
  StoreText,   // store_text KEY "TEXT"
  Set,         // set FIELD VALUE
  Press,       // press NAME
  Back,        // back
  Decide,      // decide "SEAT KIND CHOICE SQUARE": the seat on turn's decision, as the trace tells it
  Shape,       // shape NAME: the layouts' shape from now on, as a window of that shape would
  Type,        // type "TEXT": typed into the field taking text, as a keyboard would
  Erase,       // erase N: N characters erased from the end of the field taking text (Backspace)
  AdsFill,     // ads fill PLACEMENT on|off
  AdsFinish,   // ads finish reward|skip
  NetRespond,  // net respond STATUS "BODY"
  NetOffline,  // net offline
  ExpectShown,
  ExpectHidden,
  ExpectText,
  ExpectState,
  ExpectStore,
  ExpectStoreText,
  ExpectStoreMissing,
  ExpectScreen,
  ExpectLog,
  ExpectNolog,
  ExpectToken,
  ExpectQuit,
  Dump,
};

// One parsed line. Only the members its kind names are set; the rest keep their defaults (every
// member has one, so that a command can be written with designated initializers).
struct Command {
  CommandKind kind = CommandKind::Dump;
  int line = 0;
  std::string name{};        // element, field, store key, or advert placement
  std::string text{};        // store_text, expect text/store_text/log, net respond's body
  ScriptValue value{};       // store, set, expect state, expect store
  Micros duration = 0;       // frame, wait
  std::int64_t number = 0;   // frames, seed, expect screen, net respond's status, expect token's seat
  std::vector<std::int32_t> queued{};  // rand
  double x = 0, y = 0, facing = 0;   // expect token
  bool on = false;           // ads fill on; ads finish reward

  bool operator==(const Command&) const = default;
};

struct LineResult {
  std::optional<Command> command;  // none for a blank or comment-only line, and on error
  std::string error;               // what is wrong with the line; empty when it parsed
};

// Parses one line (without its line break). `line_number` is stored in the command.
LineResult parse_line(std::string_view line, int line_number);

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ScriptResult {
  std::vector<Command> commands;
  std::optional<ScriptError> error;  // the first malformed line; `commands` holds those before it
};

// Parses a whole script, numbering lines from 1.
ScriptResult parse_script(std::string_view text);

// How the script spells the command, e.g. "press", "ads fill", "expect store_text".
std::string_view command_word(CommandKind kind);

// The script's spelling of a text, in double quotes with its escapes, and of any value.
std::string quote_text(std::string_view text);
std::string format_value(const ScriptValue& value);

}  // namespace souk
