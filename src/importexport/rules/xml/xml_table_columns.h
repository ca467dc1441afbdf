#pragma once

#include <map>
#include <string>
#include <vector>

namespace db {
class Database;
}

// What a table's column is for the XML pump.
enum class TXmlColumnKind { Text, Integer, LargeInteger, Number, Boolean, Date, Time, DateTime, TextBlob, Blob };

struct TXmlColumn {
  std::string Name;  // upper case, as in the database
  TXmlColumnKind Kind = TXmlColumnKind::Text;
  bool Required = false;
  bool Computed = false;
  std::string Description;  // empty when the metadata has none
};

// The columns of a table or view, in their order, from the database's metadata.
struct TXmlTableColumns {
  std::string Table;
  std::string Description;
  std::vector<TXmlColumn> Columns;

  bool Empty() const { return Columns.empty(); }
  // The column of that name (any case), or null.
  const TXmlColumn* Find(const std::string& name) const;
};

// Reads each relation's columns once and keeps them.
class TXmlColumnCatalogue {
 public:
  explicit TXmlColumnCatalogue(db::Database& database) : database_(database) {}
  // Empty columns for a name that is no table or view.
  const TXmlTableColumns& Table(const std::string& table);

 private:
  db::Database& database_;
  std::map<std::string, TXmlTableColumns> tables_;
};
