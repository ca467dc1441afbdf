#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"
#include "framework/screens/business_rollup_form.h"
#include "ground/dbtesting/test_database.h"
#include "ui_test_support.h"

class TFormClassRegistration;
class TStorage;

// The hosting window of the list-and-detail form tests: it keeps the mode.
class TFakeRollupContext : public IQORBusinessRollupFormContext {
 public:
  void SetMode(int mode) override { Mode = mode; }
  int GetMode() const override { return Mode; }
  void CancelUpdatesForTaskForms() override {}
  void ApplyUpdatesForTaskForms() override {}
  int Mode = 0;
};

// A view service over parcel notes whose rules accept everything.
class TNoteService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
};

// What a notes search's finders do besides reading.
struct TNoteSearchProbe {
  std::vector<int> ReadSizes;  // the row counts of first, last and next reads
  bool StuckNext = false;      // next pages start again at the first row
};

// A keyed search over PARCELNOTES by its generated page finders.
std::unique_ptr<TQORKeyedSearch> MakeNoteSearch(TStorage& storage, TNoteSearchProbe& probe);

// 130 notes on 26 parcels (12-100 to 12-125), five tax years each, in a
// tax database, a storage over it, a fake host context and scripted dialogs.
class NoteRollupFixture : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  // The keys in the lists' first sort: parcel, tax year descending, key.
  std::vector<int32_t> KeysInOrder();
  static std::vector<int32_t> Slice(const std::vector<int32_t>& keys, int from, int count);

  std::unique_ptr<TStorage> storage;
  TFakeRollupContext context;
  TScriptedDialogService dialogs;
  IDialogService* previousDialogs = nullptr;
  IQORBusinessRollupFormContext* previousContext = nullptr;
  std::unique_ptr<TFormClassRegistration> registration;
};
