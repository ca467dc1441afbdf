#pragma once

#include <functional>
#include <string>

#include "framework/rules/qor_search.h"

class TStorage;

// The keyset pager over the parcel list (QV_PARCELS): pages are read by the
// sort values and the parcel number of a boundary row, never by offsets.
class TVNSParcelSearch : public TVNSSearch {
 public:
  // The widest parcel number a boundary key carries.
  static constexpr std::size_t BoundaryKeyWidth = 25;

  explicit TVNSParcelSearch(TStorage& storage);

  // For one sort field: the keyset condition, the base filter and the sort
  // column's own bound, which lets the engine read along the sort index.
  std::string ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                 const std::string& sortFields) override;
  using TVNSSearch::ComputeWhereClause;
  void Filter(const std::string& where, const std::string& orderBy) override;
  void FirstPage(const std::string& orderBy) override;
  void NextPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  // The boundary value, as text, is the boundary parcel number.
  void NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                const std::string& sortFields) override;
  void PriorPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  // Read descending, kept ascending.
  void LastPage(const std::string& orderBy) override;
  // The page from model on (model included).
  void KeyedPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  // Reads one row before model; the page is left alone.
  bool PriorExists(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  // The parcel number.
  Variant RowKey(const TCustomModel& row) const override { return Variant(BoundaryKey(row)); }

  // The order with a parcel-number item written as the finders' own key term
  // (QV_PARCELS.PARCELNBR): they then see that it already sorts by the key
  // and add no second parcel-number term, which would make the engine sort
  // every parcel instead of reading along the key.
  static std::string KeyQualifiedOrder(const std::string& order);
  // The row's parcel number cut to BoundaryKeyWidth.
  static std::string BoundaryKey(const TCustomModel& row);

 private:
  // Frees the storage's models, then reads the new page.
  void ReadPage(const std::function<TCustomModels*()>& read);

  TStorage& FStorage;
};
