#pragma once

#include <cstdint>
#include <memory>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"

class TStorage;
class TTblParcelNoteBusinessRules;

// The keyed pages of PARCELNOTES (boundary key RECORDID); the storage's
// cached notes are emptied before every page read.
class TVNSTblParcelNoteSearch : public TQORKeyedSearch {
 public:
  explicit TVNSTblParcelNoteSearch(TStorage& storage);
};

// Note rules over the row at the position; an insert makes a new note.
class TVNSTblParcelNoteViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;

  // Moves onto the page's note of that RECORDID; false (no move) when none.
  bool Find(int32_t recordID);
  using TQORViewService::Find;
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  // Null when the service is empty.
  TTblParcelNoteBusinessRules* GetParcelNoteBusinessRules() const;
};
