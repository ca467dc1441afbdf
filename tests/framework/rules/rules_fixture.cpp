/*
 * Test doubles for business rules and their bound user interface: the rules turn preset lines into
 * validation messages, the subscriber records what reaches it, and the fake interface joins the
 * two through the publisher of the rules.
 */
#include "rules_fixture.h"

#include "ground/values/text_basics.h"

bool TYearRules::ValidateDataProp(const std::string& propName, const Variant& value) {
  for (int i = 0; i < Refusals.Count(); ++i) {
    std::string name = Refusals.Names(i);
    // A line's name may carry a leading ? and a tail from @@ on. Both are cut for the comparison
    // alone, and BRCheck still gets the whole line: ?TaxYear@@2=Late matches TaxYear.
    if (!name.empty() && name.front() == '?') name.erase(0, 1);
    if (name.find("@@") != std::string::npos) name.erase(name.find("@@"));
    if (SameText(name, propName)) BRCheck(false, Refusals.Strings(i));
  }
  return GetValidateErrors().IsEmpty();
}

void TYearRules::Validate() {
  GetValidateErrors().Clear();
  BRCheck(Row().GetAssessmentyearid() >= 1900, "assessmentyearid=Please enter a valid year.");
}

void TRecordingSubscriber::Note(const std::string& what) {
  if (FJournal) FJournal->push_back(FName + ":" + what);
}

void TRecordingSubscriber::DoUpdates(const TQorUIFlags& flags) {
  if (ThrowsOnUpdate) throw std::runtime_error("subscriber failed");
  ++FlagUpdates;
  AllFlags = flags.all();
  Note("flags");
}

void TRecordingSubscriber::DoUpdates(const TStringList& names) {
  if (ThrowsOnUpdate) throw std::runtime_error("subscriber failed");
  std::string joined;
  for (int i = 0; i < names.Count(); ++i) joined += (i ? "," : "") + names.Strings(i);
  NameUpdates.push_back(joined);
  Note("names");
}

void TRecordingSubscriber::DoMetadataUpdates() {
  ++MetadataUpdates;
  Note("metadata");
}

void TRecordingSubscriber::ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) {
  Received.push_back(msg);
  Note("error");
  newMsg = Accepts ? std::string() : msg;
  if (Handles) handled = true;
}

void TFakeBoundUI::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  // Has to run before FRules is overwritten, since the old rules hold the publisher to leave.
  if (rules == nullptr && FRules != nullptr) FRules->GetPublisher().UnSubscribe(Subscriber.get());
  FRules = rules;
  if (rules) rules->GetPublisher().Subscribe(Subscriber);
}
