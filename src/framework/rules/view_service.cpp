/*
 * Keeps one rules object in step with a position in the search's page. Page requests go straight
 * to the search and leave position and rules alone; a later move stores the position and rebuilds
 * the rules through HookedRules, which also routes their questions to OnAskQuestion. The
 * key-comparing service replaces the rebuild: rules stay while the key under the position is the
 * same, and a related binder is told before old rules go and after new ones are held.
 */
#include "framework/rules/view_service.h"

#include "foundation/services/model/custom_models.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/binding_manager.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/qor_search.h"
#include "data/models/qor_expose_pk.h"

namespace {

// The key interface is looked up at run time, so a row class without it still compiles and fails
// only here, with its class name in the message.
int32_t ExposedPK(const TCustomModel& row) {
  const auto* keyed = dynamic_cast<const IQorExposePK*>(&row);
  if (keyed == nullptr)
    throw EAssertionFailed(std::string(row.PropTable().ClassName()) + " must implement IQorExposePK interface");
  return keyed->GetPKValue();
}

}  // namespace

TQORViewService::TQORViewService(TQORSearch& search) : FSearch(search) {}

TQORViewService::~TQORViewService() = default;

int TQORViewService::PageCount() const { return FSearch.Models ? FSearch.Models->Count() : 0; }

TCustomModel* TQORViewService::PageRow(int index) const { return InPage(index) ? FSearch.Models->GetItem(index) : nullptr; }

TCustomModel* TQORViewService::GetCurrentItem() const { return PageRow(FPosition); }

// The index is stored unchecked; the rebuild turns one outside the page into -1. On a page of 3
// rows, Next from 2 stores 3 and ends at -1, so one more Next lands on row 0.
void TQORViewService::SetPos(int index) {
  FPosition = index;
  RebuildBusinessRules();
}

void TQORViewService::FirstPage(const std::string& orderBy) { FSearch.FirstPage(orderBy); }
void TQORViewService::LastPage(const std::string& orderBy) { FSearch.LastPage(orderBy); }

void TQORViewService::NextPage(const TCustomModel& model, const std::string& propNames,
                               const std::string& sortFields) {
  FSearch.NextPage(model, propNames, sortFields);
}

void TQORViewService::NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                               const std::string& sortFields) {
  FSearch.NextPage(keyValue, sortValue, propNames, sortFields);
}

void TQORViewService::PriorPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  FSearch.PriorPage(model, propNames, sortFields);
}

void TQORViewService::KeyedPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  FSearch.KeyedPage(model, propNames, sortFields);
}

void TQORViewService::ForwardQuestion(TQORCustomBusinessRules& sender, const std::string& question,
                                      TMsgDlgButtons buttons, int& answer) {
  // Cleared first, so that a caller without a handler reads 0 and not what the variable held
  // before.
  answer = 0;
  if (OnAskQuestion) OnAskQuestion(&sender, question, buttons, answer);
}

std::unique_ptr<TQORBusinessRules> TQORViewService::HookedRules(TCustomModel* model) {
  std::unique_ptr<TQORBusinessRules> rules = GenerateBusinessRules(model);
  // The handler goes through the service and not to a copy of OnAskQuestion, so an event assigned
  // later still reaches rules built earlier. It holds this, so the rules must not ask once the
  // service is gone.
  rules->OnAskQuestion = [this](TQORCustomBusinessRules& sender, const std::string& question,
                                TMsgDlgButtons buttons, int& answer) {
    ForwardQuestion(sender, question, buttons, answer);
  };
  return rules;
}

void TQORViewService::RebuildBusinessRules() {
  // The old rules go even when the position is unchanged, so a pointer taken from GetBusinessRules
  // must not be kept across a move.
  ClearBR();
  if (InPage(FPosition)) {
    FBusinessRules = HookedRules(PageRow(FPosition));
  } else {
    FPosition = -1;
  }
}

void TQORViewService::ClearBR() {
  FBusinessRules.reset();
  FInserting = false;
}

int TQORViewService::DoAskQuestion(const std::string& question, TMsgDlgButtons buttons) {
  int answer = 0;
  if (OnAskQuestion) OnAskQuestion(nullptr, question, buttons, answer);
  return answer;
}

bool TQORViewService::Find(const TCustomModel& model) {
  for (int i = 0; i < PageCount(); ++i) {
    if (PageRow(i)->Equals(model)) {
      SetPos(i);
      return true;
    }
  }
  return false;
}

void TQORViewService::Insert() {
  ClearBR();
  FBusinessRules = HookedRules(nullptr);
  FInserting = true;
  // The page takes a copy; the move rebuilds the rules over it.
  const int index = FSearch.Add(static_cast<const TCustomModel&>(*FBusinessRules->GetData()));
  SetPos(index);
  // The rebuild inside SetPos cleared the flag through ClearBR, so it is set again.
  FInserting = true;
}

void TQORViewService::Validate() {
  if (FBusinessRules) FBusinessRules->Validate();
}

// The base destroys the rules after this body, so the binder lets go of them while they still
// exist. A related binder must therefore outlive the service or be unset first.
TQorViewListViewService::~TQorViewListViewService() {
  DetachRelatedBinder();
}

// Compares with the row the rules hold, not with the page, because after Insert the two are
// separate objects. Without rules or without a row the answer is false, which makes the rebuild
// create new rules.
bool TQorViewListViewService::SamePK(const TCustomModel* model) const {
  if (FBusinessRules == nullptr || model == nullptr) return false;
  const auto* data = dynamic_cast<const TCustomModel*>(FBusinessRules->GetData());
  if (data == nullptr) throw EAssertionFailed("The rules' data row must implement IQorExposePK interface");
  return ExposedPK(*data) == ExposedPK(*model);
}

void TQorViewListViewService::ClearBR() {
  DetachRelatedBinder();
  TQORViewService::ClearBR();
}

// With rules over key 7, a move to a row with key 7 keeps them and a move to key 8 replaces them.
// The insert flag is left alone on every path here; ClearBR is what resets it.
void TQorViewListViewService::RebuildBusinessRules() {
  if (!InPage(FPosition)) {
    DetachRelatedBinder();
    FBusinessRules.reset();
    FPosition = -1;
    return;
  }
  TCustomModel* row = PageRow(FPosition);
  if (SamePK(row)) return;
  DetachRelatedBinder();
  FBusinessRules.reset();
  FBusinessRules = HookedRules(row);
  AttachRelatedBinder();
}

bool TQorViewListViewService::Find(const TCustomModel& model) {
  // Read before the loop, so a model without a key raises even on an empty page.
  const int32_t key = ExposedPK(model);
  for (int i = 0; i < PageCount(); ++i) {
    if (ExposedPK(*PageRow(i)) == key) {
      SetPos(i);
      return true;
    }
  }
  return false;
}

void TQorViewListViewService::Insert() {
  ClearBR();
  FInserting = true;
  FBusinessRules = HookedRules(nullptr);
  FBusinessRules->AfterInsert();
  // Assigned directly, since SetPos would start a rebuild. AfterInsert has already run, so what it
  // sets in the new row is part of the page's copy; later edits go to the rules' own row.
  FPosition = Search().Add(static_cast<const TCustomModel&>(*FBusinessRules->GetData()));
  AttachRelatedBinder();
}

// SetRelatedBinder only stores the pointer: rules already held reach a new binder through a call
// of this method, not by themselves.
void TQorViewListViewService::AttachRelatedBinder() {
  if (FRelatedBinder && FBusinessRules) FRelatedBinder->AddBR(FBusinessRules.get());
}

void TQorViewListViewService::DetachRelatedBinder() {
  if (FRelatedBinder && FBusinessRules) FRelatedBinder->RemoveBR(FBusinessRules.get());
}
