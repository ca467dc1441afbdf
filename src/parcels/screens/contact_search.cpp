/*
 * Supplies contact paging, a name filter and the rules object for contact screens. The search
 * hands four storage page queries and a key reader to the generic keyed search, while the view
 * service wraps a contact row in its business rules.
 */
#include "parcels/screens/contact_search.h"

#include <algorithm>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "taxrules/rules/contacts/contact_business_rules.h"

namespace {

// The cast in the key reader relies on these four queries yielding contact rows.
TQorPageFinders ContactPageFinders(TStorage& storage) {
  return StoragePageFinders(
      storage, &TStorage::TQvContacts_ByCreateFirstPage, &TStorage::TQvContacts_ByCreateLastPage,
      &TStorage::TQvContacts_ByCreateNextPage, &TStorage::TQvContacts_ByCreatePriorPage,
      [](const TCustomModel& row) -> int32_t { return static_cast<const TCustomQvContact&>(row).GetContactid(); });
}

}  // namespace

TVNSContactSearch::TVNSContactSearch(TStorage& storage) : TQORKeyedSearch(storage, ContactPageFinders(storage)) {}

void TVNSContactSearch::GarbageCollect() {
  if (ModelClearing) TQORKeyedSearch::GarbageCollect();
}

// Enlarges the page for one read: n = 25 reads up to 26 rows, n = 0 up to 101. The old size is put
// back on failure too, before the exception goes on.
void TVNSContactSearch::LoadNames(const std::string& where, const std::string& orderBy, int n) {
  const int32_t pageSize = RecordsPerPage;
  RecordsPerPage = (n == 0 ? 100 : n) + 1;
  try {
    Filter(where, orderBy);
  } catch (...) {
    RecordsPerPage = pageSize;
    throw;
  }
  RecordsPerPage = pageSize;
}

// The cut comes before the commas go, so they count toward the 40: "Smith, John" becomes "SMITH
// JOHN".
std::string ContactSortNameCondition(const std::string& text) {
  std::string name = text.substr(0, 40);
  name.erase(std::remove(name.begin(), name.end(), ','), name.end());
  return "SORTNAME STARTING WITH " + TSysownernameDomain_AsSqlString(UpperCase(name));
}

std::unique_ptr<TQORBusinessRules> TVNSContactViewService::GenerateBusinessRules(TCustomModel* model) {
  if (model == nullptr) return TContactBusinessRules::CreateStandalone();
  return std::make_unique<TContactBusinessRules>(static_cast<TCustomQvContact*>(model));
}

TContactBusinessRules* TVNSContactViewService::GetContactBusinessRules() const {
  return static_cast<TContactBusinessRules*>(GetBusinessRules());
}
