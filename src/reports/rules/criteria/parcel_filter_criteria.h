#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "reports/rules/criteria/tax_bill_options_criteria.h"

// The advanced filter of the quick searches without its widgets: the WHERE
// texts with and without the tax period, and the readable text, from the
// parts its pages give.

struct TParcelFilterParts {
  std::string TaxPeriod;  // the chosen period when its combo shows
  // With bankruptcies tracked the tax-bill changes page gives the choices and
  // the bankruptcy condition; else the Selection boxes do.
  bool BankruptcyTracked = false;
  TBankruptcyChoice Bankruptcy = TBankruptcyChoice::Yes;
  bool ChangedOnly = false;
  bool DeferredOnly = false;
  std::string PrintBySQL;
  std::string PrintByEnglish;
  std::string SelectionSQL;
  std::string SelectionEnglish;
  bool ValuesShown = false;
  std::string ValuesSQL;
  std::string ValuesEnglish;
  bool ActivityShown = false;
  std::string ActivitySQL;
  std::string ActivityEnglish;
  bool NotesShown = false;
  std::string NotesSQL;
  std::string NotesEnglish;
};

struct TParcelFilterTexts {
  std::string Where;
  std::string WhereNoPeriod;
  std::string English;
};

TParcelFilterTexts ParcelFilterTexts(const TParcelFilterParts& parts);

// The tax-bill changes page: bills not in bankruptcy (a null billing type
// included) for "No", " JXBillingType = 1 " for "Only", nothing for "Yes";
// its text; its lines and their restore.
std::string TBCFilterSQL(TBankruptcyChoice choice);
std::string TBCFilterEnglish(TBankruptcyChoice choice);
void AddTBCFilterLines(TBankruptcyChoice choice, bool changedOnly, bool deferredOnly, TStringList& lines);
TBankruptcyChoice TBCFilterBankruptcy(const TStringList& lines);

// The saved choice loaded over the scraped lines: each line of the text
// replaces the scraped line of its name, or is added.
void MergeFilterLines(const std::string& filterLines, TStringList& scraped);
