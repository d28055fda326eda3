/*
 * Reads user actions from script text or a terminal line, writes them back as text, and provides
 * ScriptUser, which plays a parsed list in order. Parse splits text into lines named "name:line".
 * ReadLine splits each line at ';' and '#' outside quotes, and ReadAction reads one segment by its
 * keyword. A failure is thrown as a Mistake and gains context at each level, ending as "name:line:
 * 'segment': what". UserAction::Text is the reverse of ReadAction.
 */
#include "fxhost/dialogs/dialog_user.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace fxhost {

namespace {

struct AnswerName {
  short answer;
  const char* word;
};
// Used both to read "answer WORD", where the word is lowercased before comparing, and by
// AnswerWord to write an answer back.
constexpr AnswerName kAnswerNames[] = {
    {kAnswerOk, "ok"},       {kAnswerCancel, "cancel"},     {kAnswerAbort, "abort"},
    {kAnswerRetry, "retry"}, {kAnswerIgnore, "ignore"},     {kAnswerYes, "yes"},
    {kAnswerNo, "no"},       {kAnswerTryAgain, "tryagain"}, {kAnswerContinue, "continue"},
};

// '\n' is not blank: Parse has already split the text into lines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The first word of text, and the text after it (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  text = Trim(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), Trim(text.substr(end))};
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (true) {
    const auto [word, rest] = SplitWord(text);
    if (word.empty()) return words;
    words.push_back(word);
    text = rest;
  }
}

// A failure to read one action; the caller adds where it was.
struct Mistake {
  std::string what;
};

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

// Example: "12x" stops at 'x', so end differs and it is refused; "40000" and "0" are out of range;
// "+5" fails because from_chars takes no '+'.
short ControlId(std::string_view word) {
  int id = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || word.front() == '-' ||
      id < 1 || id > 32767) {
    throw Mistake{Quote(word) + " is not a control id (a number from 1 to 32767)"};
  }
  return static_cast<short>(id);
}

int Coordinate(std::string_view word) {
  int value = 0;
  // from_chars accepts a leading '-' but not '+', so one '+' is stripped; "move -10 +20" reads as
  // (-10, 20).
  const std::string_view digits = !word.empty() && word.front() == '+' ? word.substr(1) : word;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw Mistake{Quote(word) + " is not a coordinate (a whole number of points)"};
  }
  return value;
}

// words includes the keyword, so count is the number of arguments plus one.
void ExpectCount(const std::vector<std::string_view>& words, std::size_t count, const char* usage) {
  if (words.size() < count) throw Mistake{std::string("missing arguments: ") + usage};
  if (words.size() > count) throw Mistake{"unexpected " + Quote(words[count]) + " (" + usage + ")"};
}

// A quoted text: "..." with \" and \\ inside, and nothing after the closing quote.
std::string Unquote(std::string_view text) {
  std::string result;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    result += text[i];
  }
  if (i >= text.size()) throw Mistake{"the quoted text has no closing '\"'"};
  if (!Trim(text.substr(i + 1)).empty()) {
    throw Mistake{"unexpected " + Quote(Trim(text.substr(i + 1))) + " after the quoted text"};
  }
  return result;
}

UserAction ReadAction(std::string_view segment, bool terminal) {
  const auto [keyword_text, rest] = SplitWord(segment);
  // Keywords are matched case-insensitively, so "Click 3" reads as "click 3".
  const std::string keyword = Lower(keyword_text);
  const std::vector<std::string_view> words = Words(segment);
  UserAction action;
  if (keyword == "click" || keyword == "up" || keyword == "down") {
    action.kind = keyword == "click" ? ActionKind::kClick
                  : keyword == "up"  ? ActionKind::kUp
                                     : ActionKind::kDown;
    ExpectCount(words, 2, (keyword + " ID").c_str());
    action.control = ControlId(words[1]);
  } else if (keyword == "set") {
    action.kind = ActionKind::kSet;
    ExpectCount(words, 3, "set ID on|off");
    action.control = ControlId(words[1]);
    const std::string state = Lower(words[2]);
    if (state != "on" && state != "off") throw Mistake{Quote(words[2]) + " is not a state (on or off)"};
    action.on = state == "on";
  } else if (keyword == "type") {
    action.kind = ActionKind::kType;
    // The text is the rest of the segment after the id, inner blanks kept; unquoted, it has
    // already been trimmed, so blanks at its edges need quotes.
    const auto [id, text] = SplitWord(rest);
    if (id.empty()) throw Mistake{"missing arguments: type ID TEXT"};
    action.control = ControlId(id);
    if (text.empty()) throw Mistake{"type needs a text: type ID TEXT (\"\" for an empty field)"};
    action.text = text.front() == '"' ? Unquote(text) : std::string(text);
  } else if (keyword == "answer") {
    action.kind = ActionKind::kAnswer;
    ExpectCount(words, 2, "answer ok|cancel|yes|no");
    const std::string word = Lower(words[1]);
    const auto* name = std::find_if(std::begin(kAnswerNames), std::end(kAnswerNames),
                                    [&](const AnswerName& n) { return word == n.word; });
    if (name == std::end(kAnswerNames)) {
      throw Mistake{Quote(words[1]) +
                    " is not an answer (ok, cancel, yes, no, abort, retry, ignore, tryagain, continue)"};
    }
    action.answer = name->answer;
  } else if (keyword == "move") {
    action.kind = ActionKind::kMove;
    ExpectCount(words, 3, "move X Y");
    action.x = Coordinate(words[1]);
    action.y = Coordinate(words[2]);
  } else if (keyword == "show" || keyword == "help") {
    // show and help are refused in scripts before anything else about them is checked.
    if (!terminal) throw Mistake{Quote(keyword_text) + " is for the terminal only; a script cannot use it"};
    action.kind = keyword == "show" ? ActionKind::kShow : ActionKind::kHelp;
    ExpectCount(words, 1, keyword.c_str());
  } else {
    throw Mistake{"unknown action " + Quote(keyword_text) +
                  " (expected click, set, type, up, down, answer or move" +
                  (terminal ? std::string(", or show or help") : std::string()) + ")"};
  }
  return action;
}

// The actions of one line: ';' separates them and '#' ends the line, except
// inside a quoted text.
void ReadLine(std::string_view line, const std::string& where, bool terminal,
              std::vector<UserAction>& actions) {
  std::size_t start = 0;
  bool quoted = false;
  // The loop runs one index past the end, with c set to '\0', so the last segment is read without
  // a trailing ';'.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : '\0';
    if (quoted && i < line.size()) {
      // A backslash skips the next character, so an escaped quote does not close the quoted text.
      if (c == '\\' && i + 1 < line.size()) {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    // A quote opens a quoted text only at the start of a word.
    if (c == '"' && i < line.size() && (i == start || IsBlank(line[i - 1]))) {
      quoted = true;
      continue;
    }
    // A '#' outside quotes ends the line; everything after it is ignored.
    const bool endOfLine = i == line.size() || c == '#';
    if (c != ';' && !endOfLine) continue;
    const std::string_view segment = Trim(line.substr(start, i - start));
    if (!segment.empty()) {
      try {
        UserAction action = ReadAction(segment, terminal);
        action.where = where;
        actions.push_back(std::move(action));
      } catch (const Mistake& mistake) {
        // The segment is prefixed here; Parse adds the place.
        throw Mistake{Quote(segment) + ": " + mistake.what};
      }
    }
    if (endOfLine) return;
    start = i + 1;
  }
}

// Lines are numbered from firstLine. The first mistake ends the whole parse: the result is a
// failure, and no action of the text is returned.
Result<std::vector<UserAction>> Parse(std::string_view text, const std::string& name, int firstLine,
                                      bool terminal) {
  std::vector<UserAction> actions;
  int lineNumber = firstLine;
  while (true) {
    // A last line without '\n' is still read; a trailing '\n' leaves an empty last line that adds
    // nothing.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::string where = name + ":" + std::to_string(lineNumber);
    try {
      ReadLine(line, where, terminal, actions);
    } catch (const Mistake& mistake) {
      return Fail(where + ": " + mistake.what);
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    ++lineNumber;
  }
  return actions;
}

// True for texts that, written unquoted, would read back differently or not at all: empty, blank
// at either edge, starting with a quote, or holding ';', '#' or a line break.
bool NeedsQuotes(const std::string& text) {
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"') return true;
  return text.find_first_of(";#\n") != std::string::npos;
}

}  // namespace

std::string AnswerWord(short answer) {
  for (const AnswerName& name : kAnswerNames) {
    if (name.answer == answer) return name.word;
  }
  return "answer " + std::to_string(answer);
}

// The low four bits of the style select the buttons; any other value there gives OK alone.
// Example: style 0x24 gives 4, so yes and no.
std::vector<short> MessageBoxAnswers(unsigned short style) {
  switch (style & 0xF) {
    case 1: return {kAnswerOk, kAnswerCancel};
    case 2: return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    case 3: return {kAnswerYes, kAnswerNo, kAnswerCancel};
    case 4: return {kAnswerYes, kAnswerNo};
    case 5: return {kAnswerRetry, kAnswerCancel};
    case 6: return {kAnswerCancel, kAnswerTryAgain, kAnswerContinue};
    default: return {kAnswerOk};
  }
}

std::string UserAction::Text() const {
  const std::string id = std::to_string(control);
  switch (kind) {
    case ActionKind::kClick: return "click " + id;
    case ActionKind::kSet: return "set " + id + (on ? " on" : " off");
    case ActionKind::kType: {
      // Quoting escapes each quote and backslash so that Unquote gives the text back.
      if (!NeedsQuotes(text)) return "type " + id + " " + text;
      std::string quoted = "\"";
      for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
      }
      return "type " + id + " " + quoted + "\"";
    }
    case ActionKind::kUp: return "up " + id;
    case ActionKind::kDown: return "down " + id;
    case ActionKind::kAnswer: return "answer " + AnswerWord(answer);
    case ActionKind::kMove: return "move " + std::to_string(x) + " " + std::to_string(y);
    case ActionKind::kShow: return "show";
    case ActionKind::kHelp: return "help";
  }
  return "?";
}

Result<std::vector<UserAction>> ParseScript(std::string_view text, const std::string& name) {
  return Parse(text, name, 1, false);
}

// line is the number that places and messages give to this line.
Result<std::vector<UserAction>> ParseTerminalLine(std::string_view text, const std::string& name, int line) {
  // One line: anything after a line break is not part of it.
  return Parse(text.substr(0, text.find('\n')), name, line, true);
}

DialogUser::~DialogUser() = default;

// By default a user keeps no actions back.
std::vector<UserAction> DialogUser::Unused() const { return {}; }

ScriptUser::ScriptUser(std::vector<UserAction> actions) : actions_(std::move(actions)) {}

// The view is ignored; actions come in list order, and none once the list is used up.
std::optional<UserAction> ScriptUser::NextAction(const UserView&) {
  if (next_ >= actions_.size()) return std::nullopt;
  return actions_[next_++];
}

// A script cannot be told why and try again, so every refusal fails the run.
bool ScriptUser::Refused(const UserAction&, const std::string&) { return false; }

std::vector<UserAction> ScriptUser::Unused() const {
  // Everything from the next action to deliver onward, in order.
  return std::vector<UserAction>(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end());
}

}  // namespace fxhost
