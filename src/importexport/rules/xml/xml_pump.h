#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "importexport/rules/xml/xml_table_columns.h"
#include "platform/xml/xml_document.h"

namespace db {
class Database;
}
class TStorageCore;
class TStringList;
class TQORXMLQueryOutput;
class TQORXMLNodeMutator;
struct TXmlRow;

// A row element that could not be written, raised when no OnDBError handler takes it.
class EXmlSyncError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Column=value pairs.
using TXmlColAssigns = std::vector<std::pair<std::string, std::string>>;

// A condition with "?" parameters and their values in order.
struct TXmlCondition {
  std::string Text;
  std::vector<std::string> Values;
};

// Moves rows between tables and XML elements: element names are the
// lower-case column names, column types come from the database. Works on a
// connection and its default transaction. With SchemaOutput the query
// outputs write an XML Schema description of their rows instead of data.
class TQORIbxXMLPump {
 public:
  using TDBErrorEvent = std::function<void(const std::string& table, const std::string& keyInfo,
                                           const std::string& message)>;
  using TElementEvent = std::function<void(TXmlNode element)>;
  using TPreMutateEvent = std::function<void(TXmlNode element, TXmlRow& row)>;

  // Raises EAssertionFailed when the database is not connected.
  explicit TQORIbxXMLPump(db::Database& database);
  virtual ~TQORIbxXMLPump();
  TQORIbxXMLPump(const TQORIbxXMLPump&) = delete;
  TQORIbxXMLPump& operator=(const TQORIbxXMLPump&) = delete;

  // The bracket of each table write; empty here.
  virtual void BeginUpdates() {}
  virtual void ApplyUpdates() {}
  virtual void CancelUpdates() {}

  db::Database& Database() const { return database_; }

  // Every row of the query as a row element under parent, all fields.
  void WriteQuery(TXmlNode parent, const std::string& rowElementName, const std::string& queryText,
                  const std::string& idField, const std::string& orderBy);
  std::unique_ptr<TQORXMLQueryOutput> GetXMLQueryOutput(TXmlNode parent, const std::string& rowElementName,
                                                        const std::string& idField, const std::string& orderBy,
                                                        const std::string& queryText);

  // The row elements of node into table, each updating the row its key
  // columns find or appended, inside one BeginUpdates/ApplyUpdates.
  // Assignments are "column=value;..." set on every row and limiting the
  // search; key columns "column=tag;..." (a bare column is its own tag).
  void SyncTableFromNode(TXmlNode node, const std::string& table, const std::string& colAssigns,
                         const std::string& autoIDField, const std::string& keyColumns);
  void IUTableFromNode(bool doFetch, TXmlNode node, const std::string& keyColumns, const std::string& colAssigns,
                       const std::string& autoIDField, const std::string& table);
  // Deletes the rows of the assignments' scope (every row without
  // assignments), then appends the row elements.
  void ReplaceTableFromNode(TXmlNode node, const std::string& table, const std::string& scopeIDField,
                            const std::string& colAssigns, const std::string& autoIDField,
                            const std::string& keyColumns);
  std::unique_ptr<TQORXMLNodeMutator> GetXMLNodeMutator(bool doFetch, TXmlNode node, const std::string& table,
                                                        const std::string& colAssigns, const std::string& keyColumns,
                                                        const std::string& autoIDField);

  // "column=value;column=value" as pairs.
  static TXmlColAssigns SplitColAssigns(const std::string& text);
  // column = ? joined by " and ", the values bound in order. Raises
  // EXmlSyncError for a name that is not a column of the table.
  TXmlCondition ColAssignsAsWhereClause(const std::string& table, const TXmlColAssigns& pairs);

  // "TABLE.COLUMN" of every one-character Y/N column, read once.
  const std::set<std::string>& GetBoolYNColumns();
  bool IsBoolYNCol(const std::string& table, const std::string& column);

  // The metadata of a table or view (empty for an unknown name).
  const TXmlTableColumns& TableColumns(const std::string& table) { return columns_.Table(table); }
  std::string GetTableDescription(const std::string& table) { return TableColumns(table).Description; }
  // The table's columns that have a description, as COLUMN=description lines.
  void GetTableFieldDescs(const std::string& table, TStringList& lines);

  // Schema elements. A complex element under parent: "xs:element" with its
  // name, occurrences and documentation, holding "xs:complexType" with
  // "xs:sequence" (all = false) or "xs:all"; answers that inner node.
  // maxOccurs -1 is unbounded.
  TXmlNode NewComplexNode(TXmlNode parent, const std::string& name, bool all, int minOccurs, int maxOccurs,
                          const std::string& documentation);
  // A group element: in data mode a plain child, in schema mode a complex
  // sequence element (answering its sequence).
  TXmlNode NewGroupNode(TXmlNode parent, const std::string& name, const std::string& documentation = {});
  static void AnnotateNode(TXmlNode node, const std::string& documentation);
  // A field of a schema row under parent: "xs:element" named after the
  // field, of type "xs:" + type, with minOccurs 0 unless required, or an
  // optional "xs:attribute"; the documentation as its annotation.
  static TXmlNode NewFieldDefNode(TXmlNode parent, const std::string& name, const std::string& type, bool attribute,
                                  bool required, const std::string& documentation);

  // Calls OnDBError, or raises EXmlSyncError "XMLSync: table keyInfo message".
  void DoDBError(const std::string& table, const std::string& keyInfo, const std::string& message);

  void SetOnDBError(TDBErrorEvent event) { OnDBError = std::move(event); }
  void SetOnElementProcessed(TElementEvent event) { OnElementProcessed = std::move(event); }
  void SetOnElementPreMutate(TPreMutateEvent event) { OnElementPreMutate = std::move(event); }
  void SetSchemaOutput(bool value) { SchemaOutput = value; }

  TDBErrorEvent OnDBError;
  TElementEvent OnElementProcessed;
  TPreMutateEvent OnElementPreMutate;
  bool SchemaOutput = false;
  // The file leaves null columns, blank texts and empty dates out (the XML
  // tax-period file): a column an element leaves out keeps its value on an
  // update, and a required text or date column left out reads blank or 0.
  bool BlanksLeftOut = false;

 private:
  // Runs write inside the bracket: CancelUpdates and the error again on failure.
  void InUpdates(const std::function<void()>& write);

  db::Database& database_;
  TXmlColumnCatalogue columns_;
  std::unique_ptr<std::set<std::string>> ynColumns_;
};

// The pump of the tax storage: each table write is the storage's unit of work.
class TVNSIbxXMLPump : public TQORIbxXMLPump {
 public:
  explicit TVNSIbxXMLPump(TStorageCore& storage);
  void BeginUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;

 private:
  TStorageCore& storage_;
};
