/*
 * Builds JSON Pointer paths and the refusals that JSON checks throw. Each check throws a Refusal
 * with a place (a pointer such as "/parts/0/name", or empty for the document itself) and a reason,
 * and Message joins a name, the place and the reason into one line. Child extends a pointer by an
 * escaped key or an index, and Describe puts a found value into words for the reasons.
 * RepeatedKeyCheck is a parser callback that keeps a stack of open containers and their pointers,
 * so that a key repeated inside one object is refused at its full path. SyntaxRefusal and
 * NumberRefusal turn the parser's own exceptions into Refusals.
 */
#include "fxhost/json_checks.h"

#include <algorithm>

namespace fxhost::json_checks {

// Escapes one character at a time, so a "~" that has just been written is never escaped again:
// "a/b~" becomes "a~1b~0".
std::string EscapeToken(std::string_view token) {
  std::string escaped;
  for (char c : token) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string Child(const std::string& pointer, std::string_view key) {
  return pointer + "/" + EscapeToken(key);
}
std::string Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Integers print bare, but a float reads as "the number 1.5". A string over 40 characters keeps
// its first 37 and gains "...", 40 in all, and is then quoted and escaped by dump.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return value.dump();
    case json::value_t::number_float: return "the number " + value.dump();
    case json::value_t::string: {
      std::string text = value.get<std::string>();
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return "the string " + json(text).dump();
    }
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    default: return "a value of another kind";
  }
}

std::int64_t IntegerIn(const json& value, const std::string& at, std::int64_t low, std::int64_t high) {
  const std::string expected =
      "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
  if (!value.is_number_integer()) throw Refusal{at, expected + ", found " + Describe(value)};
  // An unsigned number above the int64 range would wrap when read as signed.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    throw Refusal{at, expected + ", found " + value.dump()};
  }
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) throw Refusal{at, expected + ", found " + value.dump()};
  return number;
}

// Refuses the first key it meets that is not in known, at that key's own pointer, and lists every
// known key in the reason. An empty subject leaves out the " for ..." part.
void CheckKeys(const json& object, const std::string& at, const std::vector<std::string_view>& known,
               std::string_view subject) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string list;
    for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
    const std::string forWhat = subject.empty() ? std::string() : " for " + std::string(subject);
    throw Refusal{Child(at, key),
                  "unknown key " + json(key).dump() + forWhat + " (expected one of: " + list + ")"};
  }
}

// The refusal's place is the object's pointer, because the missing key has no place of its own.
// The returned reference points into object.
const json& Required(const json& object, const std::string& at, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refusal{at, std::string("missing key \"") + key + "\""};
  return *it;
}

// Takes "0x" or "0X" and then one to eight hex digits, so the number always fits 32 bits: "0x1F"
// gives 1 * 16 + 15 = 31. "0x" alone, nine digits or any other character gives no number.
std::optional<std::uint32_t> HexNumber(std::string_view text) {
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
  std::uint32_t number = 0;
  for (char c : text.substr(2)) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return {};
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at
// line 3, column 14: syntax error while parsing ..."; keep the place and the reason.
Refusal SyntaxRefusal(const json::parse_error& error) {
  const std::string what = error.what();
  const auto line = what.find("line ");
  const auto colon = line == std::string::npos ? std::string::npos : what.find(": ", line);
  if (colon == std::string::npos) return Refusal{"byte " + std::to_string(error.byte), what};
  return Refusal{what.substr(line, colon - line), what.substr(colon + 2)};
}

// Takes the text between the first and the last quote as the number: '1e400' becomes "the number
// 1e400 is too large...". Without two quotes the whole message is the reason.
Refusal NumberRefusal(const json::out_of_range& error, const std::string& place) {
  // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
  const std::string what = error.what();
  const auto open = what.find('\'');
  const auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return Refusal{place, what};
  return Refusal{place, "the number " + what.substr(open + 1, close - open - 1) +
                            " is too large (beyond the range of a double)"};
}

// An empty place reads "top level": "score.json: top level: missing key \"parts\"".
std::string Message(const std::string& name, const Refusal& refusal) {
  return name + ": " + (refusal.place.empty() ? std::string("top level") : refusal.place) + ": " +
         refusal.what;
}

// The stacks track nesting, so the depth argument is not needed. On a container start, the
// container's own pointer is taken from the enclosing frame before its new frame is pushed, so the
// root container gets "". Returning true keeps every value.
bool RepeatedKeyCheck::operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
  switch (event) {
    case json::parse_event_t::object_start:
    case json::parse_event_t::array_start:
      pointers_.push_back(NextChild());
      frames_.push_back(Frame{event == json::parse_event_t::array_start, 0, {}, {}});
      break;
    case json::parse_event_t::object_end:
    case json::parse_event_t::array_end:
      if (!frames_.empty()) frames_.pop_back();
      if (!pointers_.empty()) pointers_.pop_back();
      break;
    case json::parse_event_t::key: {
      // Key events come only inside an object, so a frame is always open here.
      Frame& frame = frames_.back();
      frame.key = parsed.get<std::string>();
      if (!frame.keys.insert(frame.key).second) throw refuse_(Child(pointers_.back(), frame.key), frame.key);
      break;
    }
    // The pointer is thrown away; the call only moves an enclosing array's index on.
    case json::parse_event_t::value: (void)NextChild(); break;
  }
  return true;
}

// The pointer of the member or element being read, without moving on: in an array the next index,
// in an object the last key read. It is "" outside any container.
std::string RepeatedKeyCheck::Pending() const {
  if (frames_.empty()) return "";
  const Frame& frame = frames_.back();
  return frame.array ? Child(pointers_.back(), frame.next) : Child(pointers_.back(), frame.key);
}

// In an array this also moves the index on, so elements of an array at "/notes" get "/notes/0",
// then "/notes/1".
std::string RepeatedKeyCheck::NextChild() {
  if (frames_.empty()) return "";
  Frame& frame = frames_.back();
  return frame.array ? Child(pointers_.back(), frame.next++) : Child(pointers_.back(), frame.key);
}

}  // namespace fxhost::json_checks
