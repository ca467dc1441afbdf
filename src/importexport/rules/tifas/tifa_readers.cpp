/*
 * Stages parcel, code and amount from each input record as a row of the importer's batch.
 * ImportRow holds the common path: it asks the reader's FieldTexts for three raw texts, checks
 * them, then adds a row or overwrites the one with the same key. The readers differ in how they
 * cut a record: by character position, by separated field or by worksheet cell. The workbook
 * reader also replaces the stepping through the file, so its current sheet row takes the place of
 * the line text. Positions and modes are read from the parent importer.
 */
#include "importexport/rules/tifas/tifa_readers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/tifas/import_tifas.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/views/view_districtcodes.h"
#include "data/storage/storage.h"

namespace {

template <class Reader>
TVNSImportReaderClass ReaderClass(const char* name) {
  return {name, [] { return std::make_unique<Reader>(); }, {TVNSImportTarget::itBillDetails}, nullptr};
}

// Copy(text, start, length) with a start from 1; past the end gives "".
std::string Copy(const std::string& text, int start, int length) {
  // Testing the start first keeps substr from throwing on a short line. A line that ends inside
  // the field gives what is there: start 40, length 10 on 45 characters returns the last 6.
  if (start < 1 || length < 1 || static_cast<size_t>(start) > text.size()) return "";
  return text.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(length));
}

std::string Field(const TStringList& fields, int number) {
  // A column of 0, or one past the end of a short line, reads as empty text.
  if (number < 1 || number > fields.Count()) return "";
  const std::string& text = fields[number - 1];
  // Takes off one enclosing pair of quotes; the size test keeps a lone quote from counting as both
  // ends.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

const TVNSImportReaderClass TVNSTIFAASCIIImporter::Class = ReaderClass<TVNSTIFAASCIIImporter>("TVNSTIFAASCIIImporter");
const TVNSImportReaderClass TVNSTIFADelimitedImporter::Class =
    ReaderClass<TVNSTIFADelimitedImporter>("TVNSTIFADelimitedImporter");
const TVNSImportReaderClass TVNSTIFAExcelImporter::Class = ReaderClass<TVNSTIFAExcelImporter>("TVNSTIFAExcelImporter");

TVNSImportTIFAs& TVNSTIFAReader::Importer() const {
  // The cast is unchecked, so these readers must be created under a TVNSImportTIFAs parent.
  return static_cast<TVNSImportTIFAs&>(Parent());
}

void TVNSTIFAReader::GetContent(std::string& text) {
  text = Trim(GetFirstRawLine());
}

void TVNSTIFAReader::ImportRow(const std::string& line) {
  TVNSImportTIFAs& importer = Importer();
  TStorage& storage = importer.Storage();
  std::string parcelText, codeText, amountText;
  FieldTexts(line, parcelText, codeText, amountText);
  const std::string code = UpperCase(Trim(codeText));
  amountText = Trim(amountText);
  // Comes before the parcel test, so a row with unreadable amount text is an error even when its
  // parcel is blank. An empty amount passes.
  if (!amountText.empty() && !IsMoneyText(amountText))
    throw std::runtime_error("'" + amountText + "' is not a valid amount");
  Currency amount = TruncCurrency(2, StringtoCurr(amountText));
  const std::string parcel = Trim(importer.MaskParcelNbrConditional(Trim(parcelText)));
  // Rows without a parcel are skipped silently and not counted.
  if (parcel.empty()) return;

  // The lookup uses the same batch, parcel, code and "N" that are stored below, which is how a
  // later line finds an earlier one for the same levy.
  TImpTdet* staged = storage.TImpTdet_ByPK(importer.BatchID, parcel, code, "N");
  TCustomImpTdet* row = staged->Count() > 0 ? staged->GetItem(0) : nullptr;
  if (row) {
    importer.ReportSuperseded(row->GetSourceline(),
                              "This levy (line " + std::to_string(row->GetSourceline()) +
                                  ") ignored: superceded by duplicate TaxID for same parcel with value " +
                                  CurToString(amount) + " in import file on line " + std::to_string(LineNbr()) +
                                  "&" + parcel + "&" + code + "&" + row->GetTaxlevied().ToString());
  } else {
    row = storage.ImpTdetWorking->Add();
  }
  importer.SetDefaults(*row);
  row->SetSourceline(static_cast<int32_t>(LineNbr()));
  row->SetParcelnbr(parcel);
  row->SetTaxnumber(code);
  row->SetRemappedyn("N");
  // A zero multiplier becomes one only where the district can use a multiplier; for other
  // districts, and for codes not found, it stays zero.
  if (importer.DistrictMode && amount.IsZero()) {
    const TCustomViewDistrictcode* district = storage.TViewDistrictcodes_ByPK(code);
    if (district && district->GetCanusemultiplieryn() == "Y") amount = Currency::FromUnits(1);
  }
  row->SetTaxlevied(amount);
  CountImportedRow();
}

void TVNSTIFAASCIIImporter::FieldTexts(const std::string& line, std::string& parcel, std::string& code,
                                       std::string& amount) {
  const TVNSImportTIFAs& importer = Importer();
  int end = 0;
  // The fields may stand in any order, so the record must reach the furthest end. With the default
  // positions the ends are 25, 38 and 49, giving a length of 49.
  for (const auto& [start, length] : {std::pair{importer.ParcelStart, importer.ParcelLength},
                                      {importer.CodeStart, importer.CodeLength},
                                      {importer.AmountStart, importer.AmountLength}})
    end = std::max(end, start + length - 1);
  SetRecordLength(static_cast<size_t>(std::max(end, 0)));
  parcel = Copy(line, importer.ParcelStart, importer.ParcelLength);
  code = Copy(line, importer.CodeStart, importer.CodeLength);
  amount = Copy(line, importer.AmountStart, importer.AmountLength);
}

void TVNSTIFADelimitedImporter::FieldTexts(const std::string& line, std::string& parcel, std::string& code,
                                           std::string& amount) {
  const TVNSImportTIFAs& importer = Importer();
  SetRecordLength(0);  // fields of any length
  TStringList fields;
  if (importer.FileType == TVNSImportTIFAs::ftTab) {
    SplitTSV(line, fields);
  } else {
    SplitCSV(line, fields);
  }
  // The starts count fields here, not characters, and the lengths are not used.
  parcel = Field(fields, importer.ParcelStart);
  code = Field(fields, importer.CodeStart);
  amount = Field(fields, importer.AmountStart);
}

bool TVNSTIFADelimitedImporter::TabsSeparateFields() const {
  return Importer().FileType == TVNSImportTIFAs::ftTab;
}

void TVNSTIFAExcelImporter::FileOpen() {
  Importer().CheckExcelColumns();
  FExcel.Open(FileName);
  // Row 0 stands before the first row, because ImportLine advances before the row is read.
  FExcel.SetCurrentRow(0);
}

bool TVNSTIFAExcelImporter::FileEOF() {
  // With three rows this turns true once row 3 is current, after it has been imported; an empty
  // sheet ends at once.
  return FExcel.CurrentRow() >= FExcel.RowCount();
}

void TVNSTIFAExcelImporter::ImportLine() {
  FExcel.SetCurrentRow(FExcel.CurrentRow() + 1);
  // The line text stays empty since FieldTexts reads the cells of the current row.
  SetCurrentLine("");
}

void TVNSTIFAExcelImporter::FieldTexts(const std::string&, std::string& parcel, std::string& code,
                                       std::string& amount) {
  const TVNSImportTIFAs& importer = Importer();
  parcel = FExcel.GetColValue(importer.ExcelColumn("Parcel", importer.ParcelColumn, importer.ParcelStart));
  code = FExcel.GetColValue(importer.ExcelColumn("Code", importer.CodeColumn, importer.CodeStart));
  amount = FExcel.GetColValue(importer.ExcelColumn("Amount", importer.AmountColumn, importer.AmountStart));
}
