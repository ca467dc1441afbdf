/*
 * Runs one query and turns its rows into XML elements, or in the pump's schema mode into a single
 * description of such a row. The constructor completes the SQL and notes its table names, which
 * later decide Y/N handling and supply descriptions. GetRow or GetRowEx moves to a row and starts
 * its element through StartNode; the OutputFields methods then fill that element, so they must
 * come after a call that returned true. GetRowEx lets a caller merge sorted detail rows into a
 * master loop without a query per master.
 */
#include "importexport/rules/xml/xml_query_output.h"

#include <algorithm>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/xml/xml_pump.h"
#include "importexport/rules/xml/xml_values.h"
#include "ground/db/statement.h"

namespace {

constexpr size_t MaxTableNameLength = 64;

// The words after each " from " and " join " of the text, the "from" one first.
std::vector<std::string> QueryTables(const std::string& sql) {
  // Positions are found in the lower-case copy but the words are cut from sql, so the names keep
  // their case. "select * from CLIENT c left join ADDRESS a on ..." gives CLIENT and ADDRESS. The
  // keywords need a blank on both sides to be seen.
  const std::string lower = LowerCase(sql);
  std::vector<std::string> tables;
  const auto wordAfter = [&](size_t start) {
    const size_t end = lower.find(' ', start);
    return Trim(sql.substr(start, std::min(end == std::string::npos ? sql.size() - start : end - start,
                                           MaxTableNameLength)));
  };
  const size_t from = lower.find(" from ");
  if (from != std::string::npos) tables.push_back(wordAfter(from + 6));
  for (size_t join = lower.find(" join "); join != std::string::npos; join = lower.find(" join ", join + 6))
    tables.push_back(wordAfter(join + 6));
  return tables;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string SchemaType(const db::ColumnDescription& column, bool yn) {
  switch (column.type) {
    case db::FieldType::Text:
    case db::FieldType::VarText:
      // A Y/N column is declared boolean because OutputField writes it as 1 or 0, both valid
      // xs:boolean values.
      return yn ? "boolean" : "string";
    case db::FieldType::Int16:
      return column.scale == 0 ? "short" : "decimal";
    case db::FieldType::Int32:
      return column.scale == 0 ? "int" : "decimal";
    case db::FieldType::Int64:
      return column.scale == 0 ? "long" : "decimal";
    case db::FieldType::Boolean:
      return "boolean";
    case db::FieldType::Float:
    case db::FieldType::Double:
      return "double";
    case db::FieldType::Date:
      return "date";
    case db::FieldType::Time:
      return "time";
    case db::FieldType::Timestamp:
      return "dateTime";
    case db::FieldType::Blob:
      // A blob that is not text falls through to the exception, as it has no schema type here.
      if (column.textBlob) return "string";
      [[fallthrough]];
    default:
      throw EAssertionFailed("Unable to express field datatype");
  }
}

}  // namespace

TQORXMLQueryOutput::TQORXMLQueryOutput(TQORIbxXMLPump& pump, const std::string& idField, const std::string& orderBy,
                                       const std::string& queryText, const std::string& rowElementName,
                                       TXmlNode parent)
    : pump_(pump),
      query_(std::make_unique<db::Statement>(pump.Database())),
      parent_(parent),
      rowElementName_(rowElementName),
      idField_(LowerCase(idField)) {
  std::string sql = Trim(queryText);
  // A bare table name works as a query: "CLIENT" becomes "select * from CLIENT".
  if (LowerCase(sql).rfind("select ", 0) != 0) sql = "select * from " + sql;
  tables_ = QueryTables(sql);
  if (!tables_.empty()) tableName_ = tables_.front();
  if (!orderBy.empty()) {
    sql += " order by " + orderBy;
    // "NAME" becomes the match field, while "NAME desc" or "A,B" leaves it empty, and GetRowEx
    // then raises until SetMatchField is called.
    if (orderBy.find(',') == std::string::npos && orderBy.find(' ') == std::string::npos)
      matchField_ = LowerCase(orderBy);
  }
  query_->SetSql(sql);
}

// Defined here because the header only forward-declares db::Statement, and unique_ptr needs the
// complete type to delete it.
TQORXMLQueryOutput::~TQORXMLQueryOutput() = default;

void TQORXMLQueryOutput::SetEnclosingElementName(const std::string& name) {
  enclosingElementName_ = LowerCase(name);
}

void TQORXMLQueryOutput::SetMatchField(const std::string& name) {
  matchField_ = LowerCase(name);
}

bool TQORXMLQueryOutput::NextRow() {
  // The first call executes the query, so parameters must be bound before it. Next is not called
  // for the first row, nor again once the end is reached.
  if (!opened_) {
    query_->Execute();
    opened_ = true;
  } else if (!pump_.SchemaOutput && !atEnd_) {
    query_->Next();
  }
  // Answers true exactly once without looking at Eof, so an empty table still gets its
  // description.
  if (pump_.SchemaOutput) {
    const bool first = !schemaRowGiven_;
    schemaRowGiven_ = true;
    return first;
  }
  atEnd_ = query_->Eof();
  return !atEnd_;
}

bool TQORXMLQueryOutput::GetRow() {
  if (!NextRow()) return false;
  StartNode();
  return true;
}

std::string TQORXMLQueryOutput::MatchValue() const {
  return query_->FieldByName(matchField_).AsString();
}

bool TQORXMLQueryOutput::GetRowEx(const std::string& value) {
  if (matchField_.empty()) throw EAssertionFailed("Single order by field required");
  if (pump_.SchemaOutput) return GetRow();
  // A row left pending by an earlier call is examined again instead of being read past. With rows
  // 10, 10, 30, asking for "10" gives true, true, then false with 30 pending; "20" gives false and
  // keeps 30; "30" then gives true.
  if (!pending_ && !NextRow()) return false;
  while (!atEnd_ && MatchValue() < value) NextRow();
  pending_ = !atEnd_;
  if (atEnd_ || MatchValue() != value) return false;
  pending_ = false;
  StartNode();
  return true;
}

void TQORXMLQueryOutput::StartNode() {
  const bool schema = pump_.SchemaOutput;
  // The enclosing element is made with the first row, so a query without rows leaves none behind.
  // In data mode parent_ then points at it and later rows join it, until SetParentNode names
  // another parent.
  if (!enclosingElementName_.empty() && LowerCase(parent_.Name()) != enclosingElementName_) {
    if (schema) {
      parent_ = pump_.NewComplexNode(parent_, enclosingElementName_, false, 0, -1, {});
    } else {
      parent_ = parent_.AddChild(enclosingElementName_);
    }
  }
  if (schema) {
    rowNode_ = pump_.NewComplexNode(parent_, rowElementName_, true, 0, 1, pump_.GetTableDescription(tableName_));
    if (!idField_.empty()) {
      // rowNode_ is the xs:all node here. The id is an attribute, which XML Schema places in the
      // complex type after the group, hence the parent.
      TQORIbxXMLPump::NewFieldDefNode(rowNode_.Parent(), "id",
                                      SchemaType(query_->FieldByName(idField_).Describe(), false), true, false, {});
    }
  } else {
    rowNode_ = parent_.AddChild(rowElementName_);
    if (!idField_.empty()) rowNode_.SetAttribute("id", query_->FieldByName(idField_).AsString());
  }
  // The handler sees the element just after it was started: the id is set, but the fields have not
  // been written yet.
  if (reportProgress_ && pump_.OnElementProcessed) pump_.OnElementProcessed(rowNode_);
}

// Fields come out in the query's order, not in that of names, and the names must be in lower case
// to match.
void TQORXMLQueryOutput::OutputFields(const std::vector<std::string>& names) {
  for (size_t i = 0; i < query_->FieldCount(); ++i) {
    const db::Field& field = query_->Fields(i);
    if (Contains(names, LowerCase(field.Name()))) OutputField(field);
  }
}

void TQORXMLQueryOutput::OutputFieldsExcept(const std::vector<std::string>& names) {
  for (size_t i = 0; i < query_->FieldCount(); ++i) {
    const db::Field& field = query_->Fields(i);
    if (!Contains(names, LowerCase(field.Name()))) OutputField(field);
  }
}

bool TQORXMLQueryOutput::IsYNField(const std::string& column) {
  // A match in any of the query's tables is enough; which table the field really comes from is not
  // checked.
  return std::any_of(tables_.begin(), tables_.end(),
                     [&](const std::string& table) { return pump_.IsBoolYNCol(table, column); });
}

void TQORXMLQueryOutput::OutputField(const db::Field& field) {
  const std::string column = LowerCase(field.Name());
  // StartNode has already written this field as the id attribute.
  if (column == idField_) return;
  // Comes before the null test, since the description must not depend on the values of a row.
  if (pump_.SchemaOutput) {
    OutputSchemaField(field);
    return;
  }
  if (field.IsNull()) return;
  std::string name = column;
  std::string value;
  switch (field.Describe().type) {
    case db::FieldType::Boolean:
      value = field.AsBoolean() ? "1" : "0";
      break;
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::Timestamp:
      // A zero date counts as no date and is left out like a null.
      if (field.AsDateTime() == 0) return;
      value = XmlDateText(field.AsDateTime());
      break;
    case db::FieldType::Text:
    case db::FieldType::VarText:
      value = field.AsString();
      if (IsYNField(column)) {
        name = XmlYNElementName(column);
        // Anything but exactly "Y" becomes "0", so a blank flag is still written and not dropped
        // by the test below.
        value = value == "Y" ? "1" : "0";
      }
      break;
    default:
      value = field.AsString();
  }
  // Empty text is left out in any case; text of blanks only when skipBlankValues_ is set.
  if (value.empty() || (skipBlankValues_ && Trim(value).empty())) return;
  // When two fields of the row share a name, as a join can produce, the later non-empty value
  // replaces the earlier one and no second element is made.
  TXmlNode child = rowNode_.FirstChild(name);
  if (child) {
    child.SetValue(value);
  } else {
    rowNode_.AddChild(name, value);
  }
}

void TQORXMLQueryOutput::OutputSchemaField(const db::Field& field) {
  const std::string column = LowerCase(field.Name());
  const bool yn = IsYNField(column);
  const std::string type = SchemaType(field.Describe(), yn);
  const TXmlColumn* described = nullptr;
  // The first table that has the column wins, with the "from" table tried first. A computed
  // expression found in none is described as optional and without documentation.
  for (const std::string& table : tables_) {
    described = pump_.TableColumns(table).Find(column);
    if (described) break;
  }
  TQORIbxXMLPump::NewFieldDefNode(rowNode_, yn ? XmlYNElementName(column) : column, type, false,
                                  described && described->Required, described ? described->Description : std::string());
}
