/*
 * Imports agents' payment files into batches and writes the return file for a batch. A file import
 * reads everything into memory first, runs the repeated-file and payment-date steps on it, and
 * only then stores the rows and the batch totals. ImportFileAsNewBatch wraps the storing in one
 * work, while ImportEPayments fills a batch number it is given. ImportLine and its three wrappers
 * store a single line at a time and lean on counters kept in the object. ExportEPayments goes the
 * other way, from stored rows to text.
 */
#include "cashiering/rules/epayment_business_rules.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "cashiering/rules/epayment_file_reader.h"
#include "cashiering/rules/epayment_line_stager.h"
#include "cashiering/rules/epayment_payment_dates.h"
#include "cashiering/rules/epayment_repeated_file.h"
#include "cashiering/rules/epayment_return_line.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/staged_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/statement.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Gives the first column of the first row, or 0 when the query returns no row.
int32_t EPayNumber(TStorage& storage, const std::string& sql) {
  auto query = storage.GetNewQuery();
  query->SetSql(sql);
  query->Execute();
  return query->Eof() ? 0 : query->Fields(0).AsInteger();
}

// The batch generator never gives a number twice, even one of a deleted
// batch; the schema's procedure moves it past a number stored by another road.
int32_t DrawBatchNumber(TStorage& storage) {
  return EPayNumber(storage, "select batch_nbr from tax_epay_batch_number_new");
}

}  // namespace

// strtod has to use up the trimmed text to its last character, so "12.5" passes while "12x" and
// blank text do not. Its grammar is wider than plain amounts: "1e3" and "inf" pass too. ERANGE
// turns away values outside the range of a double.
bool IsFloatNum(const std::string& text) {
  const std::string number = Trim(text);
  if (number.empty()) return false;
  char* end = nullptr;
  errno = 0;
  std::strtod(number.c_str(), &end);
  return end == number.c_str() + number.size() && errno != ERANGE;
}

int TEPaymentsBusinessRules::FileLineLength(int formatCode) { return EPayFileLineLength(formatCode); }

void TEPaymentsBusinessRules::IsFileValid(const std::string& fileName, bool& valid, std::string& message,
                                          int formatCode) {
  valid = true;
  message.clear();
  std::ifstream file(fileName, std::ios::binary);
  // A file that cannot be opened leaves valid true, because this check speaks only of line length.
  if (!file) return;
  std::string first;
  // Only the first line is measured, and its '\r' must not count towards the length.
  std::getline(file, first);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  const int required = FileLineLength(formatCode);
  if (required >= 0 && EPayLineLengthAccepted(formatCode, first.size())) return;
  valid = false;
  message = FormatStringMessage(
      "The length of the lines in the file are %1. This does not match the line length required of %2.",
      {std::to_string(first.size()), std::to_string(required)});
}

int32_t TEPaymentsBusinessRules::NextBatchNumber() {
  return DrawBatchNumber(RequiredStorage());
}

// The batch starts with zero totals and a zero count; StorePayments later updates the record of
// the same number with the real figures.
void TEPaymentsBusinessRules::AddNewBatchRecord(const std::string& fileName, const std::string& taxPeriod,
                                                const std::string& agentCode, int32_t batchNbr) {
  TStorage& storage = RequiredStorage();
  const Currency zero;
  storage.EpaymentbatchIu(batchNbr, "EPayments", "U", taxPeriod, agentCode, zero, 0, zero, zero, zero, zero, "",
                          storage.CurrentDate(), storage.CurrentUser(), 0, 0, 0, fileName);
}

TEPaymentFile TEPaymentsBusinessRules::ReadImportFile(const std::string& fileName, int formatCode) {
  // Codes 0 and 1 select the fixed-column layouts, and any other code is read as comma-separated.
  const TEPayFileFormat format = formatCode == 0   ? TEPayFileFormat::MortgageEscrow
                                 : formatCode == 1 ? TEPayFileFormat::LockBox
                                                   : TEPayFileFormat::CsvThreeColumn;
  TEPaymentFile file = ReadEPaymentFile(fileName, format, TCustomSysOption::ParcelNbrConditioner());
  // Copied into the object, so the notes remain available after the caller has dropped the file.
  FImportNotes = file.Notes;
  return file;
}

void TEPaymentsBusinessRules::StorePayments(const TEPaymentFile& file, const std::string& taxPeriod,
                                            const std::string& agentCode, const std::string& fileName,
                                            int32_t batchNbr) {
  // The counters restart with each file, so one object can import several in turn.
  FLineCount = 0;
  FLinesStored = 0;
  FCanViewSecuredName = "Y";
  // "N" needs an authorisation module that denies the permit; without a module the flag stays "Y".
  if (QorIbxAuthDataModule && !QorIbxAuthDataModule->Permits("jx.name_view_secured")) FCanViewSecuredName = "N";
  const std::vector<TStagedEPayment>& payments = file.Payments;
  // The progress counts payments, as its "Record" label reads: the n-th of
  // the file's payments.
  const auto total = static_cast<int32_t>(std::min<size_t>(payments.size(), INT32_MAX));

  TStorage& storage = RequiredStorage();
  TEPaymentLineStager rows(storage, taxPeriod, batchNbr, agentCode, FCanViewSecuredName);
  Currency received;
  for (const TStagedEPayment& payment : payments) {
    ++FLineCount;
    if (OnProgress) OnProgress(this, std::min(FLineCount, total), total);
    received += payment.Amount;
    rows.Add(payment);
  }
  // Flushed before the batch record is updated, so the totals are written after the last payment
  // row.
  rows.Flush();
  // The batch counts payments; a CSV title line is no parcel.
  const Currency zero;
  storage.EpaymentbatchU(batchNbr, "EPayments", "U", taxPeriod, agentCode, received, FLineCount, zero, zero, zero,
                         zero, "", storage.CurrentDate(), storage.CurrentUser(), 0, 0, 0, fileName);
}

// Both confirm steps run before the first row is written. No batch record is created and no work
// is opened here, so the record must already exist, and a caller that wants all or nothing has to
// hold a work of its own.
void TEPaymentsBusinessRules::ImportEPayments(const std::string& taxPeriod, const std::string& agentCode,
                                              const std::string& fileName, int32_t batchNbr, int32_t, int32_t,
                                              int formatCode) {
  TEPaymentFile file = ReadImportFile(fileName, formatCode);
  ConfirmFileNotImportedBefore(RequiredStorage(), file, fileName, agentCode);
  ConfirmPaymentDates(RequiredStorage(), file, fileName, taxPeriod);
  StorePayments(file, taxPeriod, agentCode, fileName, batchNbr);
}

int32_t TEPaymentsBusinessRules::ImportFileAsNewBatch(const std::string& fileName, const std::string& taxPeriod,
                                                      const std::string& agentCode, int formatCode) {
  // A file refused for its lines draws no batch number: the next stored
  // batch takes the number this one would have had.
  TEPaymentFile file = ReadImportFile(fileName, formatCode);
  TStorage& storage = RequiredStorage();
  // Done before the work opens, so the work's outcome does not cover it.
  AddImportAgent(storage, agentCode);
  TProcedureWork work(storage, true);
  // The hold has to come before the repeated-file step: taken later, two imports for the same
  // agent could both get past it.
  HoldAgentImports(storage, agentCode);
  ConfirmFileNotImportedBefore(storage, file, fileName, agentCode);
  ConfirmPaymentDates(storage, file, fileName, taxPeriod);
  // Placed after both confirm steps, so a file turned down there uses up no number either.
  const int32_t batchNbr = NextBatchNumber();
  AddNewBatchRecord(fileName, taxPeriod, agentCode, batchNbr);
  StorePayments(file, taxPeriod, agentCode, fileName, batchNbr);
  // The batch record, its rows and its totals are applied together; a throw before this line skips
  // Apply for them all.
  work.Apply();
  return batchNbr;
}

// FLineCount serves as the line number, so lines must be handed over in file order, titles
// included. runningTotal belongs to the caller and has to carry over from one call to the next.
void TEPaymentsBusinessRules::ImportLine(const std::string& line, TEPayFileFormat format, const std::string& taxPeriod,
                                         const std::string& agentCode, const std::string& fileName, int32_t batchNbr,
                                         Currency& runningTotal) {
  ++FLineCount;
  TStagedEPayment payment;
  // A skipped title line has already raised FLineCount, which is why the payments stored are
  // counted apart in FLinesStored.
  if (!ReadEPaymentLine(line, FLineCount, format, TCustomSysOption::ParcelNbrConditioner(), payment)) return;
  TStorage& storage = RequiredStorage();
  storage.JxTaxpayEpayImport(payment.ParcelNbr, taxPeriod, batchNbr, agentCode, payment.Amount, payment.AgentUse,
                             payment.PaidBy[0], payment.PaidBy[1], payment.PaidBy[2], payment.PaidBy[3],
                             FCanViewSecuredName, payment.PaymentDate);
  runningTotal += payment.Amount;
  ++FLinesStored;
  // The batch counts payments; a CSV title line is no parcel.
  const Currency zero;
  // Rewritten after each payment, so the batch record agrees with the rows stored so far even if
  // no further line comes.
  storage.EpaymentbatchU(batchNbr, "EPayments", "U", taxPeriod, agentCode, runningTotal, FLinesStored, zero, zero, zero,
                         zero, "", storage.CurrentDate(), storage.CurrentUser(), 0, 0, 0, fileName);
}

void TEPaymentsBusinessRules::ImportMavrelData(const std::string& line, const std::string& taxPeriod,
                                               const std::string& agentCode, const std::string& fileName,
                                               int32_t batchNbr, Currency& runningTotal) {
  ImportLine(line, TEPayFileFormat::MortgageEscrow, taxPeriod, agentCode, fileName, batchNbr, runningTotal);
}

// Reads the fixed-column lock-box layout despite the name; comma-separated lines go through
// ImportCSVThreeColumnData.
void TEPaymentsBusinessRules::ImportThreeColumnData(const std::string& line, const std::string& taxPeriod,
                                                    const std::string& agentCode, const std::string& fileName,
                                                    int32_t batchNbr, Currency& runningTotal) {
  ImportLine(line, TEPayFileFormat::LockBox, taxPeriod, agentCode, fileName, batchNbr, runningTotal);
}

void TEPaymentsBusinessRules::ImportCSVThreeColumnData(const std::string& line, const std::string& taxPeriod,
                                                       const std::string& agentCode, const std::string& fileName,
                                                       int32_t batchNbr, Currency& runningTotal) {
  ImportLine(line, TEPayFileFormat::CsvThreeColumn, taxPeriod, agentCode, fileName, batchNbr, runningTotal);
}

// The three overloads forward to free functions of the same name. The leading :: is essential, as
// without it each call would find the member again and recurse.
void TEPaymentsBusinessRules::AddtoLine(std::string& line, const std::string& value, char justification, int column,
                                        int width) {
  ::AddtoLine(line, value, justification, column, width);
}

void TEPaymentsBusinessRules::AddtoLine(std::string& line, TDateTime value, char justification, int column, int width) {
  ::AddtoLine(line, value, justification, column, width);
}

void TEPaymentsBusinessRules::AddtoLine(std::string& line, Currency value, char justification, int column, int width) {
  ::AddtoLine(line, value, justification, column, width);
}

// Clears the outputs first, so a parcel with no row of this category gives empty texts and not the
// caller's old ones. The first matching row wins.
void TEPaymentsBusinessRules::GetParcelName(const std::string& parcelNbr, const std::string& category,
                                            std::string& streetNumber, std::string& streetDirection,
                                            std::string& streetName, std::string& city, std::string& state,
                                            std::string& zipCode) {
  streetNumber.clear();
  streetDirection.clear();
  streetName.clear();
  city.clear();
  state.clear();
  zipCode.clear();
  TQvNameGetparcelnamesResultSet* rows = RequiredStorage().QvNameGetparcelnames(parcelNbr, "Y", "", 127);
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const TQvNameGetparcelnamesResult& row = *rows->GetItem(i);
    // Only the column is trimmed, so category must be passed without padding.
    if (Trim(row.CATEGORYCODE) != category) continue;
    streetNumber = row.STREETNUMBER;
    // Only a number longer than 6 characters is reworked: five blanks and "123" are trimmed to
    // "123", then padded on the left to three blanks and "123". One that is still longer after
    // trimming is kept whole.
    if (streetNumber.size() > 6) {
      streetNumber = Trim(streetNumber);
      if (streetNumber.size() < 6) streetNumber.insert(0, 6 - streetNumber.size(), ' ');
    }
    streetDirection = row.STREETDIRECTION;
    streetName = row.STREETNAME;
    city = row.CITY;
    state = row.STATE;
    zipCode = row.ZIPCODE;
    return;
  }
}

void TEPaymentsBusinessRules::ExportEPayments(const std::string& taxPeriod, const std::string& agentCode,
                                              const std::string& fileName, int32_t batchNbr, int formatCode) {
  TJxRptEpayExecResultSet* rows = RequiredStorage().JxRptEpayExec(taxPeriod, agentCode, batchNbr, "", "", "P");
  // Gathers the six outputs of GetParcelName into one struct, so the line builders can look up
  // addresses without knowing this class.
  const TEPayAddressLookup address = [this](const std::string& parcelNbr, const std::string& category) {
    TEPayAddressParts parts;
    GetParcelName(parcelNbr, category, parts.StreetNumber, parts.StreetDirection, parts.StreetName, parts.City,
                  parts.State, parts.ZipCode);
    return parts;
  };
  // A fixed-width agent's fields go to their columns, a CSV agent's between commas.
  const int lineLength = FileLineLength(formatCode);
  // The text is complete before the file is opened, so a lookup that throws midway leaves the
  // target alone. With no rows, an empty file is written.
  std::string text;
  for (int i = 0; rows && i < rows->Count(); ++i)
    text += (lineLength < 0 ? EPayReturnCsvLine(*rows->GetItem(i), address)
                            : EPayReturnLine(*rows->GetItem(i), lineLength, address)) +
            "\r\n";
  // Written whole in a staging folder beside it, then renamed over the target.
  try {
    TStagedFile file(fileName);
    file.Stream() << text;
    // Must precede Commit, so that a failed write throws while the old file is still in place.
    file.CheckWritten();
    file.Commit();
  } catch (const EQorFileError& error) {
    // Adds the file name to file errors; exceptions of other types pass through unchanged.
    throw std::runtime_error("Cannot write the file \"" + fileName + "\": " + error.what());
  }
}
