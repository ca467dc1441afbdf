// The wizard's file layout templates: saved report filters under the class
// name, holding the layout's controls and the frame's two locations.
#include <QLineEdit>

#include "ui/controls/key_value_combo.h"
#include "ui/controls/screen_contents.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/screens/tifa_import_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_filter_business_rules.h"

namespace {

// These names are stored in every saved template. If one were changed, older templates would seem
// to lack that line: the code type would fall back to PARCELTIFA and the folders would stay as
// they are.
constexpr const char* CodeTypeLine = "CBIMPORTCODETYPE";
constexpr const char* ZipLocationLine = "ZIPLOCATION";
constexpr const char* ExtractLocationLine = "EXTRACTLOCATION";

}  // namespace

// Loads the saved lines first and touches the form only when there are some, then restores code
// type, panel and folders in that order and refreshes the screen state last.
void TJXTIFAImportform::ChooseTemplate() {
  const std::string name = TemplateName();
  TStringList lines;
  FTemplates->FilterValuesAre(name, ClassName, lines);
  if (lines.Count() == 0) return;
  FBusy = true;
  // Clears the flag on every way out, including an exception from one of the steps below, which
  // would otherwise leave the form marked busy.
  struct TIdle {
    bool& Busy;
    ~TIdle() { Busy = false; }
  } idle{FBusy};
  EmptyForm();
  // The code type first: it fills the code box the saved text is looked up in.
  const std::string codeType = Trim(lines.Values(CodeTypeLine));
  cbImportCodeType->SetKeyValue(codeType.empty() ? "PARCELTIFA" : codeType);
  ChangeCodeType();
  TQorSetScreenContents().SetScreenContents(lines, pnlLayout);
  // The name was read before the form was emptied, so it is written back whatever the steps above
  // did to the box.
  cbTemplate->setEditText(ToQString(name));
  const std::string zip = Trim(lines.Values(ZipLocationLine));
  if (!zip.empty()) {
    frameZipExtract->SetZipLocation(zip);
    frameZipExtract->edtZipLocation->setText(
        ToQString(frameZipExtract->GetZipLocation() + frameZipExtract->GetFileMask()));
  }
  const std::string extract = Trim(lines.Values(ExtractLocationLine));
  if (!extract.empty()) frameZipExtract->SetExtractLocation(extract);
  // A saved code that is not in the current list is blanked rather than kept as free text.
  if (cbCode->IndexOfText(ToLatin1(cbCode->currentText())) < 0) cbCode->setEditText(QString());
  ChangeFileType();
  FormUpdateUIAction();
}

// The panel supplies most lines. The last three are added by hand because their controls lie
// outside pnlLayout. Of the file location only the folder is stored, not the mask.
void TJXTIFAImportform::SaveTemplateLines(const std::string& name) {
  TStringList lines;
  TQorGetScreenContents().GetScreenContents(lines, pnlLayout);
  lines.Add(std::string(CodeTypeLine) + "=" + cbImportCodeType->GetKeyValue());
  lines.Add(std::string(ZipLocationLine) + "=" + frameZipExtract->GetZipLocation());
  lines.Add(std::string(ExtractLocationLine) + "=" + frameZipExtract->GetExtractLocation());
  FTemplates->SaveFilter(name, ClassName, lines);
}

void TJXTIFAImportform::SaveTemplate() {
  std::string name = TemplateName();
  // A name already in the box is saved under directly. Only a name typed into the prompt is
  // checked against existing templates, where -1 means there is none.
  if (name.empty()) {
    if (!QorInputQuery("Save Template", "Enter a Name for your New Template", name)) throw EAbort();
    name = Trim(name);
    if (name.empty()) {
      MsgDlg("You have not specified a template name, please enter one.", mtError, {mbOK}, 0);
      throw EAbort();
    }
    if (FTemplates->FilterIDIs(name, ClassName) != -1 &&
        MsgDlg("The template name you have entered already exists.  Do you wish to overright it?", mtConfirmation,
               {mbYes, mbNo}, 0) != mrYes)
      throw EAbort();
  }
  SaveTemplateLines(name);
  MsgDlg("Template was successfully saved.", mtInformation, {mbOK}, 0);
  LoadTemplates();
  // Puts the name back after the list has been reloaded, so the saved template stays the current
  // one.
  cbTemplate->setEditText(ToQString(name));
}

void TJXTIFAImportform::DeleteTemplate() {
  // Must be read before the box is cleared below, since the deletion needs it.
  const std::string name = TemplateName();
  if (name.empty()) return;
  FTemplates->DeleteFilter(name, ClassName);
  cbTemplate->setEditText(QString());
  LoadTemplates();
  EmptyForm();
  ShowFileTypeDefaults();
  MsgDlg("Template was successfully deleted.", mtInformation, {mbOK}, 0);
}
