/*
 * Builds the pieces that carry rows between a database and an XML tree: query outputs for reading,
 * node mutators for writing, and the xs: elements that describe rows. Assignment and key texts are
 * split here and handed to a mutator, which does the row work. SyncTableFromNode and
 * ReplaceTableFromNode run that work through InUpdates, so a subclass ties a table write to its
 * own unit of work by overriding the three update methods. Column metadata and the set of Y/N
 * columns are read on first need and then kept by the pump.
 */
#include "importexport/rules/xml/xml_pump.h"

#include "data/storage/storage_core.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/xml/xml_node_mutator.h"
#include "importexport/rules/xml/xml_query_output.h"

namespace {

// Pieces are trimmed and empty ones dropped, so "A=1; B=2;" gives "A=1" and "B=2". There is no
// escape, so a value cannot contain a semicolon.
std::vector<std::string> SplitAtSemicolons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // A trailing semicolon leaves start equal to text.size(), which substr accepts: the last piece
  // is empty, is dropped, and the loop breaks.
  while (start <= text.size()) {
    const size_t end = text.find(';', start);
    const std::string part = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

TQORIbxXMLPump::TQORIbxXMLPump(db::Database& database) : database_(database), columns_(database) {
  if (!database.Connected()) throw EAssertionFailed("Storage must be open before using QORIBXXMLPump");
}

TQORIbxXMLPump::~TQORIbxXMLPump() = default;

// The empty exclusion list leaves no field out by name; a given id field still goes into the row's
// id attribute instead of a child element. In schema mode the loop body runs once.
void TQORIbxXMLPump::WriteQuery(TXmlNode parent, const std::string& rowElementName, const std::string& queryText,
                                const std::string& idField, const std::string& orderBy) {
  const auto output = GetXMLQueryOutput(parent, rowElementName, idField, orderBy, queryText);
  while (output->GetRow()) output->OutputFieldsExcept({});
}

std::unique_ptr<TQORXMLQueryOutput> TQORIbxXMLPump::GetXMLQueryOutput(TXmlNode parent,
                                                                      const std::string& rowElementName,
                                                                      const std::string& idField,
                                                                      const std::string& orderBy,
                                                                      const std::string& queryText) {
  // The output keeps a reference to this pump and must not outlive it. Its constructor takes the
  // strings in another order than this method, and a swap would still compile.
  return std::make_unique<TQORXMLQueryOutput>(*this, idField, orderBy, queryText, rowElementName, parent);
}

void TQORIbxXMLPump::InUpdates(const std::function<void()>& write) {
  // Stands outside the try block, so a failing BeginUpdates is not followed by CancelUpdates. A
  // failing ApplyUpdates is.
  BeginUpdates();
  try {
    write();
    ApplyUpdates();
  } catch (...) {
    CancelUpdates();
    throw;
  }
}

void TQORIbxXMLPump::SyncTableFromNode(TXmlNode node, const std::string& table, const std::string& colAssigns,
                                       const std::string& autoIDField, const std::string& keyColumns) {
  if (!node) return;
  InUpdates([&] { IUTableFromNode(true, node, keyColumns, colAssigns, autoIDField, table); });
}

// Opens no update bracket itself; a direct caller supplies one where it needs it.
void TQORIbxXMLPump::IUTableFromNode(bool doFetch, TXmlNode node, const std::string& keyColumns,
                                     const std::string& colAssigns, const std::string& autoIDField,
                                     const std::string& table) {
  if (!node) return;
  GetXMLNodeMutator(doFetch, node, table, colAssigns, keyColumns, autoIDField)->Mutate();
}

void TQORIbxXMLPump::ReplaceTableFromNode(TXmlNode node, const std::string& table, const std::string& scopeIDField,
                                          const std::string& colAssigns, const std::string& autoIDField,
                                          const std::string& keyColumns) {
  if (!node) return;
  // Passes doFetch as false: the rows in scope are deleted before the mutator runs, so there is
  // nothing left there to look up.
  const auto mutator = GetXMLNodeMutator(false, node, table, colAssigns, keyColumns, autoIDField);
  mutator->SetScopeIDField(scopeIDField);
  // Delete and append share one bracket, so an error while appending leads to CancelUpdates for
  // both.
  InUpdates([&] {
    // The assignments given to the mutator also select what is deleted: "KIND=3" gives "where KIND
    // = ?" with "3" bound to parameter 0. An unknown column raises here, before the delete runs.
    const TXmlCondition scope = ColAssignsAsWhereClause(table, SplitColAssigns(colAssigns));
    db::Statement erase(database_, "delete from " + TableColumns(table).Table +
                                       (scope.Text.empty() ? std::string() : " where " + scope.Text));
    for (size_t i = 0; i < scope.Values.size(); ++i) erase.Params(i).SetString(scope.Values[i]);
    erase.Execute();
    erase.Close();
    mutator->Mutate();
  });
}

std::unique_ptr<TQORXMLNodeMutator> TQORIbxXMLPump::GetXMLNodeMutator(bool doFetch, TXmlNode node,
                                                                      const std::string& table,
                                                                      const std::string& colAssigns,
                                                                      const std::string& keyColumns,
                                                                      const std::string& autoIDField) {
  auto mutator = std::make_unique<TQORXMLNodeMutator>(*this, table, node);
  mutator->SetDoFetch(doFetch);
  mutator->SetColAssigns(SplitColAssigns(colAssigns));
  // Key columns stay whole "column=tag" strings here; unlike assignments they are not split at
  // "=".
  mutator->SetKeyColumns(SplitAtSemicolons(keyColumns));
  mutator->SetAutoIDField(autoIDField);
  return mutator;
}

TXmlColAssigns TQORIbxXMLPump::SplitColAssigns(const std::string& text) {
  TXmlColAssigns pairs;
  for (const std::string& part : SplitAtSemicolons(text)) {
    const size_t equals = part.find('=');
    if (equals == std::string::npos) {
      pairs.emplace_back(part, std::string());
    } else {
      // Splits at the first "=", so "NAME=a=b" gives NAME and "a=b". The name is trimmed again but
      // the value is not: "NAME = x" gives the value " x".
      pairs.emplace_back(Trim(part.substr(0, equals)), part.substr(equals + 1));
    }
  }
  return pairs;
}

TXmlCondition TQORIbxXMLPump::ColAssignsAsWhereClause(const std::string& table, const TXmlColAssigns& pairs) {
  TXmlCondition condition;
  const TXmlTableColumns& columns = TableColumns(table);
  for (const auto& [name, value] : pairs) {
    // A column name cannot be a bound parameter, so it is looked up first and the metadata's
    // spelling goes into the SQL, not the caller's text.
    const TXmlColumn* column = columns.Find(name);
    if (!column) throw EXmlSyncError("XMLSync: " + table + " has no column " + name);
    if (!condition.Text.empty()) condition.Text += " and ";
    condition.Text += column->Name + " = ?";
    condition.Values.push_back(value);
  }
  return condition;
}

const std::set<std::string>& TQORIbxXMLPump::GetBoolYNColumns() {
  if (ynColumns_) return *ynColumns_;
  // Filled locally and stored after the query has finished, so an error midway leaves ynColumns_
  // null and the next call reads again.
  auto columns = std::make_unique<std::set<std::string>>();
  // The length test in the where clause also drops columns for which the left join finds no
  // rdb$fields row.
  db::Statement query(database_,
                      "select trim(trailing from c.rdb$relation_name) || '.' || c.rdb$field_name "
                      "from rdb$relation_fields c "
                      "left join rdb$fields f on c.rdb$field_source=f.rdb$field_name "
                      "where f.rdb$field_length = 1 "
                      "and ((upper(trim(trailing from c.rdb$field_source))='SYSBOOLEAN') "
                      "or (upper(trim(trailing from c.rdb$field_source)) like '%YN') "
                      "or (upper(trim(trailing from c.rdb$field_name)) like '%YN'))");
  for (query.Execute(); !query.Eof(); query.Next()) columns->insert(UpperCase(Trim(query.Fields(0).AsString())));
  query.Close();
  ynColumns_ = std::move(columns);
  return *ynColumns_;
}

bool TQORIbxXMLPump::IsBoolYNCol(const std::string& table, const std::string& column) {
  // Both parts are normalised as in the stored set: "clients " and "Active_YN" look up
  // "CLIENTS.ACTIVE_YN".
  return GetBoolYNColumns().count(UpperCase(Trim(table)) + "." + UpperCase(Trim(column))) > 0;
}

void TQORIbxXMLPump::AnnotateNode(TXmlNode node, const std::string& documentation) {
  if (documentation.empty()) return;
  node.AddChild("xs:annotation").AddChild("xs:documentation", documentation);
}

TXmlNode TQORIbxXMLPump::NewFieldDefNode(TXmlNode parent, const std::string& name, const std::string& type,
                                         bool attribute, bool required, const std::string& documentation) {
  TXmlNode node = parent.AddChild(attribute ? "xs:attribute" : "xs:element");
  node.SetAttribute("name", name);
  node.SetAttribute("type", "xs:" + type);
  // The required flag has no effect on an attribute. A required element gets no minOccurs, because
  // XML Schema's default is 1.
  if (attribute) {
    node.SetAttribute("use", "optional");
  } else if (!required) {
    node.SetAttribute("minOccurs", "0");
  }
  AnnotateNode(node, documentation);
  return node;
}

void TQORIbxXMLPump::GetTableFieldDescs(const std::string& table, TStringList& lines) {
  lines.Clear();
  for (const TXmlColumn& column : TableColumns(table).Columns)
    if (!column.Description.empty()) lines.Add(column.Name + "=" + column.Description);
}

TXmlNode TQORIbxXMLPump::NewComplexNode(TXmlNode parent, const std::string& name, bool all, int minOccurs,
                                        int maxOccurs, const std::string& documentation) {
  // XML Schema does not let an xs:all group repeat, so -1 (unbounded) is refused as well as
  // anything above 1.
  if (all && (maxOccurs < 0 || maxOccurs > 1)) throw EAssertionFailed("MaxOccurs > 1 not allowed for all");
  TXmlNode element = parent.AddChild("xs:element");
  element.SetAttribute("name", name);
  element.SetAttribute("minOccurs", std::to_string(minOccurs));
  // Has to come before the complex type is added: XML Schema accepts an annotation only as the
  // first child of an element.
  AnnotateNode(element, documentation);
  TXmlNode inner = element.AddChild("xs:complexType").AddChild(all ? "xs:all" : "xs:sequence");
  // The repeat count sits on the sequence, so the element itself is not repeated but its contents
  // are. A count of 1 is the default and is not written.
  if (!all && maxOccurs != 1) inner.SetAttribute("maxOccurs", maxOccurs < 0 ? "unbounded" : std::to_string(maxOccurs));
  return inner;
}

TXmlNode TQORIbxXMLPump::NewGroupNode(TXmlNode parent, const std::string& name, const std::string& documentation) {
  if (!SchemaOutput) return parent.AddChild(name);
  return NewComplexNode(parent, name, false, 0, -1, documentation);
}

void TQORIbxXMLPump::DoDBError(const std::string& table, const std::string& keyInfo, const std::string& message) {
  if (OnDBError) {
    // If the handler returns normally, no exception reaches InUpdates from here, and the bracket
    // can still be applied.
    OnDBError(table, keyInfo, message);
    return;
  }
  throw EXmlSyncError("XMLSync: " + table + " " + keyInfo + " " + message);
}

// The base constructor checks the connection, so the storage's database must be connected by now.
// The storage is held by reference and must outlive the pump.
TVNSIbxXMLPump::TVNSIbxXMLPump(TStorageCore& storage) : TQORIbxXMLPump(storage.Database()), storage_(storage) {}

void TVNSIbxXMLPump::BeginUpdates() {
  storage_.StartUpdates();
}

void TVNSIbxXMLPump::ApplyUpdates() {
  storage_.ApplyUpdates();
}

void TVNSIbxXMLPump::CancelUpdates() {
  storage_.CancelUpdates();
}
