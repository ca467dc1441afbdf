#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xml/xml_document.h"

namespace db {
class Statement;
class Field;
}  // namespace db
class TQORIbxXMLPump;

// One query written as XML: each row a row element under the parent, each
// field a child element named after the column in lower case (Y/N columns
// without their "yn", as 1 or 0; dates in the file's forms; NULLs left out).
// In the pump's schema mode the same calls describe the rows instead, once.
// Parameters (":NAME") are bound through Query() before the first row.
class TQORXMLQueryOutput {
 public:
  // A text not beginning with "select " becomes "select * from " + text;
  // a non-empty orderBy is appended, and is the single order-by field when
  // it holds neither "," nor a blank.
  TQORXMLQueryOutput(TQORIbxXMLPump& pump, const std::string& idField, const std::string& orderBy,
                     const std::string& queryText, const std::string& rowElementName, TXmlNode parent);
  ~TQORXMLQueryOutput();

  db::Statement& Query() { return *query_; }
  const std::string& TableName() const { return tableName_; }

  // The next row, started as a row element; false at the end.
  bool GetRow();
  // Reads on to the first row whose match field is not below value; true
  // (the row started) when it equals value, else the row waits for the
  // next call. The match field is the single order-by field unless set.
  bool GetRowEx(const std::string& value);
  bool NextRow();
  // The fields of the current row into its element: only those named, or
  // all but those named (lower case).
  void OutputFields(const std::vector<std::string>& names);
  void OutputFieldsExcept(const std::vector<std::string>& names);

  // The row element of the current row (in schema mode the element that
  // holds its fields).
  TXmlNode RowNode() const { return rowNode_; }
  // Rows of later calls go under this node.
  void SetParentNode(TXmlNode parent) { parent_ = parent; }
  // Rows go into an element of this name under the parent, made with the first row.
  void SetEnclosingElementName(const std::string& name);
  void SetReportProgress(bool value) { reportProgress_ = value; }
  void SetSkipBlankValues(bool value) { skipBlankValues_ = value; }
  // The field GetRowEx compares (lower case), when it is not the order-by field.
  void SetMatchField(const std::string& name);

 private:
  void StartNode();
  void OutputField(const db::Field& field);
  void OutputSchemaField(const db::Field& field);
  bool IsYNField(const std::string& column);
  std::string MatchValue() const;

  TQORIbxXMLPump& pump_;
  std::unique_ptr<db::Statement> query_;
  std::string tableName_;
  std::vector<std::string> tables_;  // the query's tables, the "from" one first
  TXmlNode parent_;
  TXmlNode rowNode_;
  std::string rowElementName_;
  std::string idField_;
  std::string matchField_;
  std::string enclosingElementName_;
  bool opened_ = false;
  bool atEnd_ = false;
  bool pending_ = false;  // a row read past by GetRowEx
  bool schemaRowGiven_ = false;
  bool reportProgress_ = false;
  bool skipBlankValues_ = false;
};
