/*
 * Lets the user pick a message type in a tree and edit its text in a memo. NodeChanged moves texts
 * between the memo and the exec object's records each time the selection changes, so edits survive
 * moving about without touching the database. ApplyUpdates first collects the text still on
 * display, then has the records stored. The selected node's full name serves as the panel's place.
 */
#include "admin/screens/report_message_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "admin/screens/report_message_exec.h"
#include "admin/screens/report_preference_controls.h"
#include "admin/screens/report_preferences_panel.h"
#include "foundation/services/security/permits.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

const TFormClassRegistration MessagePanelRegistration =
    PanelRegistration<TVNSSysPrefReportMessagePanelForm>("TVNSSysPrefReportMessagePanelForm");

}  // namespace

TVNSSysPrefReportMessagePanelForm::TVNSSysPrefReportMessagePanelForm() {
  setObjectName("TVNSSysPrefReportMessagePanelForm");
  setWindowTitle("Report Messages");
  tvAvailableReports = new QTreeWidget(this);
  tvAvailableReports->setObjectName("tvAvailableReports");
  tvAvailableReports->setHeaderHidden(true);
  memMessage = new QPlainTextEdit(this);
  memMessage->setObjectName("memMessage");
  memMessage->setTabChangesFocus(true);
  auto* reportLabel = new QLabel("&Select a Report", this);
  reportLabel->setBuddy(tvAvailableReports);
  auto* messageLabel = new QLabel("&Message", this);
  messageLabel->setBuddy(memMessage);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, "Report Messages"));
  layout->addWidget(reportLabel);
  layout->addWidget(tvAvailableReports, 2);
  layout->addWidget(messageLabel);
  layout->addWidget(memMessage, 1);

  FExec = std::make_unique<TVNSSysPrefReportMessageExec>(tvAvailableReports);
  // Without an open database the tree stays empty and the memo is read-only.
  if (OpenTaxDatabase()) FExec->LoadDataFromDb();
  // Loading has already selected a node, before the signal is connected, so the memo is filled by
  // hand here. The null previous node means that nothing is saved from the still empty memo.
  NodeChanged(tvAvailableReports->currentItem(), nullptr);
  connect(tvAvailableReports, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { NodeChanged(current, previous); });
}

// Defined here, where the exec class is complete; the header only declares it, and the owning
// pointer needs the full type to delete it.
TVNSSysPrefReportMessagePanelForm::~TVNSSysPrefReportMessagePanelForm() = default;

bool TVNSSysPrefReportMessagePanelForm::Permits() {
  return Permits_Setup();
}

void TVNSSysPrefReportMessagePanelForm::NodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // The old node's text has to be saved before the memo is overwritten below. Folder and report
  // nodes have no text of their own and are passed over.
  if (previous != nullptr && FExec->CanEditMemo(previous))
    FExec->SaveMemo(ToLatin1(memMessage->toPlainText()), previous);
  memMessage->setPlainText(ToQString(current ? FExec->LoadMemo(current) : std::string()));
  memMessage->setReadOnly(current == nullptr || !FExec->CanEditMemo(current));
}

void TVNSSysPrefReportMessagePanelForm::ApplyUpdates() {
  // NodeChanged saves a text only when its node is left, so the text of the node still selected
  // would be missing from the records without this step.
  if (tvAvailableReports->currentItem() && FExec->CanEditMemo())
    FExec->SaveMemo(ToLatin1(memMessage->toPlainText()));
  // Checked before the storage is used; the edits remain in the records when this raises.
  if (OpenTaxDatabase() == nullptr) throw std::logic_error("The report messages need the open tax database");
  FExec->SaveDataToDb(*Storage());
}

bool TVNSSysPrefReportMessagePanelForm::SetFocustoFirstControl() {
  tvAvailableReports->setFocus();
  return true;
}

TReportPanelPlace TVNSSysPrefReportMessagePanelForm::SavePlace() const {
  TReportPanelPlace place;
  // A name is kept and not an item pointer, since a panel made anew builds its own tree items.
  place.SelectedNodes.push_back(SelectedNodeFullName(tvAvailableReports));
  return place;
}

void TVNSSysPrefReportMessagePanelForm::RestorePlace(const TReportPanelPlace& place) {
  if (!place.SelectedNodes.empty()) SelectNodeByFullName(tvAvailableReports, place.SelectedNodes.front(), true);
}
