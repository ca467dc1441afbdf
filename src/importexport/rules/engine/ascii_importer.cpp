/*
 * Loads a fixed-width text file into a database table, taking the layout from the table's own
 * column definitions. Import prepares layout and insert statement, then runs each line through a
 * guard that sets a savepoint, reads, checks and stores the line, and commits at intervals. A
 * failing line is rolled back to its savepoint and reported, and the run goes on; an abort, or an
 * exception from the error handler, ends the run and drops what is not committed. Descendants
 * replace single steps and can set row properties from text through SetRowProp.
 */
#include "importexport/rules/engine/ascii_importer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/files/file_names.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/engine/import_texts.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

constexpr int kProgressEveryLines = 50;
constexpr size_t kRawLineBytes = 2046;
constexpr int kSqlDuplicateKey = -803;
constexpr int kSqlMissingParent = -530;
constexpr int kFieldTypeDate = 12;
constexpr int kFieldTypeTimestamp = 35;
constexpr int kMonthNameDateWidth = 11;  // "15 JAN 2009"

// The order matters: a column's place in the line is the sum of the widths before it, so the
// columns must come in table order.
constexpr const char* kLayoutSql =
    "select rf.rdb$field_name as fn, jf.rdb$field_length as fl, jf.rdb$field_scale as fs,"
    "jf.rdb$field_type as ft,"
    "jf.rdb$field_sub_type as fst,"
    "jf.rdb$character_length as cl, jf.rdb$field_precision as fp"
    " from rdb$relation_fields rf left join rdb$fields jf on rf.rdb$field_source = jf.rdb$field_name"
    " where rf.rdb$relation_name = :TABLENAME"
    " and rf.rdb$field_name <> '_ERROR_'"
    " order by rdb$field_position";

std::string LowerAscii(std::string text) {
  for (char& ch : text) ch = AsciiLower(ch);
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The line that ends where the last run of line breaks begins.
std::string LastLineOf(const std::string& bytes) {
  // Text after the last break is left out: "A", "B" and an unfinished "C" give "B". If the bytes
  // hold no break before that line, the result starts at the first byte given, which may be inside
  // the line.
  size_t end = bytes.find_last_of("\r\n");
  if (end == std::string::npos) return {};
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n')) --end;
  if (end == 0) return {};
  const size_t before = bytes.find_last_of("\r\n", end - 1);
  const size_t start = before == std::string::npos ? 0 : before + 1;
  return bytes.substr(start, end - start);
}

// Kinds other than SmallInt and Int64 are held to the 32-bit range, so 40000 fails for a SmallInt
// but passes for an Integer.
void CheckIntegerRange(double value, const TPropInfo& property) {
  double low = std::numeric_limits<int32_t>::min();
  double high = std::numeric_limits<int32_t>::max();
  if (property.Kind == TPropKind::SmallInt) {
    low = std::numeric_limits<int16_t>::min();
    high = std::numeric_limits<int16_t>::max();
  } else if (property.Kind == TPropKind::Int64) {
    low = -9223372036854775808.0;
    high = 9223372036854775807.0;
  }
  if (value < low || value > high) throw ERangeError("Value out of range");
}

// A NUL would end the text wherever it is taken as a C string, and the other
// control characters (a CR inside the line, ESC, BEL ...) would be stored in
// names and break every line-based file written from them later: the line is
// refused, never read cut short or stored with them. A tab passes only where
// it separates the fields.
void RefuseControlCharacters(const std::string& line, bool tabsSeparateFields) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto code = static_cast<unsigned char>(line[i]);
    // Codes from 128 up pass, which keeps accented ISO-8859-1 letters. The positions reported
    // count from 1.
    if ((code >= 32 && code != 127) || (code == '\t' && tabsSeparateFields)) continue;
    if (code == 0) throw EConvertError("a NUL character at position " + std::to_string(i + 1));
    throw EConvertError("a control character (code " + std::to_string(code) + ") at position " + std::to_string(i + 1));
  }
}

}  // namespace

TAsciiImporter::TAsciiImporter() = default;
TAsciiImporter::~TAsciiImporter() = default;

db::Transaction& TAsciiImporter::WorkTransaction() {
  return Transaction ? *Transaction : Database->DefaultTransaction();
}

int64_t TAsciiImporter::Import() {
  rowsImported_ = 0;
  if (!Database) throw EAssertionFailed("Database not defined");
  // The layout is read before the file is opened, so a bad table name fails before any line is
  // touched.
  ImportStart();
  lineNbr_ = 0;
  bytesProcessed_ = 0;
  FileOpen();
  try {
    if (OnProgress) OnProgress(*this, bytesProcessed_);
    while (!FileEOF()) {
      // Taken before the line is read, so an error points to the byte where its line starts.
      linePos_ = bytesProcessed_;
      location_ = BaseName(FileName) + ", line " + std::to_string(lineNbr_ + 1);
      RunGuardedLine();
      // The unfinished line has already been through the guard by now; the report comes on top of
      // its import and does not replace it.
      if (!file_.LineEnded()) ReportUnendedLine();
      // A refused last line never reached its commit: the lines before it are committed here.
      if (FileEOF() && !lineCommitted_) CommitWork();
      if (OnProgress && (FileEOF() || lineNbr_ % kProgressEveryLines == 0)) OnProgress(*this, bytesProcessed_);
    }
  } catch (...) {
    // A run that fails (a cancel, the error limit, a failed commit) keeps
    // nothing it has not committed.
    try {
      // A second failure here is swallowed so that the rethrow below passes on the first one,
      // which says why the run ended.
      RollbackWork();
    } catch (...) {
    }
    UpdateBytesProcessed();
    FileClose();
    ImportEnd();
    throw;
  }
  UpdateBytesProcessed();
  FileClose();
  ImportEnd();
  return rowsImported_;
}

// Handles one line from savepoint to possible commit. Ordinary errors end here as a report and the
// caller goes on to the next line; EAbort passes through.
void TAsciiImporter::RunGuardedLine() {
  lineCommitted_ = false;
  try {
    StartLine();
    // Counted before the reading: a line refused while it is read keeps its
    // number, and so does every line after it.
    ++lineNbr_;
    ImportLine();
    // Updated before the checks, so the progress also counts lines that are refused.
    UpdateBytesProcessed();
    if (!file_.LineRefusal().empty()) throw std::runtime_error(file_.LineRefusal());
    RefuseControlCharacters(currentLine_, TabsSeparateFields());
    ImportRow(currentLine_);
    if (FileEOF() || (CommitEvery > 0 && lineNbr_ % CommitEvery == 0)) {
      CommitWork();
      lineCommitted_ = true;
    }
    return;
  } catch (const EAbort&) {
    // An abort undoes everything since the last commit, not just this line.
    RollbackWork();
    throw;
  } catch (const db::EDatabaseError& error) {
    RollbackLine();
    const std::string details = error.what();
    const std::string code = std::to_string(error.SqlCode());
    if (error.SqlCode() == kSqlDuplicateKey) {
      // WarnPKOnly decides whether a duplicate is a warning or an error; the row is not stored in
      // either case.
      HandleRowError("Duplicate item found. (Details: " + details + ", SQL code " + code + ")", WarnPKOnly);
    } else if (error.SqlCode() == kSqlMissingParent) {
      // With IgnoreFKErrors the line is dropped without a report.
      if (!IgnoreFKErrors) HandleRowError("No parent item found. (Details: " + details + ", SQL code " + code + ")", true);
    } else {
      HandleRowError(details + ", SQL code " + code, false);
    }
  } catch (const EConvertError& error) {
    RollbackLine();
    HandleRowError(std::string("Unexpected data layout on line - cannot process (Details: ") + error.what() + ")",
                   false);
  } catch (const std::exception& error) {
    RollbackLine();
    HandleRowError(error.what(), false);
  }
}

db::Statement& TAsciiImporter::LineSavepoint(bool rollback) {
  auto& statement = rollback ? rollbackToSavepoint_ : savepoint_;
  // Each statement is built once and reused for the following lines, but it is tied to its
  // transaction, so a change of WorkTransaction calls for a new one.
  if (!statement || &statement->GetTransaction() != &WorkTransaction()) {
    statement = std::make_unique<db::Statement>(*Database, &WorkTransaction());
    statement->SetParamCheck(false);
    statement->SetSql(rollback ? "ROLLBACK TO SAVEPOINT IMP_LINE" : "SAVEPOINT IMP_LINE");
  }
  return *statement;
}

void TAsciiImporter::StartLine() {
  lineSavepoint_ = false;
  db::Transaction& transaction = WorkTransaction();
  if (!transaction.Active()) transaction.Start();
  // A reader that defers the savepoint has to call TakeLineSavepoint before its first write;
  // without one RollbackLine has nothing to return to.
  if (!DefersLineSavepoint()) TakeLineSavepoint();
}

void TAsciiImporter::TakeLineSavepoint() {
  // A second call within a line does nothing. A new savepoint would lie after the line's earlier
  // writes, and a rollback would keep them.
  if (lineSavepoint_) return;
  LineSavepoint(false).Execute();
  lineSavepoint_ = true;
}

void TAsciiImporter::RollbackLine() {
  // A savepoint ends with its transaction, so there is nothing to return to when none is active.
  if (lineSavepoint_ && WorkTransaction().Active()) LineSavepoint(true).Execute();
  lineSavepoint_ = false;
}

// A line cut in transfer loses its end without a trace but the missing line
// break; a line as long as its record only lacks the break.
void TAsciiImporter::ReportUnendedLine() {
  const size_t length = currentLine_.size();
  // With a record length of 80, a last line of 80 characters passes without a report, while one of
  // 60 is reported as ending after 60 of 80.
  if (recordLength_ > 0 && length >= recordLength_) return;
  const std::string after = recordLength_ > 0 ? "after " + std::to_string(length) + " of the line's " +
                                                    std::to_string(recordLength_) + " characters"
                                              : "after this line";
  TAsciiImportError error{lineNbr_, "The file ends without a line end " + after + ": the line may be cut short", true,
                          linePos_, location_};
  // Critical although it is a warning: the flag goes with the error to the handler or the list.
  error.IsCritical = true;
  if (OnError) {
    OnError(error);
  } else {
    errors_.push_back(std::move(error));
  }
}

// With a handler set, nothing is added to the list. An exception the handler throws leaves the
// guard as well and ends the run, which is how it can stop the import.
void TAsciiImporter::HandleRowError(const std::string& message, bool isWarning) {
  TAsciiImportError error{lineNbr_, message, isWarning, linePos_, location_};
  if (OnError) {
    OnError(error);
  } else {
    errors_.push_back(std::move(error));
  }
}

void TAsciiImporter::ImportStart() {
  // Must come first: PrepareInsert builds its column list from the fields and the source-line flag
  // found here.
  ReadFieldLayout();
  PrepareInsert();
}

void TAsciiImporter::ImportEnd() {}

void TAsciiImporter::ReadFieldLayout() {
  fields_.clear();
  hasSourceLine_ = false;
  db::Statement query(*Database, kLayoutSql, &WorkTransaction());
  query.ParamByName("TABLENAME").SetString(TableName);
  int position = 1;
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::string name = LowerAscii(RightTrimmed(query.FieldByName("fn").AsString()));
    // This column receives the line number and takes no room in the text, so the position does not
    // move.
    if (name == "_sourceline_") {
      hasSourceLine_ = true;
      continue;
    }
    const size_t lastNonGap = name.find_last_not_of('_');
    // Underscores at the end of a column name stand for unused characters after the field. A
    // column "code_" of width 5 at position 1 puts the next field at 7.
    const int gap = static_cast<int>(name.size() - (lastNonGap == std::string::npos ? 0 : lastNonGap + 1));
    TImpAsciiField field;
    field.Name = name;
    field.Position = position;
    if (query.FieldByName("fp").IsNull()) {
      const int type = query.FieldByName("ft").AsInteger();
      field.Kind = type == kFieldTypeDate || type == kFieldTypeTimestamp ? TImpAsciiField::TKind::Date
                                                                          : TImpAsciiField::TKind::Text;
      // A date column has no character length: it takes the month-name form's width.
      const bool noLength = query.FieldByName("cl").IsNull();
      field.Width = noLength && field.Kind == TImpAsciiField::TKind::Date ? kMonthNameDateWidth
                                                                          : query.FieldByName("cl").AsInteger();
    } else {
      field.Width = query.FieldByName("fp").AsInteger();
      // The catalogue keeps decimals as a negative scale: -2 becomes 2 decimals.
      field.Decimals = -query.FieldByName("fs").AsInteger();
      field.Kind = TImpAsciiField::TKind::Number;
    }
    position += field.Width + gap;
    // A filler column moves the position on but is not stored.
    if (!StartsWith(name, "filler_")) fields_.push_back(std::move(field));
  }
  query.Close();
  // Measured to the end of the last stored field, so trailing fillers and gaps do not count: a
  // field at position 41 with width 10 gives 50.
  recordLength_ = 0;
  for (const TImpAsciiField& field : fields_)
    recordLength_ = std::max(recordLength_, static_cast<size_t>(field.Position - 1 + field.Width));
}

void TAsciiImporter::PrepareInsert() {
  // The name is joined into the SQL text, where a parameter cannot stand for a table. Only
  // letters, digits, "_" and "$" are let through, and an empty name is refused.
  const bool plainName = !TableName.empty() && std::all_of(TableName.begin(), TableName.end(), [](char ch) {
    return IsAsciiDigit(ch) || ch == '_' || ch == '$' || (AsciiUpper(ch) >= 'A' && AsciiUpper(ch) <= 'Z');
  });
  if (!plainName) throw std::invalid_argument("Invalid import table name: " + TableName);
  std::string columns;
  std::string values;
  auto add = [&](const std::string& column, const std::string& param) {
    if (!columns.empty()) {
      columns += ",";
      values += ",";
    }
    columns += column;
    values += ":" + param;
  };
  // The source line goes first and the fields follow in list order; ImportRow fills the parameters
  // by index in this same order.
  if (hasSourceLine_) add("\"_SOURCELINE_\"", "P0");
  for (size_t i = 0; i < fields_.size(); ++i) add(UpperCase(fields_[i].Name), "P" + std::to_string(i + 1));
  insert_ = std::make_unique<db::Statement>(*Database, &WorkTransaction());
  insert_->SetSql("insert into " + TableName + " (" + columns + ") values (" + values + ")");
}

void TAsciiImporter::BindField(const TImpAsciiField& field, const std::string& line, size_t paramIndex) {
  const size_t start = static_cast<size_t>(field.Position - 1);
  // A field that starts beyond the end of a short line is read as empty, and one that is cut off
  // keeps the characters there are.
  const std::string raw = start < line.size() ? line.substr(start, static_cast<size_t>(field.Width)) : std::string();
  db::Param& param = insert_->Params(paramIndex);
  switch (field.Kind) {
    case TImpAsciiField::TKind::Text:
      param.SetString(RightTrimmed(raw));
      return;
    case TImpAsciiField::TKind::Number: {
      const std::string text = Trim(raw);
      // A number field without any digit, blank ones included, fails the line instead of being
      // stored as zero or NULL.
      if (std::none_of(text.begin(), text.end(), IsAsciiDigit))
        throw std::runtime_error("Cannot convert '" + text + "' for column " + field.Name);
      // A negative Scale counts decimals: three of them give -3, which is too many for a column
      // with two.
      const TImportNumber number = ParseImportNumber(text);
      // The column would round it: refused, never rounded.
      if (-number.Scale > field.Decimals)
        throw EConvertError(UpperCase(field.Name) + ": '" + text + "' has more than " +
                            std::to_string(field.Decimals) + " decimals");
      param.SetScaled(number.Value, number.Scale);
      return;
    }
    case TImpAsciiField::TKind::Date: {
      const TDateTime date = AlphaMonthStrToDate(raw);
      // Zero stands for no date here and is stored as NULL.
      if (date == 0) {
        param.Clear();
      } else {
        param.SetDate(date);
      }
      return;
    }
  }
  throw std::runtime_error("Unknown ascii import field type");
}

void TAsciiImporter::ImportRow(const std::string& line) {
  size_t index = 0;
  if (hasSourceLine_) insert_->Params(index++).SetInt64(lineNbr_);
  for (const TImpAsciiField& field : fields_) BindField(field, line, index++);
  // The statement was made at ImportStart; it is pointed at the current work transaction for each
  // row, in case that has changed since.
  insert_->SetTransaction(&WorkTransaction());
  insert_->Execute();
  insert_->Close();
  ++rowsImported_;
}

void TAsciiImporter::ImportLine() {
  currentLine_ = file_.ReadLine();
}

void TAsciiImporter::FileOpen() {
  file_.Open(FileName);
}

void TAsciiImporter::FileClose() {
  file_.Close();
}

bool TAsciiImporter::FileEOF() {
  return file_.AtEnd();
}

int64_t TAsciiImporter::FileCurrentPos() {
  return file_.OsPosition();
}

void TAsciiImporter::UpdateBytesProcessed() {
  bytesProcessed_ = file_.Consumed();
}

// A new transaction is started at once, so the caller always has an active one to go on with;
// RollbackWork does the same.
void TAsciiImporter::CommitWork() {
  db::Transaction& transaction = WorkTransaction();
  if (transaction.Active()) transaction.Commit();
  transaction.Start();
}

void TAsciiImporter::RollbackWork() {
  db::Transaction& transaction = WorkTransaction();
  if (transaction.Active()) transaction.Rollback();
  transaction.Start();
}

std::string TAsciiImporter::GetFirstRawLine() {
  // These are the file's bytes as they stand, with any byte-order mark and without conversion. If
  // the first 2046 bytes hold no break, the result is empty.
  const std::string bytes = file_.ReadRaw(0, kRawLineBytes);
  const size_t end = bytes.find_first_of("\r\n");
  return end == std::string::npos ? std::string() : bytes.substr(0, end);
}

std::string TAsciiImporter::GetLastRawLine() {
  return LastLineOf(file_.ReadRaw(-static_cast<int64_t>(kRawLineBytes), kRawLineBytes));
}

// The default knows no custom types. Its null is refused by SetRowProp, so a reader that passes a
// customType of 1 or more has to override this.
Variant TAsciiImporter::ConvertCustomType(const std::string&, int) {
  return Variant::Null();
}

// Finds the property by name, turns the text into a value of the property's kind, or through
// ConvertCustomType when customType is 1 or more, and assigns it. An unknown name raises
// EPropertyError.
void TAsciiImporter::SetRowProp(TPersistent& row, const std::string& propertyName, const std::string& text,
                                int customType) {
  const TPropInfo* property = GetPropInfo(row, propertyName);
  if (!property) throw EPropertyError("Property '" + propertyName + "' not found");
  try {
    Variant value;
    if (customType < 1) {
      switch (property->Kind) {
        case TPropKind::SmallInt:
        case TPropKind::Integer:
        case TPropKind::Int64: {
          double number = 0;
          if (!TryParseFloat(text, number)) throw EConvertError("'" + text + "' is not a valid number");
          // Decimals are cut off, not rounded: 12.9 becomes 12 and -12.9 becomes -12.
          number = std::trunc(number);
          // Has to precede the cast, since converting a double beyond the range of int64_t is
          // undefined in C++.
          CheckIntegerRange(number, *property);
          value = Variant(static_cast<int64_t>(number));
          break;
        }
        case TPropKind::Float: {
          double number = 0;
          if (!TryParseFloat(text, number)) throw EConvertError("'" + text + "' is not a valid number");
          value = Variant(number);
          break;
        }
        case TPropKind::Currency: {
          // Money is parsed straight to Currency and does not pass through a double as the Float
          // case does.
          const std::optional<Currency> money = Currency::TryParse(Trim(text));
          if (!money) throw EConvertError("'" + text + "' is not a valid number");
          value = Variant(*money);
          break;
        }
        case TPropKind::String:
        case TPropKind::Enumeration:
        case TPropKind::Boolean:
          value = Variant(text);
          break;
        default:
          throw EConvertError("Invalid property type: " + std::string(property->TypeName));
      }
    } else {
      value = ConvertCustomType(text, customType);
      switch (value.VarType()) {
        case TVarType::SmallInt:
        case TVarType::Integer:
        case TVarType::Int64:
          // A custom conversion can return any whole number, so it has to fit the target property
          // too.
          CheckIntegerRange(static_cast<double>(value.AsInt64()), *property);
          break;
        case TVarType::Double:
        case TVarType::Currency:
        case TVarType::Date:
        case TVarType::String:
          break;
        default:
          throw EConvertError("Invalid property type: " + std::string(property->TypeName));
      }
    }
    SetPropFromVariant(row, property->Name, value);
  } catch (const ERangeError& error) {
    // The exception type is kept and the property name put in front, so the report tells which
    // field failed.
    throw ERangeError(std::string(property->Name) + ": Value " + text + " caused " + error.what());
  } catch (const EConvertError& error) {
    // RunGuardedLine words its message by type, so a bad text must leave here as EConvertError to
    // be reported as a layout problem.
    throw EConvertError(std::string(property->Name) + ": " + error.what());
  }
}
