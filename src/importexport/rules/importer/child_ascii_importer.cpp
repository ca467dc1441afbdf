#include "importexport/rules/importer/child_ascii_importer.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/null_values.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/importer/custom_importer.h"

const TVNSImportReaderClass TVNSChildASCIIImporter::PlainClass =
    ReaderClassOf<TVNSChildASCIIImporter>("TVNSChildASCIIImporter");

TVNSCustomImporter& TVNSChildASCIIImporter::Parent() const {
  if (!FParent) throw EAssertionFailed("Reader without an importer");
  return *FParent;
}

TFixedRecord TVNSChildASCIIImporter::Record(const TRecordLayout& layout, const std::string& line) {
  SetRecordLength(layout.Length);
  return TFixedRecord(layout, line);
}

bool TVNSChildASCIIImporter::Compatible() {
  FileYear = DecodeDate(Parent().Storage().CurrentDate()).year;
  return true;
}

bool TVNSChildASCIIImporter::CompatibleContent() {
  const bool opened = !File().IsOpen();
  try {
    if (opened) FileOpen();
    const bool compatible = Compatible();
    if (opened) FileClose();
    return compatible;
  } catch (const std::exception&) {
    if (opened) FileClose();
    return false;
  }
}

void TVNSChildASCIIImporter::WarningOnSelectionWithOpen(std::string& text) {
  const bool opened = !File().IsOpen();
  try {
    if (opened) FileOpen();
    WarningOnSelection(text);
    if (opened) FileClose();
  } catch (const std::exception&) {
    if (opened) FileClose();
    text.clear();
  }
}

namespace {

// No parcel's levy or bill comes near this; an amount of it or more is
// staged, and named in a warning, as a likely misplaced decimal point or a
// field of nines.
constexpr Currency kImplausibleAmount = Currency::FromRaw(10000000LL * Currency::Scale);

// The money columns of a staged row at or beyond the implausible amount,
// "COLUMN=$amount" joined by ", ".
std::string ImplausibleAmounts(const TPersistent& row) {
  std::string found;
  for (const TPropInfo* property : row.PropTable().Properties()) {
    if (property->Kind != TPropKind::Currency) continue;
    const Currency amount = property->Get(row).AsCurrency();
    if (IsNullCurrency(amount) || amount == kLevyNotTotalled ||
        (amount < kImplausibleAmount && amount > -kImplausibleAmount))
      continue;
    found += (found.empty() ? "" : ", ") + UpperCase(property->Name) + "=$" + amount.ToString();
  }
  return found;
}

// Any amount beyond belief is staged, and named in a warning with its
// parcel (and levy).
std::vector<std::string> StagedAmountWarnings(const TCustomModels& summaries, const TCustomModels& levyLines) {
  std::vector<std::string> warnings;
  for (int i = 0; i < summaries.Count(); ++i) {
    const auto* summary = static_cast<const TCustomImpTsum*>(summaries.GetItem(i));
    const std::string amounts = ImplausibleAmounts(*summary);
    if (!amounts.empty()) warnings.push_back(Trim(summary->GetParcelnbr()) + " Implausible amount: " + amounts);
  }
  for (int i = 0; i < levyLines.Count(); ++i) {
    const auto* line = static_cast<const TCustomImpTdet*>(levyLines.GetItem(i));
    const std::string amounts = ImplausibleAmounts(*line);
    if (!amounts.empty())
      warnings.push_back(Trim(line->GetParcelnbr()) + " Implausible amount: Tax Code: " + Trim(line->GetTaxnumber()) +
                         " " + amounts);
  }
  return warnings;
}

// "COLUMN=value" of a staged value, rate or levied amount below zero, added
// to `found`; a value the file leaves out is staged as null (or, for a levy
// total, as kLevyNotTotalled) and passes.
void AddBelowZero(std::string& found, const char* column, int32_t value) {
  if (IsNullInteger(value) || value >= 0) return;
  found += (found.empty() ? "" : ", ") + std::string(column) + "=" + std::to_string(value);
}

void AddBelowZero(std::string& found, const char* column, Currency value) {
  if (IsNullCurrency(value) || value == kLevyNotTotalled || value >= Currency()) return;
  found += (found.empty() ? "" : ", ") + std::string(column) + "=" + value.ToString();
}

void AddBelowZero(std::string& found, const char* column, double value) {
  if (IsNullFloat(value) || !(value < 0)) return;
  found += (found.empty() ? "" : ", ") + std::string(column) + "=" + FormatGeneralFloat(value);
}

// No roll holds a value, rate, levied or paid amount below zero: the line
// that stages one is refused whole, naming its parcel and fields. A levy
// line may be paid above its levy, so its due amount is left as it is (an
// over-paid bill is due less than zero).
std::string StagedBelowZero(const TCustomModels& summaries, const TCustomModels& levyLines) {
  std::string refusal;
  const auto add = [&refusal](const std::string& parcel, const std::string& what, const std::string& found) {
    if (found.empty()) return;
    refusal += (refusal.empty() ? "" : "; ") + Trim(parcel) + " Negative value not allowed:" + what + " " + found;
  };
  for (int i = 0; i < summaries.Count(); ++i) {
    const auto& s = *static_cast<const TCustomImpTsum*>(summaries.GetItem(i));
    std::string found;
    AddBelowZero(found, "ASSESSED", s.GetAssessed());
    AddBelowZero(found, "PREVIOUSASMT", s.GetPreviousasmt());
    AddBelowZero(found, "EQUALIZEDVALUE", s.GetEqualizedvalue());
    AddBelowZero(found, "TAXABLEVALUE", s.GetTaxablevalue());
    AddBelowZero(found, "CAPPED", s.GetCapped());
    AddBelowZero(found, "HOMESTEAD", s.GetHomestead());
    AddBelowZero(found, "HOMESTEADPCT", s.GetHomesteadpct());
    AddBelowZero(found, "ORIGASSESSED", s.GetOrigassessed());
    AddBelowZero(found, "ORIGEQUALIZED", s.GetOrigequalized());
    AddBelowZero(found, "ORIGTAXABLE", s.GetOrigtaxable());
    AddBelowZero(found, "ORIGHOMESTEAD", s.GetOrighomestead());
    AddBelowZero(found, "ORIGHOMESTEADPCT", s.GetOrighomesteadpct());
    AddBelowZero(found, "TOTALTAXLEVIED", s.GetTotaltaxlevied());
    AddBelowZero(found, "ADMINFEELEVIED", s.GetAdminfeelevied());
    AddBelowZero(found, "TOTALTAXBILL", s.GetTotaltaxbill());
    AddBelowZero(found, "TOTALMILLAGE", s.GetTotalmillage());
    AddBelowZero(found, "ORIGTAXLEVIED", s.GetOrigtaxlevied());
    AddBelowZero(found, "ORIGADMINFEE", s.GetOrigadminfee());
    AddBelowZero(found, "ORIGTOTALBILL", s.GetOrigtotalbill());
    add(s.GetParcelnbr(), "", found);
  }
  for (int i = 0; i < levyLines.Count(); ++i) {
    const auto& line = *static_cast<const TCustomImpTdet*>(levyLines.GetItem(i));
    std::string found;
    AddBelowZero(found, "MILLAGERATE", line.GetMillagerate());
    AddBelowZero(found, "TAXLEVIED", line.GetTaxlevied());
    AddBelowZero(found, "ORIGINALLEVY", line.GetOriginallevy());
    AddBelowZero(found, "TAXPAID", line.GetTaxpaid());
    add(line.GetParcelnbr(), " Tax Code: " + Trim(line.GetTaxnumber()), found);
  }
  return refusal;
}

}  // namespace

TVNSChildASCIIImporter::TVNSChildASCIIImporter() = default;
TVNSChildASCIIImporter::~TVNSChildASCIIImporter() = default;

void TVNSChildASCIIImporter::CommitWork() {
  TStorage& storage = Parent().Storage();
  struct TStaged {
    const char* Table;
    TCustomModels& Snapshot;
    TCustomModels& Working;
  };
  const TStaged staged[] = {{"IMP_TSUM", *storage.ImpTsumSnapshot, *storage.ImpTsumWorking},
                            {"IMP_TDET", *storage.ImpTdetSnapshot, *storage.ImpTdetWorking},
                            {"IMP_LEGAL", *storage.ImpLegalSnapshot, *storage.ImpLegalWorking},
                            {"IMP_CONTACT", *storage.ImpContactSnapshot, *storage.ImpContactWorking}};
  // Rows read back (a line combined into an earlier one) go through the unit of work.
  const bool newRowsOnly =
      std::all_of(std::begin(staged), std::end(staged), [](const TStaged& s) { return s.Snapshot.Count() == 0; });
  // Refused before anything of the line is written (the line's rows are dropped, its error names file and line).
  if (StagesRollValues())
    if (const std::string refusal = StagedBelowZero(*storage.ImpTsumWorking, *storage.ImpTdetWorking); !refusal.empty())
      throw std::runtime_error(refusal);
  int inserts = 0;
  for (const TStaged& s : staged) inserts += s.Working.Count();
  const std::vector<std::string> amountWarnings =
      StagedAmountWarnings(*storage.ImpTsumWorking, *storage.ImpTdetWorking);
  const bool othersHeld = storage.HeldRows() > inserts;
  // A line that writes one new row needs no savepoint: the insert fails whole.
  if (!newRowsOnly || inserts > 1 || othersHeld) TakeLineSavepoint();
  if (newRowsOnly) {
    if (!FStagedRows) FStagedRows = std::make_unique<TStagedRowWriter>(*Database, WorkTransaction());
    for (const TStaged& s : staged) {
      FStagedRows->InsertAll(s.Table, s.Working);
      s.Working.Clear();
    }
  }
  // Most lines leave nothing else: the walk over every table's writer costs more than the line.
  if (othersHeld)
    storage.WriteUpdatesInWork();
  else if (storage.ModelHeap().Count() > 0)
    storage.ClearModels();
  for (const std::string& warning : amountWarnings) HandleRowError(warning, true);
}

void TVNSChildASCIIImporter::RollbackWork() {
  Parent().Storage().ClearModels();
}

void TVNSChildASCIIImporter::RollbackLine() {
  TAsciiImporter::RollbackLine();
  Parent().Storage().ClearModels();
}
