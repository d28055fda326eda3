/*
 * Works out from a file's first bytes, and sometimes its name, what kind of score it holds: a zip
 * archive taken as compressed MusicXML, MusicXML text or JSON. Otherwise it fails with a message
 * that says what the file is and how to get a readable score from it. ProbeScoreContent checks
 * fixed signatures and text encodings first. Zip data goes to ProbeZip, which reads entry names
 * from the central directory, and text goes to PrologScanner, which walks the XML prolog up to the
 * root element. The name is used only through its extension, to choose advice when the content
 * settles nothing, and UTF-16 text is decoded before scanning and may only be MusicXML.
 */
#include "fxhost/formats/musicxml/content_probe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fxhost/formats/musicxml/text_encoding.h"

namespace fxhost::musicxml {

namespace {

// Lowercases the text after the last dot, but only when that dot comes after the last '/', so
// "scores.d/piece" has no extension and "Piece.MXL" gives "mxl".
std::string LowerExtension(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Score files of other programs, known by their name when their content is
// none of ours: what they are and how to get MusicXML out of them.
struct OtherProgram {
  std::string_view extension;
  std::string_view advice;
};
// Two spellings of one kind share their advice, and matching goes through LowerExtension, so case
// does not matter; no row has an empty extension, so a name without one never matches.
constexpr std::array<OtherProgram, 8> kOtherPrograms = {{
    {"mscz", "this is a MuseScore file; export MusicXML from MuseScore (File > Export) and open that"},
    {"mscx", "this is a MuseScore file; export MusicXML from MuseScore (File > Export) and open that"},
    {"mus", "this is a Finale file; export MusicXML from Finale (File > Export > MusicXML) and open that"},
    {"musx", "this is a Finale file; export MusicXML from Finale (File > Export > MusicXML) and open that"},
    {"sib",
     "this is a Sibelius file; export MusicXML from Sibelius (File > Export > MusicXML) and open that"},
    {"dorico", "this is a Dorico file; export MusicXML from Dorico (File > Export > MusicXML) and open that"},
    {"mid",
     "this is a MIDI file, which holds no score fxhost reads; open the score it came from, as "
     "MusicXML"},
    {"midi",
     "this is a MIDI file, which holds no score fxhost reads; open the score it came from, as "
     "MusicXML"},
}};

constexpr std::string_view kMuseScore =
    "this is a MuseScore file; export MusicXML from MuseScore (File > Export) and open that";

// Returns an empty view when no row matches, which callers test to fall through to their own
// message.
std::string_view AdviceForName(std::string_view name) {
  const std::string extension = LowerExtension(name);
  for (const OtherProgram& program : kOtherPrograms) {
    if (program.extension == extension) return program.advice;
  }
  return {};
}

// Little-endian reads, as the zip format stores its numbers; the caller must keep at + 1 (at + 3
// for Le32) inside b.
std::uint32_t Le16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]))
                                                 << 8;
}
std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// The names of a zip archive's entries, from its central directory; empty
// when it cannot be found (the archive reader says what is wrong then).
std::vector<std::string_view> ZipEntryNames(std::string_view zip) {
  std::vector<std::string_view> names;
  // 22 bytes is the size of a zip end-of-central-directory record with no comment, so shorter data
  // cannot hold one.
  if (zip.size() < 22) return names;
  // The end record is in the last 22 + 65535 bytes (its comment may be that long).
  const std::size_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
  // Walks backward from the last place the record could start, size - 22, down to lowest; for
  // example, a 100-byte archive is tried at 78 down to 0.
  for (std::size_t end = zip.size() - 22 + 1; end-- > lowest;) {
    if (zip.compare(end, 4, "PK\5\6") != 0) continue;
    // Offset 10 of the end record holds the total entry count and offset 16 the start of the
    // central directory; both reads stay inside zip because end is at most size - 22.
    const std::size_t count = Le16(zip, end + 10);
    std::size_t at = Le32(zip, end + 16);
    // Stops at the count, at a header that would run past the data, or at a header without its
    // signature, keeping the names found so far.
    for (std::size_t i = 0; i < count && at + 46 <= zip.size() && zip.compare(at, 4, "PK\1\2") == 0; ++i) {
      const std::size_t nameLength = Le16(zip, at + 28);
      // Each central directory header is 46 fixed bytes followed by the name, extra field and
      // comment, whose lengths sit at offsets 28, 30 and 32.
      const std::size_t next = at + 46 + nameLength + Le16(zip, at + 30) + Le16(zip, at + 32);
      if (at + 46 + nameLength > zip.size()) break;
      // Names are views into zip, so they stay valid only as long as the bytes passed in.
      names.push_back(zip.substr(at + 46, nameLength));
      at = next;
    }
    // Only the first signature found from the end is used, even when its directory yields no
    // names.
    break;
  }
  return names;
}

Result<ScoreContent> ProbeZip(std::string_view bytes, std::string_view name) {
  const std::vector<std::string_view> entries = ZipEntryNames(bytes);
  bool container = false;
  for (std::string_view entry : entries) {
    // An entry ending in ".mscx" anywhere in the archive fails at once with the kMuseScore advice,
    // before the container check.
    if (entry.ends_with(".mscx")) return Fail(std::string(kMuseScore));
    container = container || entry == "META-INF/container.xml";
  }
  // An archive whose entries were read but that lacks META-INF/container.xml fails only when its
  // extension has advice; otherwise, and also when no entries were found, it is passed on as
  // compressed MusicXML.
  if (!entries.empty() && !container) {
    if (const std::string_view advice = AdviceForName(name); !advice.empty())
      return Fail(std::string(advice));
  }
  return ScoreContent::kCompressedMusicXml;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool EndsName(char c) { return IsSpace(c) || c == '/' || c == '>'; }

// Scans the prolog of XML text (UTF-8) up to the root element, as a parser
// would: declaration, comments, processing instructions and a DOCTYPE whose
// internal subset may hold quoted '>' and ']', comments and declarations.
class PrologScanner {
 public:
  PrologScanner(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  Result<ScoreContent> Scan() {
    bool markup = false;  // a prolog item was seen, so this is XML
    for (;;) {
      while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
      if (at_ >= text_.size()) {
        // Whitespace with no prolog item before it counts as an empty file; after a prolog item it
        // means the root is missing.
        if (markup) return Fail(Line(at_) + ": the file ends before its root element");
        return Fail("the file is empty");
      }
      // The first non-space character that does not open markup decides between JSON and misplaced
      // text.
      if (text_[at_] != '<') return NotMarkup(markup);
      const std::size_t start = at_;
      if (Starts("<?")) {
        if (!SkipPast("?>"))
          return Fail(Line(start) + ": a processing instruction that never ends (no \"?>\")");
      } else if (Starts("<!--")) {
        if (!SkipPast("-->")) return Fail(Line(start) + ": a comment that never ends (no \"-->\")");
      } else if (Starts("<!DOCTYPE")) {
        if (!SkipDoctype()) return Fail(Line(start) + ": a <!DOCTYPE that never ends");
      } else if (Starts("<!")) {
        return Fail(Line(start) +
                    ": markup before the root element that is neither a comment, a processing instruction "
                    "nor a <!DOCTYPE");
      } else {
        // Any other '<' is taken as the start of the root element.
        return Root(start);
      }
      markup = true;
    }
  }

 private:
  bool Starts(std::string_view prefix) const { return text_.compare(at_, prefix.size(), prefix) == 0; }
  bool SkipPast(std::string_view end) {
    // The search starts past the opener's first two characters, so those are never taken as part
    // of the closer.
    const std::size_t found = text_.find(end, at_ + 2);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }
  // Past a quoted literal starting at at_; false when it never closes.
  bool SkipQuoted() {
    // Looks for the same quote character that opened the literal, so a single quote inside double
    // quotes does not end it.
    const std::size_t close = text_.find(text_[at_], at_ + 1);
    if (close == std::string_view::npos) return false;
    at_ = close + 1;
    return true;
  }
  bool SkipDoctype() {
    // Steps over the nine characters of "<!DOCTYPE"; quoted literals and the internal subset are
    // skipped whole, so a '>' inside them does not end the declaration.
    at_ += 9;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '>') {
        ++at_;
        return true;
      }
      if (c == '"' || c == '\'') {
        if (!SkipQuoted()) return false;
      } else if (c == '[') {
        if (!SkipInternalSubset()) return false;
      } else {
        ++at_;
      }
    }
    return false;
  }
  // Ends at the first ']' outside comments, processing instructions and quoted literals, so in
  // [<!ENTITY e "a]b">] the quoted ']' is passed over.
  bool SkipInternalSubset() {
    ++at_;
    while (at_ < text_.size()) {
      if (text_[at_] == ']') {
        ++at_;
        return true;
      }
      if (Starts("<!--")) {
        if (!SkipPast("-->")) return false;
      } else if (Starts("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (text_[at_] == '"' || text_[at_] == '\'') {
        if (!SkipQuoted()) return false;
      } else {
        ++at_;
      }
    }
    return false;
  }

  Result<ScoreContent> NotMarkup(bool markup) const {
    const char c = text_[at_];
    // A leading '{' or '[' with no XML markup before it is taken as JSON.
    if (!markup && (c == '{' || c == '[')) return ScoreContent::kJson;
    // A score root anywhere in the text means MusicXML with stray text in front, so the XML
    // message wins over extension advice.
    const bool scoreFollows = text_.find("<score-partwise") != std::string_view::npos ||
                              text_.find("<score-timewise") != std::string_view::npos;
    if (markup || scoreFollows) {
      return Fail(Line(at_) +
                  ": text before the root element (XML allows only a declaration, comments, processing "
                  "instructions and a <!DOCTYPE there)");
    }
    // Extension advice comes before the .mxl message and the JSON fallback, so a file named for
    // another program is described by that name.
    if (const std::string_view advice = AdviceForName(name_); !advice.empty())
      return Fail(std::string(advice));
    if (LowerExtension(name_) == "mxl") {
      return Fail(
          "not a zip archive, as a compressed MusicXML (.mxl) file is; it may be damaged or cut short");
    }
    return ScoreContent::kJson;  // the JSON reader says what is wrong
  }

  Result<ScoreContent> Root(std::size_t start) const {
    std::size_t end = start + 1;
    while (end < text_.size() && !EndsName(text_[end])) ++end;
    const std::string_view root = text_.substr(start + 1, end - start - 1);
    if (root == "score-partwise" || root == "score-timewise") return ScoreContent::kMusicXml;
    if (root == "museScore") return Fail(std::string(kMuseScore));
    // Root names longer than 40 characters are cut in the message, and "..." marks the cut.
    constexpr std::size_t kShown = 40;
    return Fail(Line(start) + ": the root element is <" + std::string(root.substr(0, kShown)) +
                (root.size() > kShown ? "...>" : ">") + ", not a MusicXML <score-partwise>");
  }

  std::string Line(std::size_t offset) const {
    const std::size_t upTo = std::min(offset, text_.size());
    return "line " + std::to_string(1 + std::count(text_.begin(),
                                                   text_.begin() + static_cast<std::ptrdiff_t>(upTo), '\n'));
  }

  std::string_view text_;
  std::string_view name_;
  std::size_t at_ = 0;
};

bool StartsUtf16(std::string_view b) {
  if (b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) return true;
  // Without a byte order mark, exactly one zero among the first two bytes is taken as UTF-16, as
  // with a '<' followed by a zero byte; two zeros or none are not.
  return b.size() >= 2 && (b[0] == '\0') != (b[1] == '\0');
}

}  // namespace

Result<ScoreContent> ProbeScoreContent(std::string_view bytes, std::string_view name) {
  // A zip local file header signature sends the bytes to ProbeZip, while an end record at the very
  // start means an archive with no entries.
  if (bytes.starts_with("PK\3\4")) return ProbeZip(bytes, name);
  if (bytes.starts_with("PK\5\6")) return Fail("an empty zip archive: it holds no score");
  if (bytes.starts_with("MThd")) {
    return Fail(
        "this is a Standard MIDI file, which holds no score fxhost reads; open the score it came "
        "from, as MusicXML");
  }
  if (bytes.starts_with("%PDF")) {
    return Fail("this is a PDF document; open the score it was printed from, exported as MusicXML");
  }
  // The UTF-32 marks are tested before the UTF-16 test below, since the little-endian UTF-32 mark
  // begins with the little-endian UTF-16 one.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return Fail("the file is UTF-32 text; save it as UTF-8");
  }
  if (bytes.starts_with("\xEF\xBB\xBF") && StartsUtf16(bytes.substr(3))) {
    return Fail(
        "a UTF-8 byte order mark followed by UTF-16 text: the file mixes two encodings; save it "
        "again as UTF-8");
  }
  // Text that is not UTF-16 is scanned in place as UTF-8, with a UTF-8 byte order mark dropped
  // first.
  if (!StartsUtf16(bytes)) {
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return PrologScanner(text, name).Scan();
  }
  Result<DecodedText> decoded = DecodeText(bytes);
  if (!decoded) return decoded.failure();
  // Line numbers in messages from this scan count lines of the decoded text.
  Result<ScoreContent> content = PrologScanner(decoded->utf8, name).Scan();
  // UTF-16 text is accepted only as MusicXML, so a JSON result becomes a failure that asks for
  // UTF-8.
  if (content && *content == ScoreContent::kJson) {
    return Fail("the file looks like UTF-16 text; save it as UTF-8 to read it as a JSON score file");
  }
  return content;
}

}  // namespace fxhost::musicxml
