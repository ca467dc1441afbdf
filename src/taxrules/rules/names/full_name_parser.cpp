/*
 * Sorts the words of a full name into title, given names, last name and suffix by looking them up
 * in the parser lists. SplitFullName drives the work: ParseParts fills a local TNameParts, and a
 * closing step joins the prefix to the last name, writes the lines and re-cases them. ParseParts
 * first places words from left to right and then corrects the result, so its later steps depend on
 * the earlier ones.
 */
#include "taxrules/rules/names/full_name_parser.h"

#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// Periods and blanks are dropped from the word before the lookup, so "M.D." is looked up as "MD";
// a list key that itself holds a period or blank never matches.
bool IsNameListWord(const TParserWordList& list, std::string_view word) {
  std::string key;
  key.reserve(word.size());
  for (char ch : word) {
    if (ch != '.' && ch != ' ') key += ch;
  }
  return list.Find(key) != nullptr;
}

bool IsBlankNamePart(std::string_view text) {
  return Trim(text).empty();
}

std::string JoinNameWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) AppendWord(text, word);
  return text;
}

}  // namespace

struct TFullNameParser::TNameParts {
  std::string Title, First, Middle, Last, Suffix, Prefix;
  bool Business = false;
};

TFullNameParser::TFullNameParser(const TParserINICache& cache)
    : FTitle(cache.Title()),
      FSuffix(cache.Suffix()),
      FBusinessWords(cache.BusinessWords()),
      FLastNameSuffixes(cache.LastNameSuffixes()),
      FProperCase(cache) {}

bool TFullNameParser::IsTitle(std::string_view word) const {
  return IsNameListWord(FTitle, word);
}

bool TFullNameParser::IsSuffix(std::string_view word) const {
  return IsNameListWord(FSuffix, word);
}

bool TFullNameParser::IsBusiness(std::string_view word) const {
  return IsNameListWord(FBusinessWords, word);
}

bool TFullNameParser::IsLastNameSuffix(std::string_view word) const {
  return IsNameListWord(FLastNameSuffixes, word);
}

void TFullNameParser::ParseParts(std::string_view fullName, TNameParts& parts) const {
  // Name order: a comma, or with AssumeLastNameFirst the first blank, ends the last name.
  const std::string name = Trim(fullName);
  size_t cut = name.find(',');
  bool reversed = cut != std::string::npos;
  if (!reversed && FAssumeLastNameFirst) {
    cut = name.find(' ');
    reversed = true;
  }

  std::string toParse = name;
  if (cut != std::string::npos) {
    parts.Last = Trim(std::string_view(name).substr(0, cut));
    std::vector<std::string> given;
    // Suffix words are lifted out wherever they stand after the cut: with JR listed, "SMITH, JOHN
    // JR A" leaves "JOHN A" to parse.
    for (std::string& word : SplitAtBlanks(Trim(std::string_view(name).substr(cut + 1)))) {
      if (IsSuffix(word)) {
        AppendWord(parts.Suffix, word);
      } else {
        given.push_back(std::move(word));
      }
    }
    toParse = JoinNameWords(given);
  }

  const std::vector<std::string> words = SplitAtBlanks(toParse);
  const bool commas = !words.empty() && words.front().find(',') != std::string::npos;
  for (const std::string& typed : words) {
    const std::string word = Trim(typed);
    if (IsBusiness(word)) {
      // One business word settles the whole name, so sorting stops; the parts gathered so far are
      // discarded at the end.
      parts.Business = true;
      break;
    }
    if (IsTitle(word)) {
      if (!word.empty()) parts.Title = parts.Title.empty() ? word : parts.Title + " & " + word;
    } else if (IsSuffix(word) && !IsBlankNamePart(parts.Last)) {
      AppendWord(parts.Suffix, word);
    } else if (IsLastNameSuffix(word) && parts.Prefix.empty()) {
      // Held apart so that the later steps cannot push it into the middle name. With VAN listed,
      // "JOHN VAN BERG" ends with LASTNAME "VAN BERG"; a second listed word is placed like an
      // ordinary one.
      parts.Prefix = word;
    } else if (commas) {
      if (IsBlankNamePart(parts.Last)) {
        std::string last = word;
        std::erase(last, ',');
        parts.Last = last;
      } else if (IsBlankNamePart(parts.First)) {
        parts.First = word;
      } else {
        AppendWord(parts.Middle, word);
      }
    } else if (IsBlankNamePart(parts.First)) {
      parts.First = word;
    } else if (IsBlankNamePart(parts.Middle) || reversed) {
      AppendWord(parts.Middle, word);
    } else {
      AppendWord(parts.Last, word);
    }
  }

  // Words left over move up: a lone word is the last name, a trailing suffix word is the suffix.
  if (!commas) {
    if (IsBlankNamePart(parts.Last) && IsBlankNamePart(parts.Middle)) {
      parts.Last = parts.First;
      parts.First.clear();
      parts.Middle.clear();
    }
    if (IsBlankNamePart(parts.Last) && !IsBlankNamePart(parts.Middle)) {
      parts.Last = parts.Middle;
      parts.Middle.clear();
    }
    // With JR listed, "JOHN SMITH JR" arrives here as Middle SMITH and Last JR, because JR was
    // read while Last was still blank. This makes it Last SMITH and Suffix JR.
    if (IsSuffix(parts.Last) && IsBlankNamePart(parts.Suffix) && !IsBlankNamePart(parts.Middle)) {
      parts.Suffix = parts.Last;
      parts.Last = parts.Middle;
      parts.Middle.clear();
    }
  }

  // Of a last name of several words only the final one stays (first name first).
  if (!reversed) {
    const std::vector<std::string> lastWords = SplitAtBlanks(parts.Last);
    if (lastWords.size() > 1) {
      // "JOHN A B SMITH" arrives with Middle A and Last "B SMITH" and leaves with Middle "A B" and
      // Last SMITH.
      for (size_t i = 0; i + 1 < lastWords.size(); ++i) AppendWord(parts.Middle, lastWords[i]);
      parts.Last = lastWords.back();
    }
  }
  // A joint name ('JOHN AND MARY SMITH') keeps both given names together.
  const std::string middle = UpperCase(parts.Middle);
  // Must follow the step above: Middle is only "AND" until MARY is moved in from Last, and the
  // search needs a blank after the word.
  if (middle.find("AND ") != std::string::npos || middle.find("& ") != std::string::npos) {
    AppendWord(parts.First, parts.Middle);
    parts.Middle.clear();
  }

  if (parts.Business) {
    parts = TNameParts{};
    parts.Last = std::string(fullName);
  }
}

void TFullNameParser::SplitFullName(std::string_view fullName, TStringList& lines) const {
  lines.Clear();
  TNameParts parts;
  // Runs after success and failure alike, so the caller gets all five lines even when parsing
  // throws, with the parts filled by then.
  const auto finish = [&] {
    if (StripPunctuation) {
      for (std::string* part : {&parts.Title, &parts.First, &parts.Middle, &parts.Last, &parts.Suffix, &parts.Prefix})
        *part = RemovePunctuation(*part);
    }
    // Tests the original text, because ParseParts has already split the placeholder into separate
    // words.
    const bool toBeAssigned = IsToBeAssigned(fullName);
    if (toBeAssigned) {
      parts = TNameParts{};
      parts.Last = ToBeAssignedName;
    }
    std::string last = parts.Prefix;
    AppendWord(last, parts.Last);
    lines.Add("TITLE=" + parts.Title);
    lines.Add("FIRSTNAME=" + parts.First);
    lines.Add("MIDDLENAME=" + parts.Middle);
    lines.Add("LASTNAME=" + Trim(last));
    lines.Add("SUFFIX=" + parts.Suffix);
    if (!toBeAssigned) ConvertStringCase(CaseMode, lines, FProperCase);
  };
  try {
    if (!IsBlankNamePart(fullName)) ParseParts(fullName, parts);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}
