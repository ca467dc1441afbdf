#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/models/rows/assessmentyear.h"
#include "framework/rules/bind_to_br.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/ui_publisher.h"
#include "ground/values/string_list.h"

// Rules over a generated row; each proposed value collects the messages of
// Refusals for its property (none: accepted).
class TYearRules : public TQORBusinessRules {
 public:
  explicit TYearRules(TCustomAssessmentyear* row) : TQORBusinessRules(row) {}

  bool ValidateDataProp(const std::string& propName, const Variant& value) override;
  void Validate() override;
  void Delete() override {}
  void BeforeCancel() override { ++Cancels; }
  void Save() override { ++Saves; }

  TCustomAssessmentyear& Row() const { return static_cast<TCustomAssessmentyear&>(*GetData()); }

  TStringList Refusals;  // property=message lines
  int Cancels = 0;
  int Saves = 0;
};

// A subscriber that records what reaches it and answers errors as told.
class TRecordingSubscriber : public TQORUIUpdater {
 public:
  explicit TRecordingSubscriber(std::string name, std::vector<std::string>* journal = nullptr)
      : FName(std::move(name)), FJournal(journal) {}

  void DoUpdates(const TQorUIFlags& flags) override;
  void DoUpdates(const TStringList& names) override;
  void DoMetadataUpdates() override;
  void ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) override;
  void SetUI(QObject* ui) override {}

  bool Handles = false;  // sets Handled
  bool Accepts = false;  // answers the empty text
  bool ThrowsOnUpdate = false;
  std::vector<std::string> Received;     // texts offered
  std::vector<std::string> NameUpdates;  // each name list, comma-joined
  int FlagUpdates = 0;
  bool AllFlags = false;
  int MetadataUpdates = 0;

 private:
  void Note(const std::string& what);
  std::string FName;
  std::vector<std::string>* FJournal;
};

// A bound UI without widgets: subscribes a recording subscriber to the
// publisher of the rules it is given.
class TFakeBoundUI : public IQorBindToBR {
 public:
  std::shared_ptr<IQORUISubscriber> GetUIUpdater() override { return Subscriber; }
  void SetBusinessRules(TQORCustomBindableBusinessRules* rules) override;
  TQORCustomBindableBusinessRules* GetBusinessRules() const override { return FRules; }
  void UpdateBR() override { ++WriteBacks; }
  bool DispatchError(std::string& msg) override { return !msg.empty(); }
  bool DispatchErrorIfMappable(std::string& msg) override { return false; }
  bool FocusError(const std::string& msg) override { return false; }
  bool BRCompatible(TQORCustomBusinessRules* rules) const override { return true; }

  std::shared_ptr<TRecordingSubscriber> Subscriber = std::make_shared<TRecordingSubscriber>("ui");
  int WriteBacks = 0;

 private:
  TQORCustomBindableBusinessRules* FRules = nullptr;
};
