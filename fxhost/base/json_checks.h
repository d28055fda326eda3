#ifndef FXHOST_BASE_JSON_CHECKS_H
#define FXHOST_BASE_JSON_CHECKS_H

// The checks that the host's JSON formats (score files, dialog layouts) share:
// where in a text a value stands, whether it has the expected shape, and how a
// refusal reads. Each format keeps its own wording of what it expects; these
// helpers only build the common parts, so that both report alike.
// Internal to libfxhost: nothing here is exported.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fxhost::json_checks {

using nlohmann::json;

// Why a text was refused: a place in it and what is wrong there.
struct Refusal {
  std::string place;  // a JSON pointer ("" for the top level), "line L, column C" or "byte B"
  std::string what;
};

// JSON pointers (RFC 6901): "~" and "/" in a key are written "~0" and "~1".
std::string EscapeToken(std::string_view token);
std::string Child(const std::string& pointer, std::string_view key);
std::string Child(const std::string& pointer, std::size_t index);

// What a value is, for a message that says what was found instead of what
// was expected: "null", "true", "12", "the number 1.5", "the string \"3-4\""
// (long strings shortened), "an object", "an array".
std::string Describe(const json& value);

// An integer from low to high; anything else is refused at `at`, naming a
// value of another type with Describe and an integer out of range as written.
std::int64_t IntegerIn(const json& value, const std::string& at, std::int64_t low, std::int64_t high);

// Refuses the first key of the object (in the object's order) that is not one
// of known. With a subject, the message says what the keys are for
// ("unknown key \"x\" for a dialog layout (...)").
void CheckKeys(const json& object, const std::string& at, const std::vector<std::string_view>& known,
               std::string_view subject = {});

// The value of key in the object at `at`; refused where it is missing.
const json& Required(const json& object, const std::string& at, const char* key);

// The number a text "0x" and one to eight hex digits spells, or none.
std::optional<std::uint32_t> HexNumber(std::string_view text);

// nlohmann's syntax error as a place ("line L, column C") and a reason.
Refusal SyntaxRefusal(const json::parse_error& error);

// nlohmann refuses a number beyond the range of a double ("1e400") not as a
// syntax error but with out_of_range; place is where that number stands.
Refusal NumberRefusal(const json::out_of_range& error, const std::string& place);

// "<name>: <place>: <what>", the top level named as such.
std::string Message(const std::string& name, const Refusal& refusal);

// A JSON text's deepest nesting of arrays and objects that the host's formats
// accept. Theirs is under ten; the cap keeps a hostile text of nested
// brackets from costing memory and time out of all proportion to its size.
constexpr int kMaxNestingDepth = 64;

// Parses a JSON text of one of the host's formats, refusing what JSON itself
// lets through but would cost the format dearly:
// - a key twice in one object (JSON keeps one of the values; the other would
//   be lost without a word): refuse gets the pointer of the repeated key and
//   the key, and the format words the refusal;
// - arrays and objects nested deeper than kMaxNestingDepth.
// A syntax error throws json::parse_error, a refusal throws Refusal. Time and
// memory stay in proportion to the text's size.
using RepeatedKeyRefusal = Refusal (*)(const std::string& pointer, const std::string& key);
json ParseChecked(std::string_view text, RepeatedKeyRefusal refuse);

}  // namespace fxhost::json_checks

#endif  // FXHOST_BASE_JSON_CHECKS_H
