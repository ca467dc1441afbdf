/*
 * Writes the settlement or name-change files, packs them into one zip and removes the loose files.
 * Run picks the XML or the text path by Key, and both go through CheckArchive before an export
 * file is written. The text path drives one shared exporter, which a Prepare method sets up for
 * each file, while the XML path builds its own exporter for the run. CheckArchive may change
 * Files.Archive, so later steps read the path from there. The member cancelled_ tells a stopped
 * run from one that found no records.
 */
#include "importexport/rules/settlement/settlement_export.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"
#include "importexport/rules/xml/vns_xml_exporter.h"
#include "platform/mail/mail_hand_off.h"

namespace {

// Record lengths that the Prepare methods hand to the exporter as LineLength, one for each export
// procedure.
constexpr int SummaryLength = 637;
constexpr int DetailLength = 140;
constexpr int NameChangesLength = 324;
constexpr int HalvernLength = 50;
constexpr int OstrelLength = 99;

// The date bound of an export procedure: 1899-12-30 means no bound.
Variant ExportDateBound(TDateTime date) {
  // A negative date is sent as day zero too, so the procedure gets a date argument and not a null.
  return Variant::FromDate(date > 0 ? date : 0);
}

// The file's modification time in local time, or 0 when stat fails.
TDateTime ArchiveDateTime(const std::string& fileName) {
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0) return 0;
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  // The tm fields count years from 1900 and months from 0, so 124 and 0 give January 2024.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, 0);
}

}  // namespace

std::string SettlementMailSubject(const std::string& period, TDateTime today) {
  return "Tax Roll Settlement Files for " + period + " Dated: " + DateToString(today);
}

TSettlementExport::TSettlementExport() {
  exporter_.SkipNullFields = true;
  // Yes replaces the file, which must then be one the user may replace.
  exporter_.OnFileAlreadyExists = [this](TAsciiExporter&, const std::string& fileName, bool& overwrite,
                                         const std::string& question) {
    // The handler holds this object's address: a copied TSettlementExport would still ask through
    // the original, so keep the object in place while it is used.
    overwrite = Ask(question);
    if (overwrite && !MayReplaceFile(fileName)) throw std::runtime_error(UnableToCreateFileMessage(fileName));
  };
}

// Without a Confirm handler the dialog service asks, and an answer other than Yes counts as No.
bool TSettlementExport::Ask(const std::string& question) {
  if (Confirm) return Confirm(question);
  return MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

void TSettlementExport::Tell(const std::string& text) {
  if (ShowMessage) {
    ShowMessage(text);
  } else {
    MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
  }
}

// Stops whichever export is running: cancelled_ ends the sequence of steps, the exporter's flag
// ends a text file, and xmlCancel_ is set only while DoExport runs. Run clears cancelled_ at its
// start, so a cancel made before Run does not hold it back.
void TSettlementExport::Cancel() {
  cancelled_ = true;
  exporter_.CancelProcess = true;
  if (xmlCancel_) *xmlCancel_ = true;
}

// The three leading arguments that the procedures share, at indexes 0 to 2; what a Prepare method
// appends starts at index 3.
std::vector<Variant> TSettlementExport::UnitArguments() const {
  return {Variant(Period), Variant(TaxUnit), Variant(VillageCode)};
}

void TSettlementExport::PrepareSummaryExport(const std::string& fileName) {
  exporter_.FileName = fileName;
  exporter_.ProcedureName = "QV_EXPORT_QOR_TAXBILL";
  exporter_.Params = UnitArguments();
  // The summary takes no date range: BeginDate and EndDate are left out and both bounds are sent
  // as none.
  exporter_.Params.insert(exporter_.Params.end(), {ExportDateBound(0), ExportDateBound(0), Variant("N")});
  exporter_.LineLength = SummaryLength;
  exporter_.CountOutputColumn = "parcelnbr";
  // The index counts from zero: period, unit and village are 0 to 2, the two dates 3 and 4, and
  // the "N" is 5. Adding an argument before the "N" means changing this number.
  exporter_.CountYNParamIndex = 5;
}

// Sets no count column or count index, and relies on ExportOne having cleared those of the
// summary.
void TSettlementExport::PrepareDetailExport(const std::string& fileName) {
  exporter_.FileName = fileName;
  exporter_.ProcedureName = "QV_EXPORT_QOR_DETAIL";
  exporter_.Params = UnitArguments();
  exporter_.Params.insert(exporter_.Params.end(), {Variant("Y"), Variant(RemapSQL)});
  exporter_.LineLength = DetailLength;
}

void TSettlementExport::PrepareNameChangesExport(const std::string& fileName) {
  exporter_.FileName = fileName;
  exporter_.ProcedureName = "QV_EXPORT_QOR_NAMECHANGES";
  exporter_.Params = UnitArguments();
  // Same argument layout as the summary, so the "N" is again at index 5, but here the date range
  // applies.
  exporter_.Params.insert(exporter_.Params.end(), {ExportDateBound(BeginDate), ExportDateBound(EndDate), Variant("N")});
  exporter_.LineLength = NameChangesLength;
  exporter_.CountOutputColumn = "parcelnbr";
  exporter_.CountYNParamIndex = 5;
}

// Serves both county formats: a key other than Halvern gets the Ostrel procedure and length.
void TSettlementExport::PrepareCountyExport(const std::string& fileName) {
  const bool halvern = Key == settlement_keys::Halvern;
  exporter_.FileName = fileName;
  exporter_.ProcedureName = halvern ? "QV_EXPORT_HALVERN_TAXBILL" : "QV_EXPORT_OSTREL_TAXBILL";
  exporter_.Params = UnitArguments();
  // The flag comes before the dates here, at index 3, unlike in the summary and name-change calls.
  exporter_.Params.insert(exporter_.Params.end(), {Variant("Y"), ExportDateBound(BeginDate), ExportDateBound(EndDate)});
  exporter_.LineLength = halvern ? HalvernLength : OstrelLength;
}

// Exports one text file with the settings of the given Prepare method and returns the exporter's
// record count. The file joins produced_, and so is deleted later, only if the export was not
// cancelled and the file exists.
int64_t TSettlementExport::ExportOne(void (TSettlementExport::*prepare)(const std::string&),
                                     const std::string& fileName) {
  (this->*prepare)(fileName);
  exporter_.Database = Database;
  exporter_.ExportFile();
  // The exporter is shared, so the count settings must not reach the next file: the detail call
  // has five arguments, indexes 0 to 4, and a leftover index of 5 would point past them.
  exporter_.CountOutputColumn.clear();
  exporter_.CountYNParamIndex = -1;
  // Picks up a cancel that the exporter itself recorded, not just one made through Cancel.
  if (exporter_.CancelProcess) {
    cancelled_ = true;
  } else if (PathExists(fileName)) {
    produced_.push_back(fileName);
  }
  return exporter_.RecordCount;
}

// Settles where the archive goes; false means the user declined or no usable folder was found. On
// true, Files.Archive holds the final path.
bool TSettlementExport::CheckArchive() {
  if (PathExists(Files.Archive)) {
    const std::string question = FormatStringMessage(
        "A zip file for this export type already exists dated %1.\r\nDo you wish to continue and replace this file?",
        {DateTimeToStr(ArchiveDateTime(Files.Archive))});
    if (!Ask(question)) return false;
  }
  std::string folder = ExtractFilePath(Files.Archive);
  // Tests again after each answer, so a newly typed folder that is missing leads to the same
  // question. An empty folder, from a bare file name, is accepted as it is.
  while (!folder.empty() && !DirectoryExists(folder)) {
    std::string newFolder;
    // With no handler the answer must be Cancel, since nothing else could end the loop.
    const TFolderNotFoundChoice choice =
        OnFolderNotFound ? OnFolderNotFound(folder, newFolder) : TFolderNotFoundChoice::Cancel;
    if (choice == TFolderNotFoundChoice::Cancel) return false;
    if (choice == TFolderNotFoundChoice::CreateIt) {
      if (!ForceDirectories(folder)) {
        Tell("Unable to create the new folder.  Make sure that you have sufficient rights to create new folders.");
        return false;
      }
    } else {
      if (newFolder.empty()) return false;
      // The folder is joined to the file name by plain concatenation below: without the slash
      // "/out" and "TRAPMT.zip" would give "/outTRAPMT.zip".
      if (newFolder.back() != '/') newFolder += '/';
      folder = newFolder;
    }
  }
  // Only the archive follows a changed folder; the text or XML files keep their paths in
  // Files.Files.
  Files.Archive = folder + ExtractFileName(Files.Archive);
  if (OnArchiveChecked) OnArchiveChecked(Files.Archive);
  return true;
}

void TSettlementExport::PackArchive(const std::vector<std::string>& files) {
  PackTaxRollFiles(Files.Archive, files, OnPackProgress);
}

void TSettlementExport::DeleteFiles(const std::vector<std::string>& files) {
  // The result of remove is ignored because packing already deletes the files it packed, so a
  // missing file is normal here.
  for (const std::string& file : files) std::remove(file.c_str());
}

bool TSettlementExport::RunTextSteps() {
  const bool standard = Key == settlement_keys::Standard || Key == settlement_keys::Bsa || NameChanges;
  // Two files are needed for the standard and BS&A types, the summary and the detail, and one for
  // a county type or for name changes.
  const size_t needed = standard && !NameChanges ? 2 : 1;
  // Too few file names or no archive name ends the run without setting cancelled_, so Cancelled()
  // stays false.
  if (Files.Files.size() < needed || Files.Archive.empty()) return false;
  if (!CheckArchive()) {
    cancelled_ = true;
    return false;
  }
  const std::vector<std::string> written(Files.Files.begin(), Files.Files.begin() + static_cast<long>(needed));
  // Emptied so that the cleanup below cannot delete files listed by an earlier run.
  produced_.clear();
  bool made = false;
  // The packing counts as the last step: a standard export reports 1, 2 and 3 of 3, a one-file
  // export 1 and 2 of 2.
  const int steps = static_cast<int>(needed) + 1;
  const auto step = [&](int done) {
    if (OnStep) OnStep(done, steps);
  };
  try {
    int64_t records = 0;
    step(1);
    if (NameChanges) {
      records = ExportOne(&TSettlementExport::PrepareNameChangesExport, written[0]);
    } else if (standard) {
      records = ExportOne(&TSettlementExport::PrepareSummaryExport, written[0]);
      if (!cancelled_) {
        step(2);
        // The detail count replaces the summary's, so the test for no records below rests on the
        // detail file.
        records = ExportOne(&TSettlementExport::PrepareDetailExport, written[1]);
      }
    } else {
      records = ExportOne(&TSettlementExport::PrepareCountyExport, written[0]);
    }
    if (!cancelled_) {
      if (records == 0) {
        Tell("No records were found that match the specified criteria.");
      } else {
        step(steps);
        PackArchive(written);
        made = true;
      }
    }
  } catch (...) {
    // Loose files are removed on failure too, before the exception goes on to Run's caller.
    DeleteFiles(produced_);
    throw;
  }
  // Only the files this run wrote: one whose overwrite was refused stays.
  DeleteFiles(produced_);
  return made;
}

bool TSettlementExport::RunXmlSteps() {
  if (Files.Files.empty() || Files.Archive.empty()) return false;
  TVNSXMLExporter xml;
  xml.Database = Database;
  xml.Taxperiod = Trim(Period);
  xml.TaxUnitVillage = TVNSTaxUnitVillage(TaxUnit, VillageCode);
  // The XML exporter takes NullDate for no bound, where the procedures take day zero.
  xml.StartDate = BeginDate > 0 ? BeginDate : NullDate;
  xml.EndDate = EndDate > 0 ? EndDate : NullDate;
  xml.RemapSQL = RemapSQL;
  xml.FileName = Files.Files.front();
  if (NameChanges) {
    xml.DataSets = {TVNSImportTarget::itNames};
  } else {
    xml.DataSets = {TVNSImportTarget::itBills, TVNSImportTarget::itBillDetails};
  }
  int parcels = 0;
  xml.OnXMLProgress = [&](TXmlNode) {
    if (OnXmlParcel) OnXmlParcel(++parcels);
  };
  if (!CheckArchive()) {
    cancelled_ = true;
    return false;
  }
  if (OnStep) OnStep(1, 2);
  // Points into the local exporter, so it must be reset on both the normal and the exception path;
  // otherwise a later Cancel would write to an object that is gone.
  xmlCancel_ = &xml.CancelProcess;
  bool written = false;
  try {
    written = xml.DoExport();
  } catch (...) {
    xmlCancel_ = nullptr;
    throw;
  }
  xmlCancel_ = nullptr;
  // A false from DoExport is recorded as a cancel even if Cancel was not called, and a cancel
  // stops the packing even if the file was written.
  if (!written || cancelled_) {
    cancelled_ = true;
    return false;
  }
  try {
    if (OnStep) OnStep(2, 2);
    PackArchive({xml.FileName});
  } catch (...) {
    DeleteFiles({xml.FileName});
    throw;
  }
  DeleteFiles({xml.FileName});
  return true;
}

bool TSettlementExport::Run() {
  cancelled_ = false;
  // The XML key is tested before NameChanges, so name changes of the XML type also take the XML
  // path.
  const bool made = Key == settlement_keys::Xml ? RunXmlSteps() : RunTextSteps();
  if (OnStepsEnded) OnStepsEnded();
  if (!made) return false;
  if (OnArchiveMade) OnArchiveMade(Files.Archive);
  if (EmailWhenDone) {
    MailAttachmentViaBrowser(EmailAddress, Files.Archive, SettlementMailSubject(Period, Today),
                             AttachInstructionsBody(Files.Archive));
  }
  return true;
}
