#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "importexport/rules/xml/xml_pump.h"

// One column's value of a row element on its way into a table.
struct TXmlRowField {
  const TXmlColumn* Column = nullptr;
  bool IsNull = true;
  std::string Text;  // text, number, Y/N and Boolean ("Y"/"N") columns
  int64_t Integer = 0;
  TDateTime Date = 0;

  void Clear() { IsNull = true; }
  void SetText(const std::string& value) {
    IsNull = false;
    Text = value;
  }
};

// The fields of the row a row element writes, in the table's column order.
struct TXmlRow {
  std::vector<TXmlRowField> Fields;
  // The field of that column (any case), or null.
  TXmlRowField* Field(const std::string& column);
};

// One write of a node's row elements into one table. Every value reaches
// the database as a bound parameter.
class TQORXMLNodeMutator {
 public:
  using TElementEvent = std::function<void(TXmlNode element)>;

  TQORXMLNodeMutator(TQORIbxXMLPump& pump, const std::string& table, TXmlNode node);

  void SetAutoIDField(const std::string& name);
  void SetDoFetch(bool value) { doFetch_ = value; }
  void SetTableName(const std::string& name);
  void SetScopeIDField(const std::string& name);
  void SetKeyColumns(const std::vector<std::string>& keys) { keyColumns_ = keys; }
  void SetColAssigns(const TXmlColAssigns& assigns) { colAssigns_ = assigns; }
  void SetOnElementMutated(TElementEvent event) { OnElementMutated = std::move(event); }
  void SetOnElementPreMutate(TQORIbxXMLPump::TPreMutateEvent event) { OnElementPreMutate = std::move(event); }

  // Writes every row element of the node; names in ignored (any case) are
  // neither cleared nor set.
  void Mutate(const std::vector<std::string>& ignored = {});
  // A key entry without "=" becomes column=column.
  void CheckKeyColumnTags();

  TElementEvent OnElementMutated;
  TQORIbxXMLPump::TPreMutateEvent OnElementPreMutate;

 private:
  void MutateElement(TXmlNode element, const std::vector<std::string>& ignored);
  void FillRow(TXmlNode element, TXmlRow& row, const std::vector<std::string>& ignored);
  void SetFieldFromText(TXmlRowField& field, const std::string& text);
  TXmlCondition KeyCondition(TXmlNode element) const;
  std::string KeyInfo(TXmlNode element) const;
  // Ignored columns are left as they are.
  bool UpdateFirst(const TXmlRow& row, const TXmlCondition& condition, const std::vector<std::string>& ignored);
  void Insert(const TXmlRow& row);

  TQORIbxXMLPump& pump_;
  std::string table_;
  TXmlNode node_;
  bool doFetch_ = false;
  std::vector<std::string> keyColumns_;  // column=tag
  TXmlColAssigns colAssigns_;
  std::string autoIDField_;
  std::string scopeIDField_;
  int32_t scopeID_ = -1;
};
