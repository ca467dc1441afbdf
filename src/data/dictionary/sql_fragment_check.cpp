/*
 * Decides whether a filter, an ORDER BY list or a query's text from FROM on keeps to the words and
 * names it may use, and throws ESqlFragmentRefused at the first thing that does not. Each entry
 * point cuts the whole text into tokens, then walks them by index. Filters admit the table's
 * columns and a fixed word list; inside a sub-select other names are free, but the callbacks in
 * TSqlFragmentNames are asked about relations. The text itself is not changed, and its grammar is
 * not checked.
 */
#include "data/dictionary/sql_fragment_check.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "ground/values/text_basics.h"

namespace {

// Parameter covers both :name and ?. Symbol is always a single character, so <= arrives as two
// tokens.
enum class TFragmentTokenKind { Word, QuotedName, Text, Number, Parameter, Symbol };

// Text literals lose their quotes too, so only Kind tells the literal 'NULL' from the word NULL.
// Compare Kind together with Value.
struct TFragmentToken {
  TFragmentTokenKind Kind;
  std::string Value;  // words upper-cased; quoted names without their quotes
};

// The SQL words and functions a filter may use besides column names.
constexpr std::string_view kFilterWords[] = {
    "AND", "OR", "NOT", "IS", "NULL", "LIKE", "ESCAPE", "IN", "BETWEEN", "STARTING", "STARTS", "WITH", "CONTAINING",
    "SIMILAR", "TO", "DISTINCT", "FROM", "FOR", "TRUE", "FALSE", "UNKNOWN", "CASE", "WHEN", "THEN", "ELSE", "END",
    "UPPER", "LOWER", "TRIM", "BOTH", "LEADING", "TRAILING", "SUBSTRING", "POSITION", "CHAR_LENGTH", "COALESCE",
    "NULLIF", "IIF", "ABS", "ROUND", "CAST", "AS", "EXTRACT", "YEAR", "MONTH", "DAY", "DATEADD", "DATEDIFF", "DATE",
    "TIME", "TIMESTAMP", "INTEGER", "BIGINT", "SMALLINT", "VARCHAR", "CHAR", "NUMERIC", "DECIMAL", "DOUBLE",
    "PRECISION", "CURRENT_DATE", "CURRENT_TIMESTAMP",
    // Tests of a sub-select's rows.
    "EXISTS", "SINGULAR", "ANY", "SOME", "ALL",
    // The schema's substring function of parcel numbers.
    "SUBSTR255"};

// Words of another statement, or of a select that changes or locks rows,
// refused in sub-selects too.
constexpr std::string_view kStatementWords[] = {
    "INSERT", "UPDATE", "DELETE",   "MERGE",     "UPSERT",    "EXECUTE", "EXEC",   "PROCEDURE", "BLOCK",
    "INTO",   "UNION",  "GRANT",    "REVOKE",    "DROP",      "ALTER",   "CREATE", "RECREATE",  "DECLARE",
    "SET",    "COMMIT", "ROLLBACK", "SAVEPOINT", "RETURNING", "LOCK",    "NEXT",   "GEN_ID"};

// The words of a select's clauses, which a '(' may follow without a call.
constexpr std::string_view kClauseWords[] = {"SELECT", "WHERE", "ON",    "HAVING", "GROUP", "BY",    "ORDER", "JOIN",
                                             "LEFT",   "RIGHT", "INNER", "OUTER",  "FULL",  "FIRST", "SKIP"};

// The aggregates a sub-select may compute besides the filter's functions.
constexpr std::string_view kAggregateWords[] = {"COUNT", "SUM", "MIN", "MAX", "AVG", "LIST", "MAXVALUE", "MINVALUE"};

// The lists hold capitals and the comparison is exact, so the word must come upper-cased, as
// FragmentTokens delivers it.
template <std::size_t N>
bool IsOneOf(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// ASCII letters only: an accented letter outside quotes starts no word and is refused as a
// character.
bool IsWordStart(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool IsWordPart(char ch) {
  // A '$' may continue a name but not begin one.
  return IsWordStart(ch) || (ch >= '0' && ch <= '9') || ch == '$';
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Being noreturn, it lets callers carry on without a return or break after a refusal.
[[noreturn]] void RefuseFragment(std::string_view fragment, const std::string& why) {
  throw ESqlFragmentRefused("The SQL text \"" + std::string(fragment) + "\" is refused: " + why + ".");
}

// Splits the fragment into tokens, refusing comments, statement ends,
// unclosed quotes and characters no fragment needs.
std::vector<TFragmentToken> FragmentTokens(std::string_view text) {
  std::vector<TFragmentToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (IsBlankOrControl(ch)) {
      ++i;
    } else if (ch == '\'' || ch == '"') {
      std::string value;
      std::size_t j = i + 1;
      for (;; ++j) {
        // Reaching the end inside the quotes refuses the text, so the rest of a statement cannot
        // be drawn into the literal.
        if (j >= text.size()) RefuseFragment(text, "a quote is not closed");
        if (text[j] == ch) {
          // A doubled quote stands for one quote character: 'it''s' gives the value it's, and the
          // second quote is skipped so it does not end the literal.
          if (j + 1 < text.size() && text[j + 1] == ch) {
            value += ch;
            ++j;
            continue;
          }
          break;
        }
        value += text[j];
      }
      tokens.push_back({ch == '\'' ? TFragmentTokenKind::Text : TFragmentTokenKind::QuotedName, value});
      i = j + 1;
    } else if (IsWordStart(ch)) {
      std::size_t j = i;
      while (j < text.size() && IsWordPart(text[j])) ++j;
      // Unquoted SQL names ignore case, so taxyear and TaxYear both become TAXYEAR before any
      // comparison.
      const std::string word = UpperCase(text.substr(i, j - i));
      // q'{...}' quotes with a character of its choice: its end is not a quote.
      if (word == "Q" && j < text.size() && text[j] == '\'') RefuseFragment(text, "q'...' literals are not allowed");
      tokens.push_back({TFragmentTokenKind::Word, word});
      i = j;
    } else if (IsDigit(ch) || (ch == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
      std::size_t j = i;
      while (j < text.size() && (IsDigit(text[j]) || text[j] == '.')) ++j;
      // Both 12AND and 1e5 stop here, so exponent notation is not available in a fragment.
      if (j < text.size() && IsWordPart(text[j])) RefuseFragment(text, "a number runs into a name");
      tokens.push_back({TFragmentTokenKind::Number, std::string(text.substr(i, j - i))});
      i = j;
    } else if (ch == ':' && i + 1 < text.size() && IsWordStart(text[i + 1])) {
      std::size_t j = i + 1;
      while (j < text.size() && IsWordPart(text[j])) ++j;
      // The token keeps its colon and the case as written. A ':' before anything but a letter or
      // underscore falls through to the refusal of characters.
      tokens.push_back({TFragmentTokenKind::Parameter, std::string(text.substr(i, j - i))});
      i = j;
    } else if (ch == '?') {
      tokens.push_back({TFragmentTokenKind::Parameter, "?"});
      ++i;
    } else if ((ch == '-' && i + 1 < text.size() && text[i + 1] == '-') ||
               (ch == '/' && i + 1 < text.size() && text[i + 1] == '*')) {
      // This has to be tested before the symbols, whose list contains '-', '/' and '*'. It also
      // refuses 1--2, while 1 - -2 passes.
      RefuseFragment(text, "comments are not allowed");
    } else if (std::string_view("=<>!+-*/|(),.^~").find(ch) != std::string_view::npos) {
      tokens.push_back({TFragmentTokenKind::Symbol, std::string(1, ch)});
      ++i;
    } else {
      // Semicolons, brackets and braces end up here; inside quotes they are ordinary text.
      RefuseFragment(text, std::string("the character '") + ch + "' is not allowed");
    }
  }
  return tokens;
}

bool IsKnownColumn(const TSqlFragmentNames& names, std::string_view upperName) {
  // Columns must hold capitals for plain words to match, as those arrive upper-cased. A quoted
  // name is compared in the case it was written in.
  return std::find(names.Columns.begin(), names.Columns.end(), upperName) != names.Columns.end();
}

bool IsSymbol(const std::vector<TFragmentToken>& tokens, std::size_t i, std::string_view symbol) {
  // An index past the end answers false, so callers may look ahead without testing the range.
  return i < tokens.size() && tokens[i].Kind == TFragmentTokenKind::Symbol && tokens[i].Value == symbol;
}

// Whether a column reference (plain, quoted or qualified by the table)
// starts at token i; on success i moves past it. An unknown qualifier or a
// qualified unknown column is refused at once.
bool TakeColumn(std::string_view fragment, const std::vector<TFragmentToken>& tokens, std::size_t& i,
                const TSqlFragmentNames& names) {
  // The index must be in range; the callers' loops see to that.
  const TFragmentToken& token = tokens[i];
  if (token.Kind != TFragmentTokenKind::Word && token.Kind != TFragmentTokenKind::QuotedName) return false;
  if (IsSymbol(tokens, i + 1, ".")) {
    const bool ownTable =
        token.Kind == TFragmentTokenKind::Word ? token.Value == UpperCase(names.Table) : token.Value == names.Table;
    // A filter knows one table only, so an alias or another table's name before the '.' is refused
    // even if the column exists.
    if (!ownTable) RefuseFragment(fragment, "\"" + token.Value + "\" is not " + std::string(names.Table));
    // The length is tested first, as the text may end after the '.'. The kind matters as well,
    // since the literal 'TAXYEAR' has the same Value as the column TAXYEAR.
    if (i + 2 >= tokens.size() || !IsKnownColumn(names, tokens[i + 2].Value) ||
        (tokens[i + 2].Kind != TFragmentTokenKind::Word && tokens[i + 2].Kind != TFragmentTokenKind::QuotedName)) {
      RefuseFragment(fragment, "it names no column of " + std::string(names.Table) + " after \"" + token.Value + ".\"");
    }
    // Table, '.' and column are three tokens: with PARCELS at index 4, i goes on at 7.
    i += 3;
    return true;
  }
  // No refusal for a plain unknown name, because the caller may still accept it as an SQL word.
  if (!IsKnownColumn(names, token.Value)) return false;
  ++i;
  return true;
}

bool IsWord(const std::vector<TFragmentToken>& tokens, std::size_t i, std::string_view word) {
  return i < tokens.size() && tokens[i].Kind == TFragmentTokenKind::Word && tokens[i].Value == word;
}

// The index of the ')' that closes the '(' at `open`, or `end` when none does.
std::size_t ClosingParenthesis(const std::vector<TFragmentToken>& tokens, std::size_t open, std::size_t end) {
  int depth = 0;
  for (std::size_t i = open; i < end; ++i) {
    if (IsSymbol(tokens, i, "(")) ++depth;
    // The token at open must be the '(' itself, so that the depth is 1 before the first ')' is
    // met. For ( A ( B ) ) from index 0 the answer is 5.
    if (IsSymbol(tokens, i, ")") && --depth == 0) return i;
  }
  return end;
}

// A name followed by '(' calls a function: only the built-in ones a filter
// or an aggregate uses are admitted, never a stored function.
void CheckCall(std::string_view fragment, const std::vector<TFragmentToken>& tokens, std::size_t i) {
  // At the first token i - 1 wraps round to the largest size_t, which IsSymbol answers with false.
  // The test of the '.' before a name keeps PKG.COUNT( from counting as the built-in COUNT. Clause
  // words pass because ON ( or WHERE ( is no call.
  if (!IsSymbol(tokens, i + 1, "(")) return;
  const TFragmentToken& token = tokens[i];
  const bool builtIn = token.Kind == TFragmentTokenKind::Word &&
                       (IsOneOf(kFilterWords, token.Value) || IsOneOf(kAggregateWords, token.Value) ||
                        IsOneOf(kClauseWords, token.Value)) &&
                       !IsSymbol(tokens, i - 1, ".");
  if (!builtIn) RefuseFragment(fragment, "\"" + token.Value + "\" is not a function a condition may call");
}

// Declared ahead because the two functions call each other for sub-selects within sub-selects.
std::size_t CheckSubSelectTokens(std::string_view fragment, const std::vector<TFragmentToken>& tokens,
                                 std::size_t begin, std::size_t end, const TSqlFragmentNames& names);

// The '(' at `open` starts a sub-select: it is checked up to its ')', and the
// index after that is returned.
std::size_t CheckSubSelect(std::string_view fragment, const std::vector<TFragmentToken>& tokens, std::size_t open,
                           std::size_t end, const TSqlFragmentNames& names) {
  const std::size_t close = ClosingParenthesis(tokens, open, end);
  if (close == end) RefuseFragment(fragment, "a '(' is not closed");
  // Leaving this callback unset is how a caller turns sub-selects off.
  if (!names.IsSchemaRelation) RefuseFragment(fragment, "sub-selects are not allowed here");
  // Two tokens are skipped, the '(' and SELECT. For ( SELECT X FROM A ) at indexes 0 to 5 the
  // check covers 2 to 4, and the caller goes on at 6.
  CheckSubSelectTokens(fragment, tokens, open + 2, close, names);
  return close + 1;
}

// The tokens [begin, end) of a select after its SELECT: names of its own
// tables and aliases are free, but every FROM and JOIN names a table or view
// of the schema and nothing outside a select's words is admitted.
std::size_t CheckSubSelectTokens(std::string_view fragment, const std::vector<TFragmentToken>& tokens,
                                 std::size_t begin, std::size_t end, const TSqlFragmentNames& names) {
  // FROM and commas count as introducing a relation only at depth 0, which leaves EXTRACT(YEAR
  // FROM X) and the commas between a function's arguments alone.
  int depth = 0;
  // Set by FROM and ended by the next clause word, so that a comma means another relation there
  // but not in a select list. In SELECT X, Y FROM A, B only the second comma makes the next name a
  // relation.
  bool inFromList = false;
  std::size_t i = begin;
  while (i < end) {
    const TFragmentToken& token = tokens[i];
    if (IsSymbol(tokens, i, "(") && IsWord(tokens, i + 1, "SELECT")) {
      // The nested select gets a depth and a FROM state of its own, and the outer ones continue
      // unchanged after its ')'.
      i = CheckSubSelect(fragment, tokens, i, end, names);
      continue;
    }
    // Only unquoted words are compared, so a column quoted as "SET" is not taken for the statement
    // word.
    if (token.Kind == TFragmentTokenKind::Word && IsOneOf(kStatementWords, token.Value))
      RefuseFragment(fragment, "\"" + token.Value + "\" is not allowed in a condition");
    if (token.Kind == TFragmentTokenKind::Word || token.Kind == TFragmentTokenKind::QuotedName)
      CheckCall(fragment, tokens, i);
    if (IsSymbol(tokens, i, "(")) ++depth;
    if (IsSymbol(tokens, i, ")")) --depth;
    // This is worked out before inFromList is cleared below, as a JOIN both ends the comma list
    // and introduces a relation itself.
    const bool relationFollows = depth == 0 && (IsWord(tokens, i, "FROM") || IsWord(tokens, i, "JOIN") ||
                                                (inFromList && IsSymbol(tokens, i, ",")));
    if (depth == 0 && token.Kind == TFragmentTokenKind::Word &&
        (token.Value == "WHERE" || token.Value == "ON" || token.Value == "GROUP" || token.Value == "HAVING" ||
         token.Value == "ORDER" || token.Value == "JOIN"))
      inFromList = false;
    if (relationFollows) {
      inFromList = inFromList || IsWord(tokens, i, "FROM");
      std::size_t at = i + 1;
      const bool named = at < end && (tokens[at].Kind == TFragmentTokenKind::Word ||
                                      tokens[at].Kind == TFragmentTokenKind::QuotedName);
      std::string relation = named ? tokens[at].Value : std::string();
      if (named && tokens[at].Kind == TFragmentTokenKind::QuotedName) relation = UpperCase(relation);
      // A package's selectable procedure: PACKAGE.PROCEDURE(arguments).
      if (named && IsSymbol(tokens, at + 1, ".") && at + 2 < end && tokens[at + 2].Kind == TFragmentTokenKind::Word) {
        // FROM PKG.PROC(1) asks the callback about PKG.PROC as one name, and at moves to PROC so
        // that the look for a '(' starts behind it.
        relation += "." + tokens[at + 2].Value;
        at += 2;
      }
      // A FROM followed by '(' has no name and is refused, so a select cannot stand as a derived
      // table.
      if (!named || !names.IsSchemaRelation(relation))
        RefuseFragment(fragment, "\"" + relation + "\" is not a table or view of the schema");
      // Only the selectable procedures that the schema's list admits take arguments.
      if (IsSymbol(tokens, at + 1, "(") && relation.find('.') == std::string::npos &&
          !(names.IsReadingProcedure && names.IsReadingProcedure(relation)))
        RefuseFragment(fragment, "\"" + relation + "\" is not a table or view");
      // Jumping over the relation keeps CheckCall from refusing a procedure's name as an unknown
      // function. The '(' of its arguments is scanned next, at depth 1, and an alias passes as a
      // free name.
      i = at + 1;
      continue;
    }
    ++i;
  }
  return end;
}

// Checks the tokens [begin, end) as a filter expression.
void CheckFilterTokens(std::string_view fragment, const std::vector<TFragmentToken>& tokens, std::size_t begin,
                       std::size_t end, const TSqlFragmentNames& names) {
  int depth = 0;
  std::size_t i = begin;
  while (i < end) {
    // This has to come before the word test, which does not know SELECT and would refuse it.
    if (IsSymbol(tokens, i, "(") && IsWord(tokens, i + 1, "SELECT")) {
      i = CheckSubSelect(fragment, tokens, i, end, names);
      continue;
    }
    // Columns are tried before the word list, so a column named DAY is taken as a column. On
    // success i has already moved on, hence the continue without the step below.
    if (TakeColumn(fragment, tokens, i, names)) continue;
    const TFragmentToken& token = tokens[i];
    switch (token.Kind) {
      case TFragmentTokenKind::Word:
        if (!IsOneOf(kFilterWords, token.Value)) {
          RefuseFragment(fragment, "\"" + token.Value + "\" is neither a column of " + std::string(names.Table) +
                                       " nor an allowed SQL word");
        }
        CheckCall(fragment, tokens, i);
        break;
      case TFragmentTokenKind::QuotedName:
        // RefuseFragment throws, so control does not run on into the next case.
        RefuseFragment(fragment, "\"" + token.Value + "\" is not a column of " + std::string(names.Table));
      case TFragmentTokenKind::Symbol:
        // TakeColumn has consumed the '.' of any qualified column, so one met here belongs to no
        // name.
        if (token.Value == ".") RefuseFragment(fragment, "a '.' stands outside a column name");
        if (token.Value == "(") ++depth;
        // The running count refuses ") OR (" at its first token, although its parentheses are
        // equal in number.
        if (token.Value == ")" && --depth < 0) RefuseFragment(fragment, "a ')' has no '('");
        break;
      case TFragmentTokenKind::Text:
      case TFragmentTokenKind::Number:
      case TFragmentTokenKind::Parameter:
        // Values pass unread. Since order is not checked either, a filter such as AND AND gets
        // through to the database's own parser.
        break;
    }
    ++i;
  }
  if (depth != 0) RefuseFragment(fragment, "a '(' is not closed");
}

}  // namespace

// An empty or blank filter has no tokens and is accepted.
void CheckFilterFragment(std::string_view filter, const TSqlFragmentNames& names) {
  const std::vector<TFragmentToken> tokens = FragmentTokens(filter);
  CheckFilterTokens(filter, tokens, 0, tokens.size(), names);
}

// Each round takes one item, then an optional direction, an optional NULLS part and a comma or the
// end. An empty text is accepted. Column positions such as 1 are refused, and a call must stand in
// parentheses, as in (UPPER(X)).
void CheckOrderByFragment(std::string_view orderBy, const TSqlFragmentNames& names) {
  const std::vector<TFragmentToken> tokens = FragmentTokens(orderBy);
  std::size_t i = 0;
  while (i < tokens.size()) {
    // One item: a column, or a parenthesised expression of the filter kind.
    if (IsSymbol(tokens, i, "(")) {
      std::size_t close = i;
      int depth = 0;
      for (; close < tokens.size(); ++close) {
        if (IsSymbol(tokens, close, "(")) ++depth;
        if (IsSymbol(tokens, close, ")") && --depth == 0) break;
      }
      if (close == tokens.size()) RefuseFragment(orderBy, "a '(' is not closed");
      // Both parentheses are included in the range, so the filter check sees them balanced and
      // ends at depth 0.
      CheckFilterTokens(orderBy, tokens, i, close + 1, names);
      i = close + 1;
    } else if (!TakeColumn(orderBy, tokens, i, names)) {
      RefuseFragment(orderBy, "\"" + tokens[i].Value + "\" is not a column of " + std::string(names.Table));
    }
    // The lambda captures i by reference, so each call looks at the token reached so far.
    auto isWord = [&](std::string_view word) {
      return i < tokens.size() && tokens[i].Kind == TFragmentTokenKind::Word && tokens[i].Value == word;
    };
    if (isWord("ASC") || isWord("ASCENDING") || isWord("DESC") || isWord("DESCENDING")) ++i;
    if (isWord("NULLS")) {
      ++i;
      if (!(isWord("FIRST") || isWord("LAST"))) RefuseFragment(orderBy, "NULLS must be followed by FIRST or LAST");
      ++i;
    }
    if (i == tokens.size()) break;
    // TaxYear ParcelNbr stops here, as the second name follows without a comma.
    if (!IsSymbol(tokens, i, ",")) {
      RefuseFragment(orderBy, "\"" + tokens[i].Value + "\" stands where a ',' or the end was expected");
    }
    ++i;
    // Without this test the loop would simply end after a trailing comma and accept it.
    if (i == tokens.size()) RefuseFragment(orderBy, "it ends with a ','");
  }
}

void CheckSelectTail(std::string_view tail, const TSqlFragmentNames& names) {
  const std::vector<TFragmentToken> tokens = FragmentTokens(tail);
  if (tokens.empty()) return;
  if (!IsWord(tokens, 0, "FROM")) RefuseFragment(tail, "a query's text must start with FROM");
  // CheckSubSelectTokens counts depth without testing balance, and a stray ')' would take it below
  // 0, where it no longer recognises FROM and JOIN. The balance is therefore settled before it is
  // called.
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (IsSymbol(tokens, i, "(")) ++depth;
    if (IsSymbol(tokens, i, ")") && --depth < 0) RefuseFragment(tail, "a ')' has no '('");
  }
  if (depth != 0) RefuseFragment(tail, "a '(' is not closed");
  // CheckSubSelectTokens calls this callback without testing it, so it must be set by then.
  if (!names.IsSchemaRelation) RefuseFragment(tail, "the schema's tables are not known here");
  // The range starts at the FROM itself, unlike a sub-select's, which starts after SELECT; the
  // walk needs to see that FROM to check the first relation.
  CheckSubSelectTokens(tail, tokens, 0, tokens.size(), names);
}
