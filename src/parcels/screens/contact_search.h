#pragma once

#include <memory>
#include <string>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"

class TContactBusinessRules;
class TStorage;

// Pages through QV_CONTACTS, keyed by CONTACTID after the sort fields. With
// model clearing on (the default) each read first frees the storage's whole
// model heap; a screen whose caller still holds contacts turns it off.
class TVNSContactSearch : public TQORKeyedSearch {
 public:
  explicit TVNSContactSearch(TStorage& storage);

  void GarbageCollect() override;
  // One page of at most n rows and one more, so that the caller can tell
  // that more rows match (n = 100 when 0 is given); the page size is kept.
  void LoadNames(const std::string& where, const std::string& orderBy, int n);

  bool ModelClearing = true;
};

// "SORTNAME STARTING WITH '<text>'": the first 40 characters of the text,
// commas removed, upper-cased, as a literal of the owner-name domain.
std::string ContactSortNameCondition(const std::string& text);

// The contact rules over the current page row.
class TVNSContactViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;

  // Over the row; rules over a contact of their own when there is none.
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  // The current rules; none when the service has no current contact.
  TContactBusinessRules* GetContactBusinessRules() const;
};
