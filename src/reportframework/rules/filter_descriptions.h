#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/published_properties.h"

// What the descriptions look up outside the criteria lines.
struct TFilterDescriptionLookups {
  // The empty parcel number as the mask shows it.
  std::function<std::string()> BlankParcelNbr;
  // An exemption's code by its ID; empty when unknown.
  std::function<std::string(int id)> ExemptionCode;
};
// The system options and the cached exemption list.
TFilterDescriptionLookups SystemFilterDescriptionLookups();

// A report's criteria lines (NAME=VALUE, names in any case) read back as
// readable texts, one per published property, for the report's header. A
// missing line reads as empty and a malformed number as 0.
class TFilterCriteriaDescription : public IPublishedProperties {
 public:
  explicit TFilterCriteriaDescription(TFilterDescriptionLookups lookups);

  // Replaces the lines by a copy of the given ones.
  void SetFilterList(const TStringList& lines);
  const TStringList& GetFilterList() const { return FLines; }

  virtual std::string GetValueYear() const = 0;
  std::string GetParcel_Range() const;
  std::string GetOwner_Name_Range() const;
  std::string GetTBill_Name_Range() const;
  std::string GetProperty_Address_Range() const;
  virtual std::string GetTax_Units() const = 0;
  std::string GetDistricts() const;
  std::string GetVillages() const;
  std::string GetProperty_Types() const;
  std::string GetRoll_Types() const;
  std::string GetProperty_Classes() const;
  std::string GetSchool_Districts() const;
  std::string GetTax_Exemptions() const;
  std::string GetExemption_Percent() const;
  std::string GetCurrent_Assessed_Range() const;
  std::string GetCurrent_Taxable_Range() const;
  std::string GetAcreage_Range() const;
  virtual std::string GetSwamp_Exemption() const;
  std::string GetValues() const;
  std::string GetActivity_Date_Range() const;
  std::string GetActivity_Types() const;
  std::string GetUser_Names() const;

 protected:
  std::string Line(const char* name) const;
  // The text of the published property of that name; empty for another name.
  virtual std::string PropertyText(const std::string& name) const;
  // The named properties with their texts, in the given order.
  TPropertyTexts Texts(std::initializer_list<const char*> names) const;
  // An amount or acreage line as the class reads it.
  virtual double Amount(const char* name) const = 0;
  virtual double Acreage(const char* name) const = 0;

 private:
  TFilterDescriptionLookups FLookups;
  TStringList FLines;
};

// The criteria of the tax-system reports filter dialog.
class TVNSRptTaxReportFilterCriteriaExec : public TFilterCriteriaDescription {
 public:
  explicit TVNSRptTaxReportFilterCriteriaExec(TFilterDescriptionLookups lookups = SystemFilterDescriptionLookups());

  std::string GetValueYear() const override;
  std::string GetTax_Units() const override;
  std::string GetMultipliers() const;
  TPropertyTexts PublishedProperties() const override;

 protected:
  std::string PropertyText(const std::string& name) const override;
  // Whole numbers; floating acreage.
  double Amount(const char* name) const override;
  double Acreage(const char* name) const override;
};

// The criteria of the combined tax-bill report.
class TQVRptTaxBillFilterCriteriaExec : public TFilterCriteriaDescription {
 public:
  explicit TQVRptTaxBillFilterCriteriaExec(TFilterDescriptionLookups lookups = SystemFilterDescriptionLookups());

  std::string GetValueYear() const override;
  std::string GetTax_Units() const override;
  std::string GetInclude_Changed_Only() const;
  std::string GetExclude_Zero_Levy() const;
  std::string GetDeferred() const;
  std::string GetPayment_Status() const;
  std::string GetSwamp_Exemption() const override;
  TPropertyTexts PublishedProperties() const override;

 protected:
  std::string PropertyText(const std::string& name) const override;
  // Money values.
  double Amount(const char* name) const override;
  double Acreage(const char* name) const override;
};
