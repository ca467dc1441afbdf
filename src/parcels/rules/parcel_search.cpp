/*
 * Pages through parcels by keyset: a move first calls the base class, then reads rows through a
 * storage finder that takes the where text, the order and, for next and prior pages, the boundary
 * parcel number. The where text leaves a %s slot for the finder's key condition, so percent signs
 * that belong to the filter are doubled. Prior and last pages are read in reversed sort order.
 * ReadPage frees the old page before it takes the new one, so whatever is needed from a boundary
 * row is copied out first.
 */
#include "parcels/rules/parcel_search.h"

#include <algorithm>

#include "foundation/services/model/custom_models.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_parcels.h"
#include "data/storage/storage.h"

namespace {

// A filter such as NAME LIKE 'A%' becomes NAME LIKE 'A%%', so filling the key slot later turns it
// back into one percent sign.
std::string PercentsDoubled(const std::string& text) {
  std::string doubled;
  for (char ch : text) {
    doubled += ch;
    if (ch == '%') doubled += ch;
  }
  return doubled;
}

// The text with `before` put in front of its one "%s" slot ("%%" is a
// percent sign, not a slot).
std::string WithKeySlotWidened(const std::string& whereTemplate, const std::string& before) {
  for (std::size_t i = 0; i + 1 < whereTemplate.size(); ++i) {
    if (whereTemplate[i] != '%') continue;
    if (whereTemplate[i + 1] == 's') return whereTemplate.substr(0, i) + before + whereTemplate.substr(i);
    // Steps over the second character of a pair, so in "%%s" the second percent sign is not taken
    // for the start of a slot.
    ++i;
  }
  return whereTemplate;
}

}  // namespace

TVNSParcelSearch::TVNSParcelSearch(TStorage& storage) : TVNSSearch(&storage), FStorage(storage) {}

std::string TVNSParcelSearch::KeyQualifiedOrder(const std::string& order) {
  std::string qualified;
  std::size_t start = 0;
  while (start <= order.size()) {
    // At the last item find gives npos, which min turns into the text's length; start then passes
    // the end and the loop stops. An empty order yields one empty item, which is dropped below.
    const std::size_t comma = std::min(order.find(',', start), order.size());
    std::string item = Trim(order.substr(start, comma - start));
    const std::size_t blank = item.find(' ');
    // Only the name before the first blank is compared, so "parcelnbr DESC" becomes
    // "QV_PARCELS.PARCELNBR DESC" and the direction is kept.
    if (LowerCase(item.substr(0, blank)) == "parcelnbr")
      item = "QV_PARCELS.PARCELNBR" + (blank == std::string::npos ? std::string() : item.substr(blank));
    if (!item.empty()) qualified += (qualified.empty() ? "" : ",") + item;
    start = comma + 1;
  }
  return qualified;
}


std::string TVNSParcelSearch::ComputeWhereClause(bool prior, const TPersistent& model, const std::string& propNames,
                                                 const std::string& sortFields) {
  // A comma in either list means several sort fields, which the one-column condition below cannot
  // express.
  if (sortFields.find(',') != std::string::npos || propNames.find(',') != std::string::npos)
    return TVNSSearch::ComputeWhereClause(prior, model, propNames, sortFields);
  const std::string field = Trim(sortFields);
  const std::string column = field.substr(0, field.find(' '));
  const std::string upper = UpperCase(field);
  const bool descending = upper.size() > 5 && upper.compare(upper.size() - 5, 5, " DESC") == 0;
  // Ascending order looks for greater values on the next page and smaller ones on the prior page;
  // descending order swaps the two. So next with "OWNER DESC" gives true and uses "<", while prior
  // with "OWNER DESC" gives false and uses ">".
  const bool before = descending != prior;
  const std::string literal = PropToString(model, Trim(propNames));
  // The rows past the boundary, then the sort column's bound alone: the
  // engine reads the sort index from the bound instead of sorting the rest.
  return "((" + column + " = " + literal + " and (%s)) or (" + column + (before ? " < " : " > ") + literal +
         ")) and (" + PercentsDoubled(BaseFilter) + ") and (" + column + (before ? " <= " : " >= ") + literal + ")";
}

std::string TVNSParcelSearch::BoundaryKey(const TCustomModel& row) {
  return static_cast<const TCustomQvParcel&>(row).GetParcelnbr().substr(0, BoundaryKeyWidth);
}

void TVNSParcelSearch::ReadPage(const std::function<TCustomModels*()>& read) {
  GarbageCollect();
  // Cleared before the read, so that a finder that throws leaves no pointer to the freed page.
  Models = nullptr;
  TakePage(read());
}

void TVNSParcelSearch::Filter(const std::string& where, const std::string& orderBy) {
  TVNSSearch::Filter(where, orderBy);
  ReadPage([&] { return FStorage.TQvParcels_ByCreateFirstPage(RecordsPerPage, BaseFilter, KeyQualifiedOrder(orderBy)); });
}

void TVNSParcelSearch::FirstPage(const std::string& orderBy) {
  TVNSSearch::FirstPage(orderBy);
  ReadPage([&] { return FStorage.TQvParcels_ByCreateFirstPage(RecordsPerPage, BaseFilter, KeyQualifiedOrder(orderBy)); });
}

void TVNSParcelSearch::LastPage(const std::string& orderBy) {
  TVNSSearch::LastPage(orderBy);
  ReadPage([&] { return FStorage.TQvParcels_ByCreateLastPage(RecordsPerPage, WhereClause, KeyQualifiedOrder(ReverseSortOrder(orderBy))); });
}

void TVNSParcelSearch::NextPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::NextPage(model, propNames, sortFields);
  // Copied out before ReadPage, because model may be a row of the page that ReadPage frees.
  const std::string key = BoundaryKey(model);
  ReadPage([&] { return FStorage.TQvParcels_ByCreateNextPage(key, RecordsPerPage, WhereClause, KeyQualifiedOrder(sortFields)); });
}

void TVNSParcelSearch::NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::NextPage(keyValue, sortValue, propNames, sortFields);
  // A null or empty key value counts as an empty parcel number.
  const std::string key = keyValue.IsEmpty() || keyValue.IsNull() ? std::string() : keyValue.AsString();
  ReadPage([&] { return FStorage.TQvParcels_ByCreateNextPage(key.substr(0, BoundaryKeyWidth), RecordsPerPage, WhereClause,
                                                   KeyQualifiedOrder(sortFields)); });
}

void TVNSParcelSearch::PriorPage(const TCustomModel& model, const std::string& propNames,
                                 const std::string& sortFields) {
  TVNSSearch::PriorPage(model, propNames, sortFields);
  const std::string key = BoundaryKey(model);
  ReadPage([&] { return FStorage.TQvParcels_ByCreatePriorPage(key, RecordsPerPage, WhereClause, KeyQualifiedOrder(ReverseSortOrder(sortFields))); });
}

void TVNSParcelSearch::KeyedPage(const TCustomModel& model, const std::string& propNames,
                                 const std::string& sortFields) {
  // The next-page text with the boundary parcel itself let in: rows of equal
  // sort values before it stay out, so the page starts at model.
  const std::string key = BoundaryKey(model);
  // With key 12 and one sort field, the branch for equal sort values becomes (PARCELNBR = '12') or
  // %s. That branch has its own parentheses, so the added "or" does not loosen the filter.
  WhereClause = WithKeySlotWidened(ComputeWhereClause(false, model, propNames, sortFields),
                                   "(PARCELNBR = '" + EncodeQuotes(key) + "') or ");
  ReadPage([&] { return FStorage.TQvParcels_ByCreateNextPage(key, RecordsPerPage, WhereClause, KeyQualifiedOrder(sortFields)); });
}

bool TVNSParcelSearch::PriorExists(const TCustomModel& model, const std::string& propNames,
                                   const std::string& sortFields) {
  // The base result is dropped; the answer comes from the one-row read below.
  TVNSSearch::PriorExists(model, propNames, sortFields);
  TCustomModels* before =
      FStorage.TQvParcels_ByCreatePriorPage(BoundaryKey(model), 1, WhereClause, KeyQualifiedOrder(ReverseSortOrder(sortFields)));
  const bool exists = before != nullptr && before->Count() > 0;
  // Only the probe's rows are freed here. Going through ReadPage would free the current page as
  // well.
  if (before) FStorage.ClearSpecificModel(before);
  return exists;
}
