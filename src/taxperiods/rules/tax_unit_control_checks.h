#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace db {
class Statement;
}

// The entries of a control row's General page that its checks look at.
// The tax-bill payment address: four lines of 40 characters.
constexpr int TaxUnitPaymentAddressLines = 4;
constexpr int TaxUnitPaymentAddressLineLength = 40;

struct TTaxUnitControlEntries {
  std::string PaymentAddress;
  Currency AdminFeeRate;
  Currency MinAdminFee;
  Currency InterestRate;
  Currency PenaltyRate;
  TDateTime InterestDate = 0;
  TDateTime PenaltyDate = 0;
  TDateTime DefermentDate = 0;
  TDateTime TaxRollDate = 0;
  TDateTime SettlementDate = 0;
};

// The entry a refusal names, for the focus.
enum class TControlEntry {
  PaymentAddress,
  AdminFeeRate,
  PenaltyRate,
  InterestRate,
  MinAdminFee,
  SettlementDate,
  InterestDate,
  PenaltyDate,
  DefermentDate,
  TaxRollDate,
};

struct TControlEntryRefusal {
  TControlEntry Entry;
  std::string Message;
};

// The first failing check of the entries (address, rates, minimum, then the
// dates against the tax roll date and the deferment date); none when all pass.
std::optional<TControlEntryRefusal> CheckTaxUnitControlEntries(const TTaxUnitControlEntries& entries);

// A tax roll date after the first receipt of the unit or village in the
// period is refused.
std::optional<TControlEntryRefusal> CheckTaxRollDateAgainstFirstReceipt(const std::string& taxUnit,
                                                                        const std::string& villageCode,
                                                                        const std::string& taxPeriod,
                                                                        TDateTime newTaxRollDate);

// The question to ask before the tax roll date of an active roll (loaded
// date set and not after today) is removed or moved past today; empty when
// the change needs none.
std::string TaxRollDateChangeQuestion(TDateTime loadedTaxRollDate, TDateTime newTaxRollDate, TDateTime today);

// Runs "update TAXUNITCONTROL set <setClause>" over the period's other tax
// units (for a unit's row) or other villages (for a village's row), committed
// at once; bindSet binds the clause's parameters. Answers how many rows changed.
int UpdateOtherRowsOfPeriod(const std::string& setClause, const std::string& taxPeriod, const std::string& taxUnit,
                            const std::string& villageCode, const std::function<void(db::Statement&)>& bindSet);
// Sets the tax roll date of the period's other tax units (for a unit's row)
// or other villages (for a village's row), committed at once; answers how
// many rows changed.
int CopyTaxRollDateToPeriod(const std::string& taxPeriod, const std::string& taxUnit, const std::string& villageCode,
                            TDateTime taxRollDate);
// "Tax Roll Date for 1 Tax Unit has been updated." or the plural form.
std::string TaxRollDateCopyReport(int count);
