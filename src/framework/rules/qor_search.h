#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ground/values/qor_variant.h"
#include "ground/values/string_list.h"

class TCustomModel;
class TCustomModels;
class TPersistent;
class TPropTable;
class TStorageCore;

// One page of a sorted, filtered row set, and the WHERE texts that fetch the
// first, last, next, prior and a keyed page by the sort and key values of a
// boundary row, never by counts or offsets. A next, prior or keyed WHERE text
// holds one "%s" slot for the finder's key condition; every other "%" in it
// is doubled, since the finder formats it once more.
//
// SortFields is a comma list of columns, each optionally followed by a blank
// and a direction ("parcelnbr,taxyeardsc desc"); PropNames is the parallel
// list of the row's property names ("Parcelnbr,Taxyeardsc").
class TQORSearch {
 public:
  TQORSearch();
  virtual ~TQORSearch();
  TQORSearch(const TQORSearch&) = delete;
  TQORSearch& operator=(const TQORSearch&) = delete;

  // Appends a copy of source to the page; answers the new row's index.
  // Raises std::runtime_error "item not found in collection" when the row
  // cannot be found again.
  int Add(const TCustomModel& source);
  void ClearAdditionsToWhereClause() { AdditionsToWhereClause.clear(); }

  // Every "'" doubled, then every "%".
  static std::string EncodeQuotes(const std::string& text);
  // Each item's column followed by " DESC " or, for a descending item, " ASC ".
  static std::string ReverseSortOrder(const std::string& sortFields);
  // The SQL literal of a published property. Raises EAssertionFailed for an
  // unknown name.
  static std::string PropToString(const TPersistent& model, const std::string& propName);
  std::string InternalComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                         const std::string& sortFields, bool keyed) const;

  virtual std::string ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                         const std::string& sortFields);
  // One sort field and one value; keyValue and propNames play no part.
  virtual std::string ComputeWhereClause(bool prior, const Variant& keyValue, const Variant& sortValue,
                                         const std::string& propNames, const std::string& sortFields);
  virtual void GarbageCollect() {}
  // BaseFilter := where, or "1=1" for a blank one.
  virtual void Filter(const std::string& where, const std::string& orderBy);
  virtual void FirstPage(const std::string& orderBy);
  virtual void NextPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  virtual void NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                        const std::string& sortFields);
  virtual void PriorPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  virtual void LastPage(const std::string& orderBy);
  // Where value would stand in the page: its index; -2 when it may lie on an
  // earlier page, -1 when after the page.
  virtual int FindNearestIndexOf(const Variant& value, const std::string& propName) const;
  virtual void KeyedPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  // Leaves the prior-page WHERE text in WhereClause and answers whether a row
  // lies before model. Without a finder there is nothing to ask: false.
  virtual bool PriorExists(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  // The row's key, which finds it again on any page; empty when the search
  // has none.
  virtual Variant RowKey(const TCustomModel& row) const { return Variant(); }

  std::string AdditionsToWhereClause;
  std::string BaseFilter;
  std::string WhereClause;
  // The current page: on the storage's model heap, or held by a search that
  // keeps its own page (TVNSSearch).
  TCustomModels* Models = nullptr;
  int32_t RecordsPerPage = 15;
};

// A search that may qualify its sort with a base table name and frees the
// storage's whole model heap before each read.
class TVNSSearch : public TQORSearch {
 public:
  explicit TVNSSearch(TStorageCore* storage = nullptr);
  ~TVNSSearch() override;

  std::string ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                 const std::string& sortFields) override;
  std::string ComputeWhereClause(bool prior, const Variant& keyValue, const Variant& sortValue,
                                 const std::string& propNames, const std::string& sortFields) override;
  void GarbageCollect() override;

  // The class whose published properties are the base table's columns; none by default.
  virtual const TPropTable* GetOutputClass() const { return nullptr; }
  virtual void PopulateBaseTableCols();
  virtual void PopulateJoinDefs() {}
  virtual std::string GetBaseTableName() const { return ""; }

  // Created and filled on first use; names compare without regard to case.
  TStringList& GetBaseTableCols();
  // The text as it is when it holds a "." or there is no base table name;
  // otherwise the name, ".", and the text.
  std::string BaseTableQualified(const std::string& sortFields) const;

 protected:
  TStorageCore* Storage() const { return FStorage; }
  // Makes page the current page and takes it off the storage's model heap:
  // work of other screens and tools that clears the heap leaves the rows a
  // screen shows whole; the page is freed when the next one is read.
  void TakePage(TCustomModels* page);

 private:
  TStorageCore* FStorage;
  std::shared_ptr<void> FPage;
  std::unique_ptr<TStringList> FBaseTableCols;
};
