/*
 * Holds the SQL of a report run with its named parameter values until the run opens it against a
 * database. SetSql derives the parameters from the text, the setters of TReportParam fill them,
 * and Open prepares a statement and binds each value by its kind. TraceText writes the same values
 * into the SQL for the log only; it is never what gets executed. SetSql must come before any value
 * is set, since a parameter exists only while the text names it.
 */
#include "reportframework/rules/report_statement.h"

#include <algorithm>
#include <charconv>

#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_sql.h"
#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "platform/report/pipeline.h"

namespace {

// The text as a number of at most four digits; false for anything else.
bool ReadNumber(std::string_view text, int& value) {
  // The length limit also keeps the value far from overflowing an int.
  if (text.empty() || text.size() > 4) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "1a" is refused by the comparison
  // with the end.
  return error == std::errc() && end == text.data() + text.size();
}

// M/d/yyyy (one or two digits for month and day, four for the year) as
// 'yyyy-mm-dd' without quotes; false for anything else.
bool ClerkDateAsIso(const std::string& text, std::string& iso) {
  const size_t first = text.find('/');
  const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
  if (second == std::string::npos || text.find('/', second + 1) != std::string::npos) return false;
  int month = 0;
  int day = 0;
  int year = 0;
  const std::string_view view(text);
  // "3/7/2024" has slashes at 1 and 3, giving lengths 1, 1 and 4. "3/7/24" fails on the year and
  // stays ordinary text.
  if (first > 2 || second - first - 1 > 2 || text.size() - second - 1 != 4) return false;
  if (!ReadNumber(view.substr(0, first), month) || !ReadNumber(view.substr(first + 1, second - first - 1), day) ||
      !ReadNumber(view.substr(second + 1), year))
    return false;
  TDateTime date = 0;
  // Digits in the right places are not enough: a date that cannot be encoded is also left as text.
  if (!TryEncodeDate(year, month, day, date)) return false;
  const std::string quoted = ToSqlDateString(date);
  iso = quoted.substr(1, quoted.size() - 2);
  return true;
}

// Every occurrence of what (any case) replaced by with, in one pass.
std::string ReplaceAllText(const std::string& text, const std::string& what, const std::string& with) {
  // Positions found in the lower-case copy are used on the original, so both must have the same
  // length. The searched text must not be empty, or the loop would never advance; the caller's
  // leading ":" ensures that.
  const std::string lowered = LowerCase(text);
  const std::string wanted = LowerCase(what);
  std::string result;
  size_t from = 0;
  for (size_t at = lowered.find(wanted); at != std::string::npos; at = lowered.find(wanted, from)) {
    result.append(text, from, at - from).append(with);
    from = at + wanted.size();
  }
  return result.append(text, from, std::string::npos);
}

}  // namespace

void TReportParam::SetString(const std::string& value) {
  kind_ = Kind::Text;
  // The date check writes text_ only on success: "3/7/2024" is stored as "2024-03-07". Other text
  // is stored untrimmed, and the kind stays Text either way.
  if (!ClerkDateAsIso(Trim(value), text_)) text_ = value;
}

void TReportParam::SetInteger(int64_t value) {
  // Only the kind and its own field change. The other fields may still hold earlier values, so
  // read them only after checking the kind.
  kind_ = Kind::Integer;
  integer_ = value;
}

void TReportParam::SetCurrency(Currency value) {
  kind_ = Kind::Money;
  money_ = value;
}

void TReportParam::SetDate(TDateTime value) {
  kind_ = Kind::Date;
  date_ = value;
}

std::string TReportParam::AsText() const {
  switch (kind_) {
    case Kind::Null:
      return "";
    case Kind::Text:
      return text_;
    case Kind::Integer:
      return std::to_string(integer_);
    case Kind::Money:
      return money_.ToString();
    case Kind::Date: {
      const std::string quoted = ToSqlDateString(date_);
      // Takes off the quotes that ToSqlDateString puts around the date.
      return quoted.substr(1, quoted.size() - 2);
    }
  }
  return "";
}

void TReportStatement::SetSql(const std::string& sql) {
  std::vector<TReportParam> params;
  for (const std::string& name : report::QueryParameterNames(sql)) {
    // Looks in the old list, which is why the new one is built aside and moved in last. Pointers
    // and references to parameters taken earlier are invalid after this call.
    const TReportParam* kept = FindParam(name);
    params.push_back(kept != nullptr ? *kept : TReportParam(name));
  }
  sql_ = sql;
  params_ = std::move(params);
}

TReportParam* TReportStatement::FindParam(const std::string& name) {
  const std::string wanted = Trim(name);
  for (TReportParam& param : params_) {
    if (SameText(Trim(param.Name()), wanted)) return &param;
  }
  return nullptr;
}

const TReportParam* TReportStatement::FindParam(const std::string& name) const {
  // The cast is sound because the search changes nothing, and the result is const again.
  return const_cast<TReportStatement*>(this)->FindParam(name);
}

TReportParam& TReportStatement::ParamByName(const std::string& name) {
  TReportParam* param = FindParam(name);
  if (param == nullptr) throw db::EDatabaseError("The report statement has no parameter " + name);
  return *param;
}

void TReportStatement::ClearParameters() {
  // The parameters stay in the list; only their values go.
  for (TReportParam& param : params_) param.Clear();
}

std::string TReportStatement::TraceText() const {
  std::string text = sql_;
  std::vector<const TReportParam*> longestFirst;
  for (const TReportParam& param : params_) longestFirst.push_back(&param);
  // Longer names go first: replacing ":Year" before ":YearEnd" would turn the latter into the
  // year's value followed by "End".
  std::stable_sort(longestFirst.begin(), longestFirst.end(),
                   [](const TReportParam* a, const TReportParam* b) { return a->Name().size() > b->Name().size(); });
  for (const TReportParam* entry : longestFirst) {
    const TReportParam& param = *entry;
    std::string value = "null";
    if (!param.IsNull())
      value = param.GetKind() == TReportParam::Kind::Text || param.GetKind() == TReportParam::Kind::Date
                  ? ToSqlString(param.AsText())
                  : param.AsText();
    // A name used several times in the SQL is replaced at each place.
    text = ReplaceAllText(text, ":" + param.Name(), value);
  }
  return text;
}

std::unique_ptr<db::Statement> TReportStatement::Open(db::Database& database, db::Transaction& transaction) const {
  auto statement = std::make_unique<db::Statement>(database, sql_, &transaction);
  statement->Prepare();
  for (const TReportParam& param : params_) {
    db::Param* target = statement->FindParam(param.Name());
    // A parameter the prepared statement does not know is passed over without an error.
    if (target == nullptr) continue;
    // Values are bound in their own type and not through AsText. A date typed as text is therefore
    // bound as a string, one given to SetDate as a date.
    switch (param.GetKind()) {
      case TReportParam::Kind::Null:
        target->Clear();
        break;
      case TReportParam::Kind::Text:
        target->SetString(param.text_);
        break;
      case TReportParam::Kind::Integer:
        target->SetInt64(param.integer_);
        break;
      case TReportParam::Kind::Money:
        target->SetCurrency(param.money_);
        break;
      case TReportParam::Kind::Date:
        target->SetDate(param.date_);
        break;
    }
  }
  // The statement is prepared and bound but not yet executed; the caller owns it.
  return statement;
}

void TraceQuerySQL(const std::string& prefix, const TReportStatement& query) {
  // The parameter values appear in the trace in plain text.
  Trace(prefix + query.TraceText());
}
