#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_file_reader.h"
#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/base/qv_business_rules.h"

// True when the text converts to a floating-point number.
bool IsFloatNum(const std::string& text);

// Imports an agent's payment file as one e-payment batch and writes the
// return file of a posted batch.
class TEPaymentsBusinessRules : public TQVBusinessRules {
 public:
  // Sender, the payment stored (from 1), the file's payments.
  using TProgressEvent = std::function<void(void* sender, int32_t position, int32_t total)>;

  TEPaymentsBusinessRules() : TQVBusinessRules(nullptr) {}

  static int FileLineLength(int formatCode);
  // Valid unless the file exists and its first line's length is not the
  // format's; a CSV file (no fixed length) is always reported not valid.
  static void IsFileValid(const std::string& fileName, bool& valid, std::string& message, int formatCode);

  // One more than the largest batch number of both the batches and the rows.
  int32_t NextBatchNumber();
  void AddNewBatchRecord(const std::string& fileName, const std::string& taxPeriod, const std::string& agentCode,
                         int32_t batchNbr);
  // Reads the whole file first (a faulty line stops it before anything is
  // stored), then stores each payment and the batch's totals in the
  // caller's transaction. The method id and the integer are not used. A
  // file taken before is put to the clerk first, as by ImportFileAsNewBatch.
  void ImportEPayments(const std::string& taxPeriod, const std::string& agentCode, const std::string& fileName,
                       int32_t batchNbr, int32_t paymentMethodID, int32_t unused, int formatCode);
  // One line of a Mortgage Escrow, Lock Box or CSV file stored as a row of
  // the batch (JX_TAXPAY_EPAY_IMPORT) and the batch row rewritten with its
  // totals; runningTotal takes the line's amount. Each call counts one more
  // line since the last import began; a CSV title line (line 1) is skipped.
  // A faulty line raises and stores nothing.
  void ImportMavrelData(const std::string& line, const std::string& taxPeriod, const std::string& agentCode,
                        const std::string& fileName, int32_t batchNbr, Currency& runningTotal);
  void ImportThreeColumnData(const std::string& line, const std::string& taxPeriod, const std::string& agentCode,
                             const std::string& fileName, int32_t batchNbr, Currency& runningTotal);
  void ImportCSVThreeColumnData(const std::string& line, const std::string& taxPeriod, const std::string& agentCode,
                                const std::string& fileName, int32_t batchNbr, Currency& runningTotal);
  // The import tool's run in one transaction; answers the new batch's
  // number. A faulty line (a fixed-width line of the wrong length among
  // them) stops it with its line number and stores nothing. Payment dates
  // after today or before their bill's tax roll are put to the clerk first
  // (ConfirmPaymentDates), and before them a file whose payments are those
  // of a batch of the agent already taken (ConfirmFileNotImportedBefore;
  // stopped there it raises EAbort).
  int32_t ImportFileAsNewBatch(const std::string& fileName, const std::string& taxPeriod,
                               const std::string& agentCode, int formatCode);

  // The return file of the batch's posted payments, CR LF lines; written
  // under a temporary name and renamed, so a failure leaves no partial file.
  void ExportEPayments(const std::string& taxPeriod, const std::string& agentCode, const std::string& fileName,
                       int32_t batchNbr, int formatCode);
  // The address parts of the parcel's first name row of the category.
  void GetParcelName(const std::string& parcelNbr, const std::string& category, std::string& streetNumber,
                     std::string& streetDirection, std::string& streetName, std::string& city, std::string& state,
                     std::string& zipCode);

  // A value placed in a return-file line: text as given ("L" or "R"), a
  // date as "dd mmm yyyy", money as "#######0.00" always right-justified.
  static void AddtoLine(std::string& line, const std::string& value, char justification, int column, int width);
  static void AddtoLine(std::string& line, TDateTime value, char justification, int column, int width);
  static void AddtoLine(std::string& line, Currency value, char justification, int column, int width);

  // What the last import tells the clerk besides its batch: "Line 1 taken as
  // column titles."
  const std::vector<std::string>& GetImportNotes() const { return FImportNotes; }
  TProgressEvent OnProgress;

 private:
  // The file read and checked whole, its notes kept; a faulty line stops it.
  TEPaymentFile ReadImportFile(const std::string& fileName, int formatCode);
  void StorePayments(const TEPaymentFile& file, const std::string& taxPeriod, const std::string& agentCode,
                     const std::string& fileName, int32_t batchNbr);

  void ImportLine(const std::string& line, TEPayFileFormat format, const std::string& taxPeriod,
                  const std::string& agentCode, const std::string& fileName, int32_t batchNbr, Currency& runningTotal);

  int32_t FLineCount = 0;
  // Rows stored by the line handlers since the last import began.
  int32_t FLinesStored = 0;
  std::string FCanViewSecuredName = "Y";
  std::vector<std::string> FImportNotes;
};
