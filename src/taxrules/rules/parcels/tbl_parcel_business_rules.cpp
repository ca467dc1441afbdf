/*
 * Checks a parcel row before it is saved, deletes it on request and, on the general edit page,
 * controls when its tax unit may change. Each group of checks goes through RunCheck and appends
 * "name=text" lines to the one error list that GetValidateErrors returns, so Validate empties that
 * list once and lets the groups add to it. Validate calls the virtual Validate methods, which lets
 * the general edit subclass swap in its tax unit check and drop the contact and number checks.
 * That subclass also listens to the row while it lives, so the parcel must outlive it.
 */
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

#include <memory>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/rules/ui_publisher.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

namespace {

// "TOWNVALIDATION" and "RANGEVALIDATION", the empty ones left out, joined by CR LF.
std::string TownRangeMessages(const TVnsChecktownrangesectResult& result) {
  // With "A" for the township and "B" for the range the text is "A\r\nB"; with only one of them
  // there is no line break, and with neither it is empty, which the caller takes as passed.
  std::string text;
  for (const std::string& message : {result.TOWNVALIDATION, result.RANGEVALIDATION}) {
    if (message.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += message;
  }
  return text;
}

// "Name=text" as "Name=", "?Name=text" as "?Name=" for the copy into the parcel's list.
std::string ParcelChildMessageLine(const std::string& listName, const std::string& message) {
  // Only the first '=' splits, so a later one stays in the text: "?Code=a=b" for "districts"
  // becomes "?districts=a=b". A message without '=' is kept whole as the text.
  const std::size_t equals = message.find('=');
  const std::string text = equals == std::string::npos ? message : message.substr(equals + 1);
  return (message.starts_with("?") ? "?" : "") + listName + "=" + text;
}

}  // namespace

TTblParcelBusinessRules::TTblParcelBusinessRules(TTblParcel* parcel) : TQVBusinessRules(parcel), FParcel(parcel) {
  FParcel->SetPropState("Schooldistrict", false);
}

TVnsChecktownrangesectResult* TTblParcelBusinessRules::CheckTownRange(const std::string& township,
                                                                      const std::string& range, TStringList* messages,
                                                                      const std::string& propName) {
  // The section goes in blank because only township and range messages are read from this result.
  // With a list given, the result comes back even when the check failed, so a caller has to look
  // at the list to know.
  TVnsChecktownrangesectResult* result = Storage()->VnsChecktownrangesect(township, range, "");
  const std::string text = TownRangeMessages(*result);
  if (!text.empty()) {
    if (messages == nullptr) throw EVNSBRException(text);
    messages->Add(propName + "=" + text);
  }
  return result;
}

// Without raise the lines join whatever the list already holds, which Validate relies on. With
// raise the list starts empty, so only this check's lines can cause the exception, and they stay
// in the list after it is thrown.
void TTblParcelBusinessRules::RunCheck(bool raise, void (TTblParcelBusinessRules::*check)()) {
  TStringList& errors = GetValidateErrors();
  if (raise) errors.Clear();
  const int before = errors.Count();
  (this->*check)();
  if (raise && errors.Count() > before) throw EVNSBRException(ValuesAsText(&errors));
}

void TTblParcelBusinessRules::Validate() {
  GetValidateErrors().Clear();
  ValidateGeneralEdit(false);
  ValidateContacts(false);
  ValidateParcelNumber(false);
  ValidateChildRows();
}

void TTblParcelBusinessRules::ValidateGeneralEdit(bool raise) {
  RunCheck(raise, &TTblParcelBusinessRules::CheckGeneralEdit);
}

void TTblParcelBusinessRules::ValidateContacts(bool raise) {
  RunCheck(raise, &TTblParcelBusinessRules::CheckContacts);
}

void TTblParcelBusinessRules::ValidateParcelNumber(bool raise) {
  RunCheck(raise, &TTblParcelBusinessRules::CheckParcelNumber);
}

void TTblParcelBusinessRules::CheckGeneralEdit() {
  TStringList& errors = GetValidateErrors();
  if (Trim(FParcel->GetTaxunit()).empty()) errors.Add("TaxUnit=You must enter a tax unit for this parcel.");
  // Township and range are checked in separate calls so that each message is filed under its own
  // property; one call with both would join them in a single line.
  if (!Trim(FParcel->GetTownship()).empty()) CheckTownRange(FParcel->GetTownship(), "", &errors, "Township");
  if (!Trim(FParcel->GetRange()).empty()) CheckTownRange("", FParcel->GetRange(), &errors, "Range");
  // Unlike township and range, a blank section is checked too. When it passes, the section
  // returned by the procedure is written back to the row, so validating can change the parcel.
  const TVnsChecktownrangesectResult* section = Storage()->VnsChecktownrangesect("", "", FParcel->GetSection());
  if (!section->SECTIONVALIDATION.empty())
    errors.Add("section=" + section->SECTIONVALIDATION);
  else
    FParcel->SetSection(section->SECTION);
}

void TTblParcelBusinessRules::CheckContacts() {
  // The returned bool is not needed, since RunCheck judges by the number of lines added.
  FParcel->ValidateContacts(&GetValidateErrors());
}

void TTblParcelBusinessRules::CheckParcelNumber() {
  FParcel->ValidateParcelNbr(&GetValidateErrors());
}

void TTblParcelBusinessRules::ValidateChildRows() {
  TStringList& errors = GetValidateErrors();
  // GetDistricts would read the list on first use, so asking first keeps validation from loading
  // child rows nobody has opened.
  if (FParcel->DistrictsLoaded()) {
    TTblParcelDistricts* districts = FParcel->GetDistricts();
    for (int index = 0; index < districts->Count(); ++index) {
      TTblParcelDistrictBusinessRules rules(districts->GetItem(index));
      rules.Validate();
      // A district contributes just its first message, while the exemptions below pass on all of
      // theirs.
      if (rules.GetValidateErrors().Count() > 0)
        errors.Add(ParcelChildMessageLine("districts", rules.GetValidateErrors()[0]));
    }
  }
  auto checkExemptions = [&errors](TTblParcelLevyxs* exemptions, const std::string& listName) {
    for (int index = 0; index < exemptions->Count(); ++index) {
      TTblParcelLevyXBusinessRules rules(exemptions->GetItem(index));
      rules.Validate();
      const TStringList& messages = rules.GetValidateErrors();
      for (int line = 0; line < messages.Count(); ++line) errors.Add(ParcelChildMessageLine(listName, messages[line]));
    }
  };
  if (FParcel->LevyxsLoaded()) checkExemptions(FParcel->GetLevyxs(), "Levyxs");
  if (FParcel->XNPHPsLoaded()) checkExemptions(FParcel->GetXNPHPs(), "XNPHPs");
}

TQORCustomBusinessRules::TRulesFactory TTblParcelBusinessRules::CollectionPropBRClass(
    const std::string& collectionPropName) {
  // The names are compared without regard to case and match the list names used for the child
  // error lines. Any other collection gets an empty factory, so test it before calling.
  if (SameText(collectionPropName, "districts"))
    return [](TPersistent* item) -> std::unique_ptr<TQORCustomBusinessRules> {
      return std::make_unique<TTblParcelDistrictBusinessRules>(dynamic_cast<TTblParcelDistrict*>(item));
    };
  if (SameText(collectionPropName, "levyxs") || SameText(collectionPropName, "xnphps"))
    return [](TPersistent* item) -> std::unique_ptr<TQORCustomBusinessRules> {
      return std::make_unique<TTblParcelLevyXBusinessRules>(dynamic_cast<TTblParcelLevyX*>(item));
    };
  return {};
}

void TTblParcelBusinessRules::Delete() {
  // Any answer other than Yes leaves before the unit of work is opened.
  if (DoAskQuestion(DeleteQuestion, {mbYes, mbNo}) != mrYes) return;
  TStorage& storage = *Storage();
  // The unit cancels itself unless it applied, so a refusal deletes nothing.
  TUnitOfWork work(storage);
  storage.ParcelsWorking->DeletePK(FParcel->GetParcelnbr());
  work.Apply();
}

TTblParcelBusinessRulesGeneralEdit::TTblParcelBusinessRulesGeneralEdit(TTblParcel* parcel)
    : TTblParcelBusinessRules(parcel),
      FOriginalTaxUnit(parcel->GetTaxunit()),
      FOriginalSchoolDistrict(parcel->GetSchooldistrict()) {
  parcel->SetPropState("Purchasedate", false);
  // The handler captures this object, and the row holds a single handler, so a second general edit
  // object on the same parcel would replace it.
  parcel->SetOnTaxUnitChanged([this](TTblParcel&) { TaxUnitChanged(); });
}

TTblParcelBusinessRulesGeneralEdit::~TTblParcelBusinessRulesGeneralEdit() {
  // The row is not owned and can live on; without this, a later tax unit change would call into a
  // destroyed object.
  GetParcel()->SetOnTaxUnitChanged(nullptr);
}

void TTblParcelBusinessRulesGeneralEdit::TaxUnitChanged() {
  TTblParcel* parcel = GetParcel();
  TQORUIPublisher& publisher = GetPublisher();
  // The comparison is with the unit at construction, not the previous one. Going from unit A to B
  // empties the school district and makes it editable; going back to A locks it and restores the
  // original district.
  const bool moved = parcel->GetTaxunit() != FOriginalTaxUnit;
  parcel->SetPropState("Schooldistrict", moved);
  publisher.NotifyMetadata();
  if (moved) {
    parcel->SetSchooldistrict("");
    publisher.NotifyPubProp("schooldistrict");
  } else if (parcel->GetSchooldistrict() != FOriginalSchoolDistrict) {
    parcel->SetSchooldistrict(FOriginalSchoolDistrict);
    publisher.NotifyPubProp("schooldistrict");
  }
  publisher.UpdateUI();
}

void TTblParcelBusinessRulesGeneralEdit::ValidateGeneralEdit(bool raise) {
  // The base class pointer type needs the cast, which is valid because the check runs on this same
  // object.
  RunCheck(raise,
           static_cast<void (TTblParcelBusinessRules::*)()>(&TTblParcelBusinessRulesGeneralEdit::CheckTaxUnitMove));
}

void TTblParcelBusinessRulesGeneralEdit::CheckTaxUnitMove() {
  // The general checks are called here because this check takes their place in RunCheck.
  CheckGeneralEdit();
  TTblParcel* parcel = GetParcel();
  const std::string newUnit = parcel->GetTaxunit();
  // An unchanged unit ends here, before the values are loaded and the bills are queried.
  if (newUnit == FOriginalTaxUnit) return;
  TStringList& errors = GetValidateErrors();
  TTblParcelValues* values = parcel->GetValues();
  // The filter is the parcel number alone, so a bill of any year blocks the move.
  const bool noBills =
      !Storage()->TViewTaxbills_Exists("parcelnbr=" + TSysparcelnbrDomain_AsSqlString(parcel->GetParcelnbr()));
  if (values->AllOfficialZero(FOriginalTaxUnit) && values->AllOfficialZero(newUnit) && noBills) {
    const int latest = LatestOfficialYear(FOriginalTaxUnit);
    // If the old unit's latest official year is 2024 with two value rows and the new unit's is
    // 2023, the move is refused. With one row in 2024 it goes on to require a school district,
    // which TaxUnitChanged has emptied.
    if (values->CountForYear(latest) > 1 && LatestOfficialYear(newUnit) < latest)
      errors.Add(
          "taxunit=A parcel with a value change history cannot be moved into a taxunit with tentative assessment roll");
    else if (Trim(parcel->GetSchooldistrict()).empty())
      errors.Add("SchoolDistrict=You must enter a school district for this parcel.");
    return;
  }
  errors.Add("taxunit=Taxunit cannot be changed because parcel has certified value and/or tax bills.");
}
