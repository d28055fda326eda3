#include "fxhost/base/json_checks.h"

#include <algorithm>
#include <memory>
#include <new>

namespace fxhost::json_checks {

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

const json& Required(const json& object, const std::string& at, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refusal{at, std::string("missing key \"") + key + "\""};
  return *it;
}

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

Refusal NumberRefusal(const json::out_of_range& error, const std::string& place) {
  // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
  const std::string what = error.what();
  const auto open = what.find('\'');
  const auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return Refusal{place, what};
  return Refusal{place, "the number " + what.substr(open + 1, close - open - 1) +
                            " is too large (beyond the range of a double)"};
}

std::string Message(const std::string& name, const Refusal& refusal) {
  return name + ": " + (refusal.place.empty() ? std::string("top level") : refusal.place) + ": " +
         refusal.what;
}

namespace {

// A SAX handler that checks each event, then hands it to nlohmann's own
// document builder. For each open container it keeps the keys seen so far and
// where its next value goes; a pointer is built only for a refusal, so the
// memory held stays in proportion to the text. (nlohmann's parser with a
// callback would do the checks too, but costs time quadratic in the length of
// an array of objects, and memory quadratic in the depth.)
class CheckingHandler : public nlohmann::json_sax<json> {
 public:
  CheckingHandler(json& result, RepeatedKeyRefusal refuse) : dom_(result), refuse_(refuse) {}

  bool null() override { return Value() && dom_.null(); }
  bool boolean(bool value) override { return Value() && dom_.boolean(value); }
  bool number_integer(number_integer_t value) override { return Value() && dom_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value() && dom_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    return Value() && dom_.number_float(value, text);
  }
  bool string(string_t& value) override { return Value() && dom_.string(value); }
  bool binary(binary_t& value) override { return Value() && dom_.binary(value); }
  bool start_object(std::size_t size) override { return Open(false) && dom_.start_object(size); }
  bool start_array(std::size_t size) override { return Open(true) && dom_.start_array(size); }
  bool end_object() override { return Close() && dom_.end_object(); }
  bool end_array() override { return Close() && dom_.end_array(); }
  bool key(string_t& key) override {
    Frame& frame = frames_.back();
    if (!frame.keys.insert(key).second) throw refuse_(Child(PointerOfOpen(), key), key);
    frame.key = key;
    return dom_.key(key);
  }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    // A number beyond a double's range ("1e400") comes as out_of_range, not
    // as a syntax error; it is refused where it stands.
    if (const auto* overflow = dynamic_cast<const json::out_of_range*>(&error)) {
      throw NumberRefusal(*overflow, PointerOfPending());
    }
    // Thrown as its own type, which callers catch (the base class would slice it).
    if (const auto* syntax = dynamic_cast<const json::parse_error*>(&error)) throw *syntax;
    throw json::parse_error::create(101, position, error.what(), nullptr);
  }

 private:
  struct Frame {
    bool array;
    std::size_t next = 0;  // in an array: the index of the next value
    std::set<std::string> keys;
    std::string key;  // in an object: the key of the next value
  };

  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    return true;
  }
  bool Open(bool array) {
    if (static_cast<int>(frames_.size()) >= kMaxNestingDepth) {
      throw Refusal{PointerOfOpen(),
                    "arrays and objects nested more than " + std::to_string(kMaxNestingDepth) + " deep"};
    }
    frames_.push_back(Frame{array, 0, {}, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return Value();
  }
  // The pointer of the innermost open container, or of the value being read
  // in it.
  std::string PointerOfOpen() const { return PointerThrough(frames_.size() - 1); }
  std::string PointerOfPending() const { return PointerThrough(frames_.size()); }
  std::string PointerThrough(std::size_t depth) const {
    std::string pointer;
    for (std::size_t i = 0; i < depth && i < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      pointer = frame.array ? Child(pointer, frame.next) : Child(pointer, frame.key);
    }
    return pointer;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  RepeatedKeyRefusal refuse_;
  std::vector<Frame> frames_;
};

}  // namespace

json ParseChecked(std::string_view text, RepeatedKeyRefusal refuse) {
  auto result = std::make_unique<json>();
  try {
    CheckingHandler handler(*result, refuse);
    (void)json::sax_parse(text.begin(), text.end(), &handler);
  } catch (const std::bad_alloc&) {
    // nlohmann destroys a document with a stack as long as its longest array,
    // allocated in a destructor that may not throw: with the memory gone, that
    // would end the process. The partial document is left to the process's
    // end instead, and the caller told.
    (void)result.release();  // NOLINT(bugprone-unused-return-value): left on purpose
    throw;
  }
  return std::move(*result);
}

}  // namespace fxhost::json_checks
