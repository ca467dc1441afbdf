/*
 * Asks for a report notation plus one option, using a single dialog whose controls depend on the
 * layout. The overloads at the end pack their arguments into TReportOptionsValues, and AskWith
 * runs the dialog and copies the notation back. SetLayout has to come before the dialog is shown,
 * and Values is read after it closes, while the form still exists. The result of exec is ignored,
 * so Escape hands back edits just as OK does.
 */
#include "reportframework/screens/report_options_form.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/forms/gradients.h"
#include "framework/screens/combo_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

struct TCategory {
  const char* Text;
  const char* Key;
};
const TCategory Categories[] = {
    {"Owner Name", "OWNER"}, {"Tax Bill Name", "TBILL"}, {"Property Address", "ADDR"}, {"ALL", "ALL"}};

template <class Control>
Control* Placed(Control* control, const char* name, int left, int top) {
  control->setObjectName(QString::fromLatin1(name));
  control->move(left, top);
  return control;
}

}  // namespace

// Makes the controls the layouts share. The check box and the two radio buttons sit on the same
// line, 53 pixels down, so they overlap until SetLayout hides the ones its layout does not use.
TVNSReportOptionsForm::TVNSReportOptionsForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("VNSReportOptionsForm"));
  setWindowTitle(QStringLiteral("Report Options"));
  FBackground = new TQorGradient(this);
  FBackground->SetColors(Qt::white, QColor(231, 222, 214));
  lblNotation =
      Placed(new QLabel(QStringLiteral("If you would like to add a notation to this report, please enter it now."),
                        FBackground),
             "lblNotation", 13, 11);
  lblNotation->adjustSize();
  // 352 by 113, wider when the font makes the notation line wider.
  const int width = std::max(352, lblNotation->width() + 2 * 13);
  // The label's 13-pixel margin counts on both sides: a label 300 wide needs 326 and the dialog
  // stays at 352, while one 340 wide gives 366. The fields below are sized and centred from the
  // same width.
  setFixedSize(width, 113);
  FBackground->setGeometry(0, 0, width, 113);
  edtNotation = Placed(new QLineEdit(FBackground), "edtNotation", 13, 26);
  edtNotation->resize(width - 28, edtNotation->sizeHint().height());
  lblNotation->setBuddy(edtNotation);
  ckbPrintBarcode = Placed(new QCheckBox(QStringLiteral("Print Barcode"), FBackground), "ckbPrintBarcode", 21, 53);
  rbDetail = Placed(new TTestQorRadioButtonv3(QStringLiteral("Detail"), FBackground), "rbDetail", 65, 53);
  rbSummary = Placed(new TTestQorRadioButtonv3(QStringLiteral("Summary"), FBackground), "rbSummary", 193, 53);
  btnOK = Placed(new QPushButton(QStringLiteral("OK"), FBackground), "btnOK", 0, 77);
  btnOK->move((width - btnOK->sizeHint().width()) / 2, 77);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  setTabOrder(edtNotation, ckbPrintBarcode);
  setTabOrder(ckbPrintBarcode, rbDetail);
  setTabOrder(rbDetail, rbSummary);
  setTabOrder(rbSummary, btnOK);
}

// Places an option made after the constructor on the line the hidden check box and radio buttons
// leave free, and links it into the tab order between the notation and OK.
void TVNSReportOptionsForm::AddOptionControl(const QString& caption, QWidget* control) {
  lblOption = Placed(new QLabel(caption, FBackground), "lblOption", lblNotation->x(), 53);
  lblOption->adjustSize();
  lblOption->setBuddy(control);
  // QRect::right() is the last pixel inside the label, so the 1 steps past it and the 4 is the
  // gap. A label at 13 that is 120 wide ends at 132, which puts the control at 137.
  control->move(lblOption->geometry().right() + 1 + 4, 53 - 3);
  control->show();
  setTabOrder(edtNotation, control);
  setTabOrder(control, btnOK);
}

// Meant for one call per form: the name-category and sequence-number branches create new controls
// each time, and the changed captions are not set back.
void TVNSReportOptionsForm::SetLayout(TReportOptionsLayout layout, const TReportOptionsValues& values) {
  FLayout = layout;
  edtNotation->setText(ToQString(values.Notation));
  const bool flag = layout == TReportOptionsLayout::Barcode || layout == TReportOptionsLayout::LegalDescription;
  const bool choices = layout == TReportOptionsLayout::DetailOrSummary || layout == TReportOptionsLayout::DateOrMonth;
  ckbPrintBarcode->setVisible(flag);
  rbDetail->setVisible(choices);
  rbSummary->setVisible(choices);
  if (flag) {
    ckbPrintBarcode->setChecked(values.Flag);
    if (layout == TReportOptionsLayout::LegalDescription) {
      ckbPrintBarcode->setText(QStringLiteral("Print Legal Description"));
      ckbPrintBarcode->resize(200, ckbPrintBarcode->sizeHint().height());
    }
  } else if (choices) {
    if (layout == TReportOptionsLayout::DateOrMonth) {
      rbDetail->setText(QStringLiteral("By Date"));
      rbSummary->setText(QStringLiteral("By Month"));
    }
    rbDetail->adjustSize();
    rbSummary->adjustSize();
    rbSummary->setChecked(values.Choice2);
    // With neither choice given, the first button is selected so that the dialog does not open
    // without an answer. It is set last, so it also wins when both values are true.
    rbDetail->setChecked(values.Choice1 || !values.Choice2);
  } else if (layout == TReportOptionsLayout::NameCategory) {
    cmbCategory = new TQORTestCustomComboBox(FBackground);
    cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
    cmbCategory->setEditable(true);
    for (const TCategory& category : Categories) cmbCategory->AddItemValuePair(category.Text, category.Key);
    cmbCategory->resize(cmbCategory->fontMetrics().horizontalAdvance(QStringLiteral("Property Address")) + 48,
                        cmbCategory->sizeHint().height());
    // A key that is none of the four shows the first entry.
    SetComboKeyValue(cmbCategory, values.Category);
    if (cmbCategory->currentIndex() < 0) cmbCategory->setCurrentIndex(0);
    // Lets eventFilter check typed text when the focus leaves the combo; it is editable, so its
    // text need not match an entry.
    cmbCategory->installEventFilter(this);
    AddOptionControl(QStringLiteral("Name Category to Print:"), cmbCategory);
  } else {
    edtSeqNbr = new TQORTestCurrencyEditv3(FBackground);
    edtSeqNbr->setObjectName(QStringLiteral("edtSeqNbr"));
    edtSeqNbr->SetDecimalPlaces(0);
    edtSeqNbr->SetShowCommas(false);
    edtSeqNbr->SetShowDollarSign(false);
    edtSeqNbr->SetBlankIfZero(true);
    // Zero is replaced by 1 before it is shown, because the field displays zero as blank. A caller
    // passing 0 therefore gets 1 back if the user changes nothing.
    edtSeqNbr->SetIntegerValue(values.SeqNbr == 0 ? 1 : values.SeqNbr);
    AddOptionControl(QStringLiteral("Sequence Number:"), edtSeqNbr);
  }
  edtNotation->setFocus();
}

TReportOptionsValues TVNSReportOptionsForm::Values() const {
  TReportOptionsValues values;
  values.Notation = ToLatin1(edtNotation->text());
  values.Flag = ckbPrintBarcode->isChecked();
  values.Choice1 = rbDetail->isChecked();
  values.Choice2 = rbSummary->isChecked();
  // The combo and the number field exist in one layout each, so in the others these values keep
  // the defaults of TReportOptionsValues.
  if (cmbCategory) values.Category = KeyValueForComboBox(cmbCategory);
  if (edtSeqNbr) values.SeqNbr = edtSeqNbr->IntegerValue();
  return values;
}

bool TVNSReportOptionsForm::CategoryValid() {
  if (!cmbCategory) return true;
  const std::string text = ToLatin1(cmbCategory->currentText());
  // Empty text passes as valid; other text has to match an entry's caption exactly.
  if (text.empty() || cmbCategory->findText(cmbCategory->currentText(), Qt::MatchExactly) >= 0) return true;
  // The entry is corrected before the message appears, so the check that follows finds valid text
  // and the user is not held in a loop of errors.
  cmbCategory->setCurrentIndex(0);
  cmbCategory->setEditText(QStringLiteral("Owner Name"));
  cmbCategory->setFocus();
  MsgDlg(InvalidComboRecordMessage, mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

bool TVNSReportOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmbCategory && event->type() == QEvent::FocusOut) CategoryValid();
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// QDialog sends OK, Escape and the window's close button through here. Returning early keeps the
// dialog open with the corrected category, so the user sees it before closing again.
void TVNSReportOptionsForm::done(int result) {
  if (!CategoryValid()) return;
  TVNSSecondaryForm::done(result);
}

TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout layout, const TReportOptionsValues& values) {
  TVNSReportOptionsForm form(QApplication::activeWindow());
  form.SetLayout(layout, values);
  form.exec();
  return form.Values();
}

namespace {

// The notation travels both ways through the string reference; the option comes back in the
// returned values, from which the callers take the fields they own.
TReportOptionsValues AskWith(TReportOptionsLayout layout, std::string& notation, TReportOptionsValues values) {
  values.Notation = notation;
  values = ShowReportOptionsForm(layout, values);
  notation = values.Notation;
  return values;
}

void AskFlag(TReportOptionsLayout layout, std::string& notation, bool& flag) {
  TReportOptionsValues values;
  values.Flag = flag;
  flag = AskWith(layout, notation, values).Flag;
}

void AskChoices(TReportOptionsLayout layout, std::string& notation, bool& first, bool& second) {
  TReportOptionsValues values;
  values.Choice1 = first;
  values.Choice2 = second;
  values = AskWith(layout, notation, values);
  first = values.Choice1;
  second = values.Choice2;
}

}  // namespace

// The type of the second argument picks the layout among the overloads: bool for the barcode,
// std::string for the category, int32_t for the sequence number. The legal-description and by-date
// variants take the same types as existing overloads, so they need names of their own.
void ShowReportOptionsForm(std::string& notation, bool& printBarcode) {
  AskFlag(TReportOptionsLayout::Barcode, notation, printBarcode);
}

void ShowReportOptionsWithLegalForm(std::string& notation, bool& printLegal) {
  AskFlag(TReportOptionsLayout::LegalDescription, notation, printLegal);
}

void ShowReportOptionsForm(std::string& notation, bool& detail, bool& summary) {
  AskChoices(TReportOptionsLayout::DetailOrSummary, notation, detail, summary);
}

void ShowReportByDateOptionsForm(std::string& notation, bool& byDate, bool& byMonth) {
  AskChoices(TReportOptionsLayout::DateOrMonth, notation, byDate, byMonth);
}

void ShowReportOptionsForm(std::string& notation, std::string& categoryKey) {
  TReportOptionsValues values;
  values.Category = categoryKey;
  categoryKey = AskWith(TReportOptionsLayout::NameCategory, notation, values).Category;
}

void ShowReportOptionsForm(std::string& notation, int32_t& sequenceNbr) {
  TReportOptionsValues values;
  values.SeqNbr = sequenceNbr;
  sequenceNbr = AskWith(TReportOptionsLayout::SequenceNumber, notation, values).SeqNbr;
}
