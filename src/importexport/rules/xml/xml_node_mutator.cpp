/*
 * Writes the child elements of one XML node as rows of one database table. Mutate checks the
 * transaction and the table, then passes each element to MutateElement, which builds a TXmlRow
 * from the fixed column assignments and the element's children, lets the handlers change it, and
 * updates or inserts. With doFetch_ set, an update by key is tried first and an insert follows
 * when it changes no row; otherwise each element is inserted. Values travel as bound parameters,
 * while table and column names are part of the SQL text. Nothing is committed here, so that is
 * left to the caller.
 */
#include "importexport/rules/xml/xml_node_mutator.h"

#include <algorithm>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/xml/xml_values.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

bool IsIgnored(const std::vector<std::string>& ignored, const std::string& name) {
  return std::any_of(ignored.begin(), ignored.end(), [&](const std::string& item) { return SameText(item, name); });
}

void BindField(db::Param& param, const TXmlRowField& field) {
  if (field.IsNull) {
    // Binds a null, which in an update clears the column.
    param.Clear();
    return;
  }
  switch (field.Column->Kind) {
    case TXmlColumnKind::Integer:
    case TXmlColumnKind::LargeInteger:
      param.SetInt64(field.Integer);
      break;
    case TXmlColumnKind::Date:
      param.SetDate(field.Date);
      break;
    case TXmlColumnKind::Time:
    // Times are bound from the same Date member that SetFieldFromText fills for all three date
    // kinds.
    case TXmlColumnKind::DateTime:
      param.SetDateTime(field.Date);
      break;
    default:
      param.SetString(field.Text);
  }
}

}  // namespace

// Points into Fields, so the result is good only until a field is added; MutateElement adds all
// fields before it first calls this.
TXmlRowField* TXmlRow::Field(const std::string& column) {
  for (TXmlRowField& field : Fields)
    if (SameText(field.Column->Name, column)) return &field;
  return nullptr;
}

TQORXMLNodeMutator::TQORXMLNodeMutator(TQORIbxXMLPump& pump, const std::string& table, TXmlNode node)
    : pump_(pump), node_(node) {
  SetTableName(table);
}

void TQORXMLNodeMutator::SetAutoIDField(const std::string& name) {
  autoIDField_ = LowerCase(Trim(name));
}

void TQORXMLNodeMutator::SetTableName(const std::string& name) {
  table_ = UpperCase(Trim(name));
}

void TQORXMLNodeMutator::SetScopeIDField(const std::string& name) {
  scopeIDField_ = LowerCase(Trim(name));
}

void TQORXMLNodeMutator::CheckKeyColumnTags() {
  // "taxid" becomes "taxid=taxid". Entries that have an "=" are left alone, so running this again
  // on a later Mutate changes nothing.
  for (std::string& key : keyColumns_)
    if (key.find('=') == std::string::npos) key += "=" + key;
}

void TQORXMLNodeMutator::Mutate(const std::vector<std::string>& ignored) {
  CheckKeyColumnTags();
  db::Transaction& transaction = pump_.Database().DefaultTransaction();
  // The transaction must not be set to end by itself, since all the elements are written in it and
  // the caller decides how it ends.
  if (transaction.AutoStopAction() != db::TransactionAction::None) throw EAssertionFailed("Assertion failure");
  if (pump_.TableColumns(table_).Empty()) throw EXmlSyncError("XMLSync: " + table_ + " is not a table");
  // Numbering of the scope column starts again with each call: the first inserted element gets -1,
  // the next -2.
  scopeID_ = -1;
  for (TXmlNode element = node_.FirstChild(); element; element = element.NextSibling()) {
    try {
      MutateElement(element, ignored);
    } catch (const EXmlSyncError&) {
      // Errors about the table or its columns concern the whole run and pass unchanged. Others are
      // handed to DoDBError with the element's key values, and should it return, the loop goes on
      // with the next element.
      throw;
    } catch (const std::exception& error) {
      pump_.DoDBError(table_, KeyInfo(element), error.what());
    }
  }
}

// The order of steps decides which value wins: assignments first, then the scope number, then the
// element's own children, then blanks for what is still null, and the handlers last.
void TQORXMLNodeMutator::MutateElement(TXmlNode element, const std::vector<std::string>& ignored) {
  TXmlRow row;
  for (const TXmlColumn& column : pump_.TableColumns(table_).Columns) {
    // Computed columns cannot be written, so they get no field, and an element child of that name
    // is passed over by FillRow.
    if (column.Computed) continue;
    row.Fields.emplace_back();
    row.Fields.back().Column = &column;
  }
  for (const auto& [name, value] : colAssigns_) {
    TXmlRowField* field = row.Field(name);
    if (!field) throw EXmlSyncError("XMLSync: " + table_ + " has no column " + name);
    SetFieldFromText(*field, value);
  }
  const bool appended = !doFetch_;
  if (appended && !scopeIDField_.empty()) {
    if (TXmlRowField* scope = row.Field(scopeIDField_)) SetFieldFromText(*scope, std::to_string(scopeID_--));
  }
  FillRow(element, row, ignored);
  // A file that leaves blank texts and empty dates out: a required column of
  // those kinds reads blank, or the "no date" 0.
  for (TXmlRowField& field : row.Fields) {
    if (!pump_.BlanksLeftOut || !field.IsNull || !field.Column->Required || SameText(field.Column->Name, autoIDField_)) continue;
    const bool text = field.Column->Kind == TXmlColumnKind::Text || field.Column->Kind == TXmlColumnKind::TextBlob;
    // A Y/N column stays null, because a blank is neither of its two values.
    if (text && !pump_.IsBoolYNCol(table_, field.Column->Name)) {
      field.SetText("");
    } else if (field.Column->Kind == TXmlColumnKind::Date || field.Column->Kind == TXmlColumnKind::DateTime) {
      field.IsNull = false;
      field.Date = 0;
    }
  }
  if (OnElementPreMutate) OnElementPreMutate(element, row);
  if (pump_.OnElementPreMutate) pump_.OnElementPreMutate(element, row);
  // KeyCondition is evaluated only when doFetch_ is set, so plain inserts need no key columns.
  if (!doFetch_ || !UpdateFirst(row, KeyCondition(element), ignored)) Insert(row);
  if (OnElementMutated) OnElementMutated(element);
}

// Children that match no column are passed over without an error. When two children name the same
// column, the later one wins.
void TQORXMLNodeMutator::FillRow(TXmlNode element, TXmlRow& row, const std::vector<std::string>& ignored) {
  for (TXmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
    const std::string name = child.Name();
    if (IsIgnored(ignored, name)) continue;
    const std::string value = child.Value();
    TXmlRowField* field = row.Field(name);
    // A flag may be written without its suffix: a child "issecure" with value 1 fills the column
    // issecureyn, provided the table has no column named issecure.
    if (!field && (value == "0" || value == "1")) field = row.Field(name + "yn");
    if (!field || SameText(field->Column->Name, autoIDField_)) continue;
    SetFieldFromText(*field, value);
  }
}

void TQORXMLNodeMutator::SetFieldFromText(TXmlRowField& field, const std::string& text) {
  // Any child that is present makes the field non-null, even one with empty text.
  field.IsNull = false;
  switch (field.Column->Kind) {
    case TXmlColumnKind::Integer:
    case TXmlColumnKind::LargeInteger:
      field.Integer = XmlIntegerValue(text);
      break;
    case TXmlColumnKind::Boolean:
      // Kept as text, which BindField then binds as a string through its default case.
      field.Text = XmlBooleanValue(text) ? "true" : "false";
      break;
    case TXmlColumnKind::Date:
    case TXmlColumnKind::Time:
    case TXmlColumnKind::DateTime:
      field.Date = XmlDateValue(text);
      break;
    default:
      field.Text = pump_.IsBoolYNCol(table_, field.Column->Name) ? XmlYNValue(text) : text;
  }
}

// Builds the where clause for one element. The key "taxid=id" with an id child of 5 gives a "= ?"
// test on the column taxid and the value "5"; without that child the test is "is null" and adds no
// value.
TXmlCondition TQORXMLNodeMutator::KeyCondition(TXmlNode element) const {
  TXmlCondition keys;
  const TXmlTableColumns& columns = pump_.TableColumns(table_);
  for (const std::string& key : keyColumns_) {
    const size_t equals = key.find('=');
    const TXmlColumn* column = columns.Find(Trim(key.substr(0, equals)));
    if (!column) throw EXmlSyncError("XMLSync: " + table_ + " has no key column " + key.substr(0, equals));
    const TXmlNode tag = element.FirstChild(LowerCase(Trim(key.substr(equals + 1))));
    if (!keys.Text.empty()) keys.Text += " and ";
    if (tag) {
      keys.Text += column->Name + " = ?";
      keys.Values.push_back(tag.Value());
    } else {
      keys.Text += column->Name + " is null";
    }
  }
  TXmlCondition condition = pump_.ColAssignsAsWhereClause(table_, colAssigns_);
  if (condition.Text.empty()) return keys;
  if (keys.Text.empty()) return condition;
  condition.Text = "(" + condition.Text + ") and (" + keys.Text + ")";
  // The values follow the order of the question marks: assignments first, then keys.
  condition.Values.insert(condition.Values.end(), keys.Values.begin(), keys.Values.end());
  return condition;
}

std::string TQORXMLNodeMutator::KeyInfo(TXmlNode element) const {
  std::string info;
  for (const std::string& key : keyColumns_) {
    const size_t equals = key.find('=');
    if (!info.empty()) info += ",";
    info += key.substr(0, equals) + "=" + element.ChildValue(LowerCase(Trim(key.substr(equals + 1))));
  }
  return info;
}

// Writes at most one row, because of "rows 1", and returns false when none matched. Without
// BlanksLeftOut, fields that are still null are written too, so columns missing from the element
// are cleared unless ignored.
bool TQORXMLNodeMutator::UpdateFirst(const TXmlRow& row, const TXmlCondition& condition,
                                     const std::vector<std::string>& ignored) {
  std::string assignments;
  std::vector<const TXmlRowField*> bound;
  for (const TXmlRowField& field : row.Fields) {
    // With blanks left out, a column the element leaves out keeps its value.
    if ((pump_.BlanksLeftOut && field.IsNull) || IsIgnored(ignored, field.Column->Name) || SameText(field.Column->Name, autoIDField_)) continue;
    assignments += (assignments.empty() ? "" : ", ") + field.Column->Name + " = ?";
    bound.push_back(&field);
  }
  db::Statement update(pump_.Database(), "update " + table_ + " set " + assignments +
                                             (condition.Text.empty() ? "" : " where " + condition.Text) + " rows 1");
  // One running index covers both loops, since the set list's marks come before those of the
  // condition.
  size_t index = 0;
  for (const TXmlRowField* field : bound) BindField(update.Params(index++), *field);
  for (const std::string& value : condition.Values) update.Params(index++).SetString(value);
  update.Execute();
  const bool found = update.RowsAffected() > 0;
  update.Close();
  return found;
}

// Null fields are left out so that the database applies its own defaults, and so is the automatic
// id. Names and marks grow together: two fields give "A,B" and "?,?". When no field is left,
// "default values" takes the place of empty lists.
void TQORXMLNodeMutator::Insert(const TXmlRow& row) {
  std::string names;
  std::string marks;
  std::vector<const TXmlRowField*> bound;
  for (const TXmlRowField& field : row.Fields) {
    if (field.IsNull || SameText(field.Column->Name, autoIDField_)) continue;
    names += (names.empty() ? "" : ",") + field.Column->Name;
    marks += marks.empty() ? "?" : ",?";
    bound.push_back(&field);
  }
  db::Statement insert(pump_.Database(), names.empty() ? "insert into " + table_ + " default values"
                                                      : "insert into " + table_ + " (" + names + ") values (" +
                                                            marks + ")");
  for (size_t i = 0; i < bound.size(); ++i) BindField(insert.Params(i), *bound[i]);
  insert.Execute();
  insert.Close();
}
