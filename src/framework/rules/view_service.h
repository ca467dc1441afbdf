#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/qor_variant.h"

class TCustomModel;
class TQORBindingManager;
class TQORBusinessRules;
class TQORCustomBusinessRules;
class TQORSearch;

// Stands between a list-and-detail form and its search: a current position in
// the search's page and one rules object over the row there, rebuilt when the
// position moves. Each screen derives one and makes its rules class in
// GenerateBusinessRules. The search is not owned; the rules are.
class TQORViewService {
 public:
  // Sender (the rules object that asks; null when the service asks itself),
  // question, buttons, answer (6 Yes, 7 No).
  using TAskQuestionEvent = std::function<void(TQORCustomBusinessRules* sender, const std::string& question,
                                               TMsgDlgButtons buttons, int& answer)>;

  explicit TQORViewService(TQORSearch& search);
  virtual ~TQORViewService();
  TQORViewService(const TQORViewService&) = delete;
  TQORViewService& operator=(const TQORViewService&) = delete;

  void First() { SetPos(0); }
  void Last() { SetPos(PageCount() - 1); }
  void Next() { SetPos(FPosition + 1); }
  void SetPos(int index);
  // No current row: before the first move, on an empty page or past its end.
  bool GetEOF() const { return FPosition < 0 || FPosition >= PageCount(); }
  bool GetIsEmpty() const { return FBusinessRules == nullptr; }
  TQORBusinessRules* GetBusinessRules() const { return FBusinessRules.get(); }
  // The page row at the position; null outside the page.
  TCustomModel* GetCurrentItem() const;
  int Position() const { return FPosition; }
  bool Inserting() const { return FInserting; }
  // A service bound to another follows that one's insert flag.
  void SetInserting(bool value) { FInserting = value; }
  TQORSearch& Search() const { return FSearch; }

  // The search's page requests; the caller moves the position afterwards.
  void FirstPage(const std::string& orderBy);
  void LastPage(const std::string& orderBy);
  void NextPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  void NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                const std::string& sortFields);
  void PriorPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);
  void KeyedPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields);

  // The handler put on every rules object the service builds.
  void ForwardQuestion(TQORCustomBusinessRules& sender, const std::string& question, TMsgDlgButtons buttons,
                       int& answer);

  // The screen's rules over a page row, or over a new empty row of their own
  // when model is null.
  virtual std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) = 0;
  virtual void RebuildBusinessRules();
  virtual void ClearBR();
  // The handler's answer; 0 without one.
  virtual int DoAskQuestion(const std::string& question, TMsgDlgButtons buttons);
  // Moves to the first page row that Equals model; false (no move) when none.
  virtual bool Find(const TCustomModel& model);
  // Appends a new row to the page and moves onto it.
  virtual void Insert();
  virtual void Validate();

  TAskQuestionEvent OnAskQuestion;

 protected:
  int PageCount() const;
  TCustomModel* PageRow(int index) const;
  bool InPage(int index) const { return index >= 0 && index < PageCount(); }
  // Makes rules (through GenerateBusinessRules) with the question handler hooked.
  std::unique_ptr<TQORBusinessRules> HookedRules(TCustomModel* model);

  std::unique_ptr<TQORBusinessRules> FBusinessRules;
  bool FInserting = false;
  int FPosition = 0;

 private:
  TQORSearch& FSearch;
};

// For rows that expose their primary key: the rules stay while the position
// stays on the same key (pending edits included), and a binding manager is
// kept in step with the rules held.
class TQorViewListViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  ~TQorViewListViewService() override;

  // Raises EAssertionFailed "<class> must implement IQorExposePK interface"
  // for a row without a key.
  virtual bool SamePK(const TCustomModel* model) const;

  void ClearBR() override;
  void RebuildBusinessRules() override;
  bool Find(const TCustomModel& model) override;
  // The rules keep their own new row; the page holds a copy.
  void Insert() override;

  void SetRelatedBinder(TQORBindingManager* binder) { FRelatedBinder = binder; }
  void AttachRelatedBinder();
  void DetachRelatedBinder();

 private:
  TQORBindingManager* FRelatedBinder = nullptr;
};
