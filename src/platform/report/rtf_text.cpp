/*
 * Converts rich text both ways: a subset of RTF into simple HTML, and a QTextDocument into RTF.
 * The reader scans the text once, keeps a stack of character states for nested groups, and
 * collects paragraphs of equally formatted runs, from which the HTML is then written. The writer
 * walks the document's blocks and fragments and emits mostly words that the reader also
 * understands. A change to the words or escapes on one side should be checked against the other.
 */
#include "platform/report/rtf_text.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace report {

namespace {

// Windows-1252 characters 128 to 159 that are not Latin-1's.
const char16_t Cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// The formatting in force at one point of the text. An opening brace saves a copy and the closing
// brace restores it, so a change inside a group ends with the group.
struct TCharState {
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  // Set while inside a group whose text is not shown; nested groups inherit it through the copy.
  bool Skip = false;
  int UnicodeSkip = 1;
};

struct TRun {
  TCharState Format;
  std::u16string Text;
};

// An empty Align means no align attribute is written, which is how left-aligned text comes out.
struct TParagraph {
  std::string Align;
  std::vector<TRun> Runs;
};

// The lead byte shows the length and each later byte carries six bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Escapes the characters that HTML would read as markup. A newline can only come from \line here,
// since Read drops raw line ends, and so becomes a break within the paragraph.
void AppendHtml(std::string& out, char16_t c) {
  if (c == '&')
    out += "&amp;";
  else if (c == '<')
    out += "&lt;";
  else if (c == '>')
    out += "&gt;";
  else if (c == '\t')
    out += "&#9;";
  else if (c == '\n')
    out += "<br/>";
  else
    AppendUtf8(out, c);
}

// Groups that hold tables, settings or other data instead of body text. A name counts only as the
// first word of its group, and its case must match.
const std::set<std::string> SkippedDestinations = {"fonttbl",
                                                   "colortbl",
                                                   "stylesheet",
                                                   "info",
                                                   "pict",
                                                   "header",
                                                   "footer",
                                                   "headerl",
                                                   "headerr",
                                                   "footerl",
                                                   "footerr",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "generator",
                                                   "themedata",
                                                   "latentstyles",
                                                   "datastore",
                                                   "xmlnstbl",
                                                   "rsidtbl",
                                                   "mmathPr",
                                                   "pntext",
                                                   "listtext",
                                                   "object",
                                                   "field",
                                                   "fldinst",
                                                   "bkmkstart",
                                                   "bkmkend",
                                                   "filetbl",
                                                   "revtbl",
                                                   "pgdsctbl",
                                                   "userprops"};

// Reads one text for one call of Html: Read appends to FParagraphs, so a second call would add the
// text again. FText is only a view, so the caller's text must outlive the reader.
class TRtfReader {
 public:
  // Starts with one paragraph, because Put and Control use FParagraphs.back() without checking for
  // an empty list.
  explicit TRtfReader(std::string_view rtf) : FText(rtf) { FParagraphs.emplace_back(); }

  std::string Html() {
    Read();
    // A last paragraph without text is the one the final \par opened.
    if (FParagraphs.size() > 1 && FParagraphs.back().Runs.empty()) FParagraphs.pop_back();
    std::string html = "<html><body>";
    for (const TParagraph& paragraph : FParagraphs) {
      html += paragraph.Align.empty() ? "<p>" : "<p align=\"" + paragraph.Align + "\">";
      for (const TRun& run : paragraph.Runs) {
        // Closing tags are inserted at the front, so they come out in reverse order and nest
        // properly: bold then italic closes italic first.
        std::string open, close;
        if (run.Format.Bold) open += "<b>", close.insert(0, "</b>");
        if (run.Format.Italic) open += "<i>", close.insert(0, "</i>");
        if (run.Format.Underline) open += "<u>", close.insert(0, "</u>");
        if (run.Format.Strike) open += "<s>", close.insert(0, "</s>");
        html += open;
        for (char16_t c : run.Text) AppendHtml(html, c);
        html += close;
      }
      html += "</p>";
    }
    return html + "</body></html>";
  }

 private:
  void Read() {
    std::vector<TCharState> stack;
    TCharState state;
    bool groupStart = false;
    int pendingSkip = 0;
    size_t at = 0;
    while (at < FText.size()) {
      const char c = FText[at];
      if (c == '{') {
        stack.push_back(state);
        groupStart = true;
        ++at;
        continue;
      }
      if (c == '}') {
        // A closing brace without an opening one leaves the state as it is.
        if (!stack.empty()) {
          state = stack.back();
          stack.pop_back();
        }
        groupStart = false;
        ++at;
        continue;
      }
      // Line ends in the source only wrap it; real breaks are written as \par or \line.
      if (c == '\r' || c == '\n') {
        ++at;
        continue;
      }
      if (c != '\\') {
        if (pendingSkip > 0) {
          --pendingSkip;
        } else if (!state.Skip) {
          Put(state, static_cast<unsigned char>(c));
        }
        groupStart = false;
        ++at;
        continue;
      }
      // A control symbol or a control word.
      ++at;
      if (at >= FText.size()) break;
      const char next = FText[at];
      if (next == '\\' || next == '{' || next == '}') {
        if (!state.Skip) Put(state, static_cast<unsigned char>(next));
        ++at;
        groupStart = false;
        continue;
      }
      if (next == '\'') {
        // Two hex digits name one Windows-1252 character. \'e9 is 0xE9 directly, while \'80 falls
        // in the range 80 to 9F and is looked up at index 0, giving 0x20AC, the euro sign.
        const std::string hex(FText.substr(at + 1, 2));
        at += 3;
        // An escaped character counts as one fallback character, although it takes four in the
        // source.
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        const int code = static_cast<int>(std::strtol(hex.c_str(), nullptr, 16));
        if (!state.Skip) Put(state, code >= 0x80 && code < 0xA0 ? Cp1252High[code - 0x80] : char16_t(code));
        continue;
      }
      if (next == '*') {
        // \* at the start of a group marks a destination that a reader may ignore if it does not
        // know it; here the whole group is skipped.
        if (groupStart) state.Skip = true;
        ++at;
        continue;
      }
      // Of the other control symbols, \~ gives a no-break space and \_ a hyphen; the rest are
      // dropped without output.
      if (!std::isalpha(static_cast<unsigned char>(next))) {
        if (next == '~' && !state.Skip) Put(state, 0xA0);
        if (next == '_' && !state.Skip) Put(state, '-');
        ++at;
        continue;
      }
      std::string word;
      while (at < FText.size() && std::isalpha(static_cast<unsigned char>(FText[at]))) word += FText[at++];
      std::string digits;
      if (at < FText.size() && (FText[at] == '-' || std::isdigit(static_cast<unsigned char>(FText[at]))))
        digits += FText[at++];
      while (at < FText.size() && std::isdigit(static_cast<unsigned char>(FText[at]))) digits += FText[at++];
      // One space after a control word only ends it and is not text; a second space would be.
      if (at < FText.size() && FText[at] == ' ') ++at;
      // A minus sign without digits is no parameter. \b0 gives the word b with parameter 0, and a
      // bare \b has none.
      const bool hasParam = !digits.empty() && digits != "-";
      const long param = hasParam ? std::strtol(digits.c_str(), nullptr, 10) : 1;
      const bool starting = groupStart;
      groupStart = false;
      if (starting && SkippedDestinations.count(word)) state.Skip = true;
      // Words in a skipped group must not run, or a \par in there would open a paragraph in the
      // visible text.
      if (state.Skip) continue;
      Control(state, word, hasParam, param, pendingSkip);
    }
  }

  // Applies one control word to the character state or to the last paragraph, or puts the
  // character it stands for; unknown words do nothing. \par copies the alignment to the new
  // paragraph, as RTF keeps paragraph settings until \pard resets them.
  void Control(TCharState& state, const std::string& word, bool hasParam, long param, int& pendingSkip) {
    // A bare \b or \b1 turns the format on, \b0 turns it off.
    const bool on = !hasParam || param != 0;
    if (word == "b")
      state.Bold = on;
    else if (word == "i")
      state.Italic = on;
    else if (word == "ul")
      state.Underline = on;
    else if (word == "ulnone")
      state.Underline = false;
    else if (word == "strike")
      state.Strike = on;
    else if (word == "plain")
      state.Bold = state.Italic = state.Underline = state.Strike = false;
    else if (word == "par")
      FParagraphs.push_back({FParagraphs.back().Align, {}});
    else if (word == "pard")
      FParagraphs.back().Align.clear();
    else if (word == "ql")
      FParagraphs.back().Align.clear();
    else if (word == "qc")
      FParagraphs.back().Align = "center";
    else if (word == "qr")
      FParagraphs.back().Align = "right";
    else if (word == "qj")
      FParagraphs.back().Align = "justify";
    else if (word == "line")
      Put(state, '\n');
    else if (word == "tab")
      Put(state, '\t');
    else if (word == "bullet")
      Put(state, 0x2022);
    else if (word == "emdash")
      Put(state, 0x2014);
    else if (word == "endash")
      Put(state, 0x2013);
    else if (word == "lquote")
      Put(state, 0x2018);
    else if (word == "rquote")
      Put(state, 0x2019);
    else if (word == "ldblquote")
      Put(state, 0x201C);
    else if (word == "rdblquote")
      Put(state, 0x201D);
    else if (word == "uc" && hasParam)
      state.UnicodeSkip = static_cast<int>(param);
    else if (word == "u" && hasParam) {
      // RTF writes these codes as signed 16-bit numbers, so -4064 stands for 61472.
      Put(state, static_cast<char16_t>(param < 0 ? param + 65536 : param));
      pendingSkip = state.UnicodeSkip;
    }
  }

  void Put(const TCharState& state, char16_t c) {
    std::vector<TRun>& runs = FParagraphs.back().Runs;
    // Only the four visible formats are compared, so a change of UnicodeSkip does not split a run.
    const auto same = [&](const TCharState& f) {
      return f.Bold == state.Bold && f.Italic == state.Italic && f.Underline == state.Underline &&
             f.Strike == state.Strike;
    };
    if (runs.empty() || !same(runs.back().Format)) runs.push_back({state, {}});
    runs.back().Text += c;
  }

  std::string_view FText;
  std::vector<TParagraph> FParagraphs;
};

// Writes text so that it cannot be taken for RTF syntax. The space after \tab and \line ends the
// word; without it, letters that follow would join its name.
void AppendRtfText(std::string& out, const QString& text) {
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == QChar::LineSeparator || c == '\n') {
      out += "\\line ";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x100 && !(c >= 0x80 && c < 0xA0)) {
      static const char* const hex = "0123456789abcdef";
      out += "\\'";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
}

}  // namespace

bool IsRtf(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // After leading white space the text must start with these five characters. For blank text, at
  // equals the size and substr gives an empty view, so the answer is false.
  return text.substr(at, 5) == "{\\rtf";
}

std::string RtfToHtml(std::string_view rtf) {
  return TRtfReader(rtf).Html();
}

std::string DocumentToRtf(const QTextDocument& document) {
  // The code page named here is the one in which the \' escapes of AppendRtfText are read.
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Clears the alignment carried over from the block before; a left-aligned block then needs no
    // word of its own.
    out += "\\pard";
    const Qt::Alignment align = block.blockFormat().alignment();
    if (align & Qt::AlignHCenter)
      out += "\\qc";
    else if (align & Qt::AlignRight)
      out += "\\qr";
    else if (align & Qt::AlignJustify)
      out += "\\qj";
    out += ' ';
    // An item of any list, numbered ones included, becomes a bullet and a tab; the list itself is
    // not written.
    if (block.textList() != nullptr) out += "\\bullet\\tab ";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      // The braces keep the formats to this fragment, so none has to be turned off again.
      out += '{';
      // Weights below QFont::Bold, such as DemiBold, are written as normal text.
      if (format.fontWeight() >= QFont::Bold) out += "\\b";
      if (format.fontItalic()) out += "\\i";
      if (format.fontUnderline()) out += "\\ul";
      if (format.fontStrikeOut()) out += "\\strike";
      out += ' ';
      AppendRtfText(out, fragment.text());
      out += '}';
    }
    // The last block also ends with \par; TRtfReader::Html removes the empty paragraph that this
    // opens.
    out += "\\par\n";
  }
  return out + "}\n";
}

}  // namespace report
