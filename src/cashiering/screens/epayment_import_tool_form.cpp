/*
 * Takes a payment file from the clerk and has the e-payment rules import it as a new batch. OK
 * strips quotes from the typed name, checks that the file exists and starts the import, which
 * reports back through a callback that the dialog sets on the rules object and removes afterwards.
 * A successful import closes the dialog; after a failed or stopped one it stays open for another
 * try. The rules object is borrowed and must outlive the dialog.
 */
#include "cashiering/screens/epayment_import_tool_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "cashiering/rules/epayment_business_rules.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const kImportFileMissing =
    "The payment file entered does not exist.  Please enter a valid payment file to import.";

// Quotes go first and the trim second, so spaces just inside the quotes are dropped too: "
// june.txt " typed with its quotes becomes june.txt. Quotes are removed wherever they stand, not
// just at the ends.
std::string ImportFileNameWithoutQuotes(const QString& text) {
  std::string name = ToLatin1(text);
  std::erase(name, '"');
  return Trim(name);
}

}  // namespace

TQVEPaymentImportToolForm::TQVEPaymentImportToolForm(TEPaymentsBusinessRules& rules, const std::string& taxPeriod,
                                                     const std::string& agentCode, int formatCode, QWidget* parent)
    : TQorCustomDialogForm(parent),
      FRules(rules),
      FTaxPeriod(taxPeriod),
      FAgentCode(agentCode),
      FFormatCode(formatCode) {
  setObjectName(QStringLiteral("QVEPaymentImportToolForm"));
  setWindowTitle(QStringLiteral("Import EPayments Form"));
  SectionLabel->setText(QStringLiteral("Import Payments"));
  auto readOnly = [this](const char* name) {
    auto* edit = new QLineEdit(pnlClient);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
  };
  edtAgent = readOnly("edtAgent");
  edtPaymentMethod = readOnly("edtPaymentMethod");
  edtFileName = new QLineEdit(pnlClient);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  edtFileName->setMinimumWidth(320);
  btnBrowse = new QToolButton(pnlClient);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setText(QStringLiteral("..."));
  lblRecord = new QLabel(QStringLiteral("Record"), pnlClient);
  pbProgress = new QProgressBar(pnlClient);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  lblCount = new QLabel(pnlClient);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  for (QWidget* widget : {static_cast<QWidget*>(lblRecord), static_cast<QWidget*>(pbProgress),
                          static_cast<QWidget*>(lblCount)})
    widget->setVisible(false);

  auto* fileLabel = new QLabel(QStringLiteral("Payment &File:"), pnlClient);
  fileLabel->setBuddy(edtFileName);
  auto* layout = new QGridLayout(pnlClient);
  layout->addWidget(new QLabel(QStringLiteral("Agent:"), pnlClient), 0, 0);
  layout->addWidget(edtAgent, 0, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Payment Method:"), pnlClient), 1, 0);
  layout->addWidget(edtPaymentMethod, 1, 1, 1, 2);
  layout->addWidget(fileLabel, 2, 0);
  layout->addWidget(edtFileName, 2, 1);
  layout->addWidget(btnBrowse, 2, 2);
  layout->addWidget(lblRecord, 3, 0);
  layout->addWidget(pbProgress, 3, 1);
  layout->addWidget(lblCount, 3, 2);
  setTabOrder(edtFileName, btnBrowse);
  setTabOrder(btnBrowse, OkButton);
  setTabOrder(OkButton, CancelButton);

  // Drops what the base connected from OK to this dialog, so a click can't close it before OkClick
  // has checked the file and run the import.
  disconnect(OkButton, nullptr, this, nullptr);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(edtFileName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(btnBrowse, &QToolButton::clicked, this, [this] {
    // Format code 2 preselects the CSV filter, other codes the text filter. A cancelled file
    // dialog returns an empty name, which leaves the typed one alone.
    const QStringList filters{QStringLiteral("Text Files (*.txt)"), QStringLiteral("CSV files (*.csv)"),
                              QStringLiteral("All files (*.*)")};
    QString selected = filters[FFormatCode == 2 ? 1 : 0];
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Payment File"), edtFileName->text(),
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (!name.isEmpty()) edtFileName->setText(name);
  });
  UpdateButtons();
  edtFileName->setFocus();
}

// Quotes are not removed here, so a lone pair of them enables OK; OkClick strips them and then
// reports the empty name.
void TQVEPaymentImportToolForm::UpdateButtons() {
  OkButton->setEnabled(!Trim(ToLatin1(edtFileName->text())).empty());
}

void TQVEPaymentImportToolForm::OkClick() {
  const std::string fileName = ImportFileNameWithoutQuotes(edtFileName->text());
  if (fileName.empty()) {
    MsgDlg("You must enter the payment file to import.", mtError, TMsgDlgButtons{mbOK}, 0);
    edtFileName->setFocus();
    return;
  }
  // The error_code overload doesn't throw, so a path that can't be checked gets the same message
  // as a missing file. A directory is refused too.
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) {
    MsgDlg(kImportFileMissing, mtError, TMsgDlgButtons{mbOK}, 0);
    edtFileName->setFocus();
    return;
  }
  // OnShowProgress processes events while the import runs, so a second click on OK could start
  // another import inside the first. Afterwards OK is left to UpdateButtons, which looks at the
  // text.
  for (QWidget* widget : {static_cast<QWidget*>(OkButton), static_cast<QWidget*>(edtFileName),
                          static_cast<QWidget*>(CancelButton)})
    widget->setEnabled(false);
  const bool imported = ImportEPayments(fileName, FTaxPeriod, FAgentCode);
  for (QWidget* widget : {static_cast<QWidget*>(edtFileName), static_cast<QWidget*>(CancelButton)})
    widget->setEnabled(true);
  UpdateButtons();
  if (imported) accept();
}

bool TQVEPaymentImportToolForm::ImportEPayments(const std::string& fileName, const std::string& taxPeriod,
                                                const std::string& agentCode) {
  // The callback captures this dialog, which the rules outlive, so it is cleared below after
  // success and after either catch.
  FRules.OnProgress = [this](void* sender, int32_t position, int32_t total) { OnShowProgress(sender, position, total); };
  bool imported = true;
  // A stop by the clerk ends without a message, unlike other errors. When the import throws,
  // ImportedBatch keeps its earlier value and no notes are shown.
  try {
    ImportedBatch = FRules.ImportFileAsNewBatch(fileName, taxPeriod, agentCode, FFormatCode);
    for (const std::string& note : FRules.GetImportNotes()) MsgDlg(note, mtInformation, TMsgDlgButtons{mbOK}, 0);
  } catch (const EAbort&) {
    imported = false;  // the clerk stopped it
  } catch (const std::exception& error) {
    imported = false;
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
  FRules.OnProgress = nullptr;
  return imported;
}

void TQVEPaymentImportToolForm::OnShowProgress(void*, int32_t position, int32_t total) {
  for (QWidget* widget : {static_cast<QWidget*>(lblRecord), static_cast<QWidget*>(pbProgress),
                          static_cast<QWidget*>(lblCount)})
    widget->setVisible(true);
  // A maximum of 0 would turn the bar into Qt's busy indicator, so it is at least 1. Position 50
  // of 200 fills a quarter of the bar. The import holds up the event loop, so the window is
  // repainted and events are processed here.
  pbProgress->setMaximum(std::max(total, 1));
  pbProgress->setValue(position);
  lblCount->setText(QString::number(position) + QStringLiteral(" of ") + QString::number(total));
  repaint();
  QApplication::processEvents();
}

// The two texts are for display; the import itself uses the agent and format codes.
bool ShowImportPaymentsForm(TEPaymentsBusinessRules& rules, const std::string& taxPeriod,
                            const std::string& agentCode, int formatCode, const std::string& paymentMethodText,
                            const std::string& agentText) {
  TQVEPaymentImportToolForm form(rules, taxPeriod, agentCode, formatCode);
  form.edtPaymentMethod->setText(ToQString(paymentMethodText));
  form.edtAgent->setText(ToQString(agentText));
  return form.exec() == QDialog::Accepted;
}
