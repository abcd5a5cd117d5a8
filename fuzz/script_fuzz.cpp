// The script parser on arbitrary text: every line through parse_line, the whole through
// parse_script, and two properties that must hold for any input:
//   - parse_script finds the same commands and the same first bad line as parse_line does line
//     by line;
//   - every text that parsed, spelt again with quote_text, parses back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// The text of a command back through the parser, as `store_text` spells it.
void check_text_round_trip(const std::string& text) {
  const souk::LineResult again = souk::parse_line("store_text k " + souk::quote_text(text), 1);
  check(again.error.empty() && again.command && again.command->text == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<souk::Command> commands;
  int first_error = 0;
  int number = 0;
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const souk::LineResult r = souk::parse_line(input.substr(start, end - start), ++number);
    start = end + 1;
    check(r.error.empty() || !r.command);
    if (!r.error.empty()) {
      if (!first_error) first_error = number;
      continue;
    }
    if (!r.command) continue;
    check(r.command->line == number);
    (void)souk::command_word(r.command->kind);
    (void)souk::format_value(r.command->value);
    if (!r.command->text.empty()) check_text_round_trip(r.command->text);
    if (const auto* text = std::get_if<std::string>(&r.command->value)) check_text_round_trip(*text);
    if (!first_error) commands.push_back(*r.command);
  }

  const souk::ScriptResult whole = souk::parse_script(input);
  check(whole.commands == commands);
  check(whole.error.has_value() == (first_error != 0));
  if (whole.error) check(whole.error->line == first_error && !whole.error->message.empty());
  return 0;
}
