/*
 * Turns script text into commands, one line at a time. A line is checked as UTF-8 and cut into
 * tokens, its first word or two choose the command's kind from keyword tables, and a reader then
 * takes the arguments that kind needs and refuses anything left over. The outcome is a command, an
 * error message, or neither for a blank or comment line. The functions at the end go the other
 * way, spelling kinds and values for messages. Nothing here runs a command or keeps state between
 * lines.
 */
#include "driver/script.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <span>

namespace souk {

namespace {

// `quoted` keeps the text "12" apart from the bare word 12, which the argument checks treat
// differently. `text` holds the content without its quotes and with its escapes resolved.
struct Token {
  std::string text;
  bool quoted = false;
};

// When `error` is set, `tokens` holds only what came before the problem and is not to be used.
struct Tokens {
  std::vector<Token> tokens;
  std::string error;
};

// A carriage return counts as a space, so a line that ends in CR LF parses the same as one that
// ends in LF.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Length of the UTF-8 sequence at `i`, or 0 when it is not a valid one.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  // Plain char may be signed, and a negative value would spoil the shifts and comparisons below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) return 1;
  // The lead byte's top bits give the length: 110 for two bytes, 1110 for three, 11110 for four.
  // Its remaining bits begin the code point. A continuation byte (10...) in this place matches
  // none of them and is refused.
  if ((c >> 5) == 0x6) len = 2, cp = c & 0x1F;
  else if ((c >> 4) == 0xE) len = 3, cp = c & 0x0F;
  else if ((c >> 3) == 0x1E) len = 4, cp = c & 0x07;
  else return 0;
  // Must come before the loop, which reads `len` bytes without looking at the end of the string.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) >> 6) != 0x2) return 0;
    // Each further byte adds six bits: for C3 A9, 0x03 shifted is 0xC0, and 0x29 joined to it
    // gives 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length: the first code point that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, so this overlong form is refused. Entries 0 and 1 only fill the places, as one-byte
  // characters have returned already.
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8_sequence(s, i);
    // Must return here: adding a length of 0 would leave the loop at the same byte for good.
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Reads the quoted text that starts at `line[i]` (the opening quote); `i` ends past the closing
// quote. Returns an error message, or "" on success.
std::string read_text(std::string_view line, std::size_t& i, std::string& out) {
  // The first increment steps over the opening quote. Spaces and # inside the quotes are ordinary
  // characters. The text is appended to `out`, so the caller passes an empty string.
  for (++i; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      return "";
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape; leaving the loop reports the text as not
    // closed instead of reading past the line.
    if (++i == line.size()) break;
    switch (line[i]) {
      case 'n': out += '\n'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: return std::string("unknown escape \\") + line[i] + " in a text (use \\n, \\\" or \\\\)";
    }
  }
  return "a text is not closed: expected a closing \"";
}

// Once the line is known to be valid UTF-8, going byte by byte is enough: no byte of a longer
// character can equal a space, a quote or #. A # outside quotes starts a comment even directly
// after a word, so `wait 1#x` gives the tokens wait and 1.
Tokens tokenize(std::string_view line) {
  Tokens result;
  if (!valid_utf8(line)) {
    result.error = "the line is not valid UTF-8";
    return result;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (is_space(c)) {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      result.error = read_text(line, i, token.text);
      if (!result.error.empty()) return result;
      // `"a"b` is an error instead of two tokens; only a space, a comment or the end of the line
      // may follow a text.
      if (i < line.size() && !is_space(line[i]) && line[i] != '#') {
        result.error = "expected a space after the text " + quote_text(token.text);
        return result;
      }
    } else {
      // The character here is not a space, a quote or #, so the word takes at least one byte and
      // the outer loop moves on.
      const std::size_t start = i;
      while (i < line.size() && !is_space(line[i]) && line[i] != '"' && line[i] != '#') ++i;
      token.text = std::string(line.substr(start, i - start));
      if (i < line.size() && line[i] == '"') {
        result.error = "expected a space between " + token.text + " and the text that follows";
        return result;
      }
    }
    result.tokens.push_back(std::move(token));
  }
  return result;
}

bool all_digits(std::string_view s) {
  // Refusing the empty string is what makes the callers below refuse "-", ".5" and "5.".
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "12", "-3"
bool is_integer(std::string_view s) {
  // Only one minus is removed, so "--3" fails, and so does "+3".
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return all_digits(s);
}

// "12", "0.25", "-1.5"
bool is_decimal(std::string_view s, bool allow_negative) {
  if (allow_negative && !s.empty() && s.front() == '-') s.remove_prefix(1);
  // Splits at the first dot: "1.2.3" leaves "2.3" as its second part, which is not all digits.
  // Exponents such as "1e3" fail in the same way.
  const auto dot = s.find('.');
  if (dot == std::string_view::npos) return all_digits(s);
  return all_digits(s.substr(0, dot)) && all_digits(s.substr(dot + 1));
}

// What the parser found where it expected something, for messages.
std::string describe(const Token* token) {
  if (!token) return "the end of the line";
  if (token->quoted) return "the text " + quote_text(token->text);
  return "\"" + token->text + "\"";
}

// Far beyond any scripted run, and well inside the microsecond clock's range.
constexpr double kLongestSeconds = 1e7;

// Walks the arguments of one command; every `take_*` reports the first problem it meets and then
// keeps failing, so a handler can read all arguments and check once at the end.
class ArgumentReader {
 public:
  // The tokens are kept by reference and must outlive the reader. `first` is the index after the
  // command's own words: 1 for `frame`, 2 for `ads fill`.
  ArgumentReader(std::string command, const std::vector<Token>& tokens, std::size_t first)
      : command_(std::move(command)), tokens_(tokens), next_(first) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  std::string take_name(const char* what) {
    const Token* t = peek();
    // A refused token is not passed over: `next_` moves only on success. The value returned with a
    // failure is a filler, to be used only after ok() has been checked.
    if (!t || t->quoted) return fail(what, t), std::string();
    ++next_;
    return t->text;
  }

  std::string take_text(const char* what) {
    const Token* t = peek();
    if (!t || !t->quoted) return fail(what, t), std::string();
    ++next_;
    return t->text;
  }

  std::int64_t take_integer(const char* what, std::int64_t min, std::int64_t max) {
    const Token* t = peek();
    std::int64_t v = 0;
    // The order matters: `v` is compared with the inclusive limits only after the conversion has
    // succeeded, so a number too long for 64 bits is refused and not compared.
    if (!t || t->quoted || !is_integer(t->text) || !to_int64(t->text, v) || v < min || v > max)
      return fail(what, t), 0;
    ++next_;
    return v;
  }

  Micros take_seconds(const char* what, bool above_zero) {
    const Token* t = peek();
    if (!t || t->quoted || !is_decimal(t->text, false)) return fail(what, t), 0;
    const double seconds = std::strtod(t->text.c_str(), nullptr);
    // Checked before the conversion, so that a huge number never reaches the microsecond
    // arithmetic.
    if (seconds > kLongestSeconds) return fail(what, t), 0;
    const Micros us = seconds_to_micros(seconds);
    // Tests the converted value, so a duration above zero that still comes out as 0 microseconds
    // is refused too.
    if (above_zero && us <= 0) return fail(what, t), 0;
    ++next_;
    return us;
  }

  double take_decimal(const char* what) {
    const Token* t = peek();
    if (!t || t->quoted || !is_decimal(t->text, true)) return fail(what, t), 0.0;
    ++next_;
    return std::strtod(t->text.c_str(), nullptr);
  }

  // The token's form decides the type: "5" in quotes is a text, 5 an integer, and a bare true or
  // false a boolean. Without `allow_boolean` those two words reach the integer test and are
  // refused.
  ScriptValue take_value(const char* what, bool allow_boolean = true) {
    const Token* t = peek();
    std::int64_t v = 0;
    if (t && t->quoted) return ++next_, ScriptValue(t->text);
    if (allow_boolean && t && !t->quoted && (t->text == "true" || t->text == "false"))
      return ++next_, ScriptValue(t->text == "true");
    if (t && is_integer(t->text) && to_int64(t->text, v)) return ++next_, ScriptValue(v);
    fail(what, t);
    return {};
  }

  // One of `choices`; returns its index.
  std::size_t take_choice(const char* what, std::span<const std::string_view> choices) {
    const Token* t = peek();
    std::size_t index = 0;
    for (std::string_view choice : choices) {
      if (t && !t->quoted && t->text == choice) return ++next_, index;
      ++index;
    }
    // A failure returns 0, the same as the first choice. That keeps the index valid for a caller
    // that looks it up in its table at once, but only ok() tells the two apart.
    fail(what, t);
    return 0;
  }

  bool more() const { return next_ < tokens_.size(); }

  void take_end() {
    // Without this, extra words after a complete command would be silently ignored.
    if (more()) fail("the end of the line", peek());
  }

 private:
  const Token* peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }
  void fail(const char* what, const Token* found) {
    // Keeps the first message only, as later failures may merely follow from it. A lone `frame`
    // gives "frame: expected a frame duration above 0 seconds, found the end of the line".
    if (error_.empty()) error_ = command_ + ": expected " + what + ", found " + describe(found);
  }
  static bool to_int64(const std::string& s, std::int64_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: the first catches overflow, the second a conversion that stopped
    // before the end of the word.
    return ec == std::errc() && end == s.data() + s.size();
  }

  std::string command_;
  const std::vector<Token>& tokens_;
  std::size_t next_;
  std::string error_;
};

// Held as 64-bit values so that the signed and unsigned 32-bit limits can all be passed to
// take_integer.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

constexpr std::string_view kPlacements[] = {"rewarded", "interstitial", "banner"};
// Order matters here and in the next table: the parser compares the index with 1 to mean on, or
// reward.
constexpr std::string_view kOffOn[] = {"off", "on"};
constexpr std::string_view kSkipReward[] = {"skip", "reward"};

// Reads the arguments of `c.kind` into `c`; a problem is left in `args`.
void parse_arguments(ArgumentReader& args, Command& c) {
  switch (c.kind) {
    case CommandKind::Frame: c.duration = args.take_seconds("a frame duration above 0 seconds", true); break;
    case CommandKind::Wait: c.duration = args.take_seconds("a number of seconds", false); break;
    case CommandKind::Frames: c.number = args.take_integer("a number of frames", 0, kInt32Max); break;
    case CommandKind::Seed: c.number = args.take_integer("a seed from 0 to 4294967295", 0, kUint32Max); break;
    case CommandKind::Rand:
      // At least one number is required, then as many as the line holds. The ok() test ends the
      // loop after a bad number; as that token is not passed over, more() alone would stay true
      // for ever.
      do {
        c.queued.push_back(static_cast<std::int32_t>(
            args.take_integer("a 32-bit integer to queue", kInt32Min, kInt32Max)));
      } while (args.ok() && args.more());
      break;
    case CommandKind::Store:
      c.name = args.take_name("a store key");
      c.value = args.take_integer("a 32-bit integer", kInt32Min, kInt32Max);
      break;
    case CommandKind::StoreText:
      c.name = args.take_name("a store key");
      c.text = args.take_text("a quoted text");
      break;
    case CommandKind::Set:
      c.name = args.take_name("a field name");
      c.value = args.take_value("a value (an integer, true, false or a quoted text)");
      break;
    case CommandKind::Press: c.name = args.take_name("an element name"); break;
    case CommandKind::Decide: c.text = args.take_text("a quoted decision (\"SEAT KIND CHOICE SQUARE\")"); break;
    case CommandKind::Shape: c.name = args.take_name("a shape name"); break;
    case CommandKind::Type: c.text = args.take_text("a quoted text to type"); break;
    case CommandKind::Erase: c.number = args.take_integer("a number of characters from 1 to 1000", 1, 1000); break;
    case CommandKind::AdsFill:
      c.name = std::string(kPlacements[args.take_choice("rewarded, interstitial or banner", kPlacements)]);
      c.on = args.take_choice("on or off", kOffOn) == 1;
      break;
    case CommandKind::AdsFinish: c.on = args.take_choice("reward or skip", kSkipReward) == 1; break;
    case CommandKind::NetRespond:
      c.number = args.take_integer("an HTTP status from 0 to 999", 0, 999);
      c.text = args.take_text("a quoted body");
      break;
    // `back`, `dump` and `net offline` take no arguments; take_end then refuses any that are
    // given.
    default: break;
  }
}

void parse_expect(ArgumentReader& args, Command& c) {
  switch (c.kind) {
    case CommandKind::ExpectShown:
    case CommandKind::ExpectHidden: c.name = args.take_name("an element name"); break;
    case CommandKind::ExpectText:
      c.name = args.take_name("an element name");
      c.text = args.take_text("a quoted text");
      break;
    case CommandKind::ExpectState:
      c.name = args.take_name("a field name");
      c.value = args.take_value("a value (an integer, true, false or a quoted text)");
      break;
    case CommandKind::ExpectStore:
      c.name = args.take_name("a store key");
      // Booleans are turned off here, so a bare true is an error, while "true" in quotes is
      // compared as a text.
      c.value = args.take_value("an integer or a quoted text", false);
      break;
    case CommandKind::ExpectStoreText:
      c.name = args.take_name("a store key");
      c.text = args.take_text("a quoted text");
      break;
    case CommandKind::ExpectStoreMissing: c.name = args.take_name("a store key"); break;
    case CommandKind::ExpectScreen: c.number = args.take_integer("a screen number", 0, kInt32Max); break;
    case CommandKind::ExpectLog: c.text = args.take_text("a quoted log line"); break;
    case CommandKind::ExpectToken:
      c.number = args.take_integer("a seat from 0 to 5", 0, 5);
      c.x = args.take_decimal("an x position");
      c.y = args.take_decimal("a y position");
      c.facing = args.take_decimal("a facing in degrees");
      break;
    // `expect nolog` and `expect quit` have no arguments.
    default: break;
  }
}

struct Keyword {
  std::string_view word;
  CommandKind kind;
};

// Commands of a single word. `ads`, `net` and `expect` are absent because they need a second word,
// which parse_line handles itself. A new entry that takes arguments also needs a case in
// parse_arguments, or take_end will refuse them.
constexpr Keyword kCommands[] = {
    {"frame", CommandKind::Frame},         {"wait", CommandKind::Wait},
    {"frames", CommandKind::Frames},       {"seed", CommandKind::Seed},
    {"rand", CommandKind::Rand},           {"store", CommandKind::Store},
    {"store_text", CommandKind::StoreText}, {"set", CommandKind::Set},
    {"press", CommandKind::Press},         {"back", CommandKind::Back},
    {"dump", CommandKind::Dump},           {"shape", CommandKind::Shape},
    {"decide", CommandKind::Decide},       {"type", CommandKind::Type},
    {"erase", CommandKind::Erase},
};

// The words that may follow `expect`. A new one also belongs in the table of whole spellings below
// and in the message that parse_line gives for an unknown expectation.
constexpr Keyword kExpectations[] = {
    {"shown", CommandKind::ExpectShown},
    {"hidden", CommandKind::ExpectHidden},
    {"text", CommandKind::ExpectText},
    {"state", CommandKind::ExpectState},
    {"store", CommandKind::ExpectStore},
    {"store_text", CommandKind::ExpectStoreText},
    {"store_missing", CommandKind::ExpectStoreMissing},
    {"screen", CommandKind::ExpectScreen},
    {"log", CommandKind::ExpectLog},
    {"nolog", CommandKind::ExpectNolog},
    {"token", CommandKind::ExpectToken},
    {"quit", CommandKind::ExpectQuit},
};

// The same kinds with their whole spelling, for messages.
constexpr Keyword kExpectWords[] = {
    {"expect shown", CommandKind::ExpectShown},
    {"expect hidden", CommandKind::ExpectHidden},
    {"expect text", CommandKind::ExpectText},
    {"expect state", CommandKind::ExpectState},
    {"expect store", CommandKind::ExpectStore},
    {"expect store_text", CommandKind::ExpectStoreText},
    {"expect store_missing", CommandKind::ExpectStoreMissing},
    {"expect screen", CommandKind::ExpectScreen},
    {"expect log", CommandKind::ExpectLog},
    {"expect nolog", CommandKind::ExpectNolog},
    {"expect token", CommandKind::ExpectToken},
    {"expect quit", CommandKind::ExpectQuit},
};

template <std::size_t N>
const Keyword* find_keyword(const Keyword (&table)[N], const Token& token) {
  // A quoted word is never a keyword, so "frame" in quotes does not start a command.
  if (token.quoted) return nullptr;
  for (const Keyword& k : table)
    if (k.word == token.text) return &k;
  return nullptr;
}

}  // namespace

LineResult parse_line(std::string_view line, int line_number) {
  LineResult result;
  Tokens tokens = tokenize(line);
  if (!tokens.error.empty()) {
    result.error = tokens.error;
    return result;
  }
  const std::vector<Token>& t = tokens.tokens;
  // A blank or comment line returns with neither a command nor an error, which callers take as
  // nothing to do.
  if (t.empty()) return result;

  Command c;
  c.line = line_number;
  std::string command = t[0].text;
  std::size_t first_argument = 1;
  bool is_expect = false;

  if (const Keyword* k = find_keyword(kCommands, t[0])) {
    c.kind = k->kind;
  } else if (!t[0].quoted && (t[0].text == "ads" || t[0].text == "net")) {
    // Two-word commands: "ads fill", "ads finish", "net respond", "net offline".
    const bool ads = t[0].text == "ads";
    // A missing or quoted second word matches none of the names below and so ends in the error,
    // where describe tells which it was.
    const std::string sub = t.size() > 1 && !t[1].quoted ? t[1].text : "";
    if (ads && sub == "fill") c.kind = CommandKind::AdsFill;
    else if (ads && sub == "finish") c.kind = CommandKind::AdsFinish;
    else if (!ads && sub == "respond") c.kind = CommandKind::NetRespond;
    else if (!ads && sub == "offline") c.kind = CommandKind::NetOffline;
    else {
      result.error = command + ": expected " + (ads ? "fill or finish" : "respond or offline") +
                     ", found " + describe(t.size() > 1 ? &t[1] : nullptr);
      return result;
    }
    // The full name goes to the reader, so its messages begin with "ads fill" and not just "ads".
    command += " " + sub;
    first_argument = 2;
  } else if (!t[0].quoted && t[0].text == "expect") {
    const Keyword* k = t.size() > 1 ? find_keyword(kExpectations, t[1]) : nullptr;
    if (!k) {
      result.error = "expect: expected shown, hidden, text, state, store, store_text, store_missing, "
                     "screen, log, nolog, token or quit, found " +
                     describe(t.size() > 1 ? &t[1] : nullptr);
      return result;
    }
    c.kind = k->kind;
    command += " " + t[1].text;
    first_argument = 2;
    is_expect = true;
  } else {
    result.error = t[0].quoted ? "expected a command, found " + describe(&t[0])
                               : "unknown command \"" + t[0].text + "\"";
    return result;
  }

  ArgumentReader args(command, t, first_argument);
  if (is_expect) parse_expect(args, c);
  else parse_arguments(args, c);
  args.take_end();
  if (!args.ok()) {
    result.error = args.error();
    return result;
  }
  // Set only after every argument has passed, so a half-filled command never reaches the caller.
  result.command = std::move(c);
  return result;
}

// Stops at the first bad line, whose number counts from 1; the commands read before it stay in the
// result beside the error.
ScriptResult parse_script(std::string_view text) {
  ScriptResult result;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line break. A break at the very end adds no empty line: "a\nb\n"
    // is two lines.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    LineResult parsed = parse_line(line, ++number);
    if (!parsed.error.empty()) {
      result.error = ScriptError{number, std::move(parsed.error)};
      break;
    }
    if (parsed.command) result.commands.push_back(std::move(*parsed.command));
  }
  return result;
}

std::string_view command_word(CommandKind kind) {
  // The two-word commands are spelled here because the table of commands does not hold them.
  switch (kind) {
    case CommandKind::AdsFill: return "ads fill";
    case CommandKind::AdsFinish: return "ads finish";
    case CommandKind::NetRespond: return "net respond";
    case CommandKind::NetOffline: return "net offline";
    default: break;
  }
  for (const Keyword& k : kCommands)
    if (k.kind == kind) return k.word;
  // Needs the table of whole spellings: the function returns a view, and one into a string joined
  // here would dangle.
  for (const Keyword& k : kExpectWords)
    if (k.kind == kind) return k.word;
  return "?";
}

// Writes the same three escapes that read_text understands, so the result can be put back into a
// script, and a text with line breaks stays on one line of a message.
std::string quote_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

// Texts are quoted, so a message shows the integer 5 and the text "5" differently.
std::string format_value(const ScriptValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return quote_text(std::get<std::string>(value));
}

}  // namespace souk
