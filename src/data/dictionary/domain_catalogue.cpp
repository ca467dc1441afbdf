/*
 * Scans the catalogue in order and points into its own entries.
 */
#include "data/dictionary/domain_catalogue.h"

const TDomainInfo* FindDomainInfo(std::string_view name) {
  for (const TDomainInfo& domain : DomainCatalogue()) {
    if (domain.Name == name) return &domain;
  }
  return nullptr;
}
