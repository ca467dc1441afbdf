#include "ui/controls/combo_reload.h"

#include <QObject>
#include <algorithm>

#include "foundation/services/observers/vns_observer.h"

void TQorComboConfigure::Configure(QObject*) {
  if (FRecordCount == -1) UpdateRecordCount();
}

void TQorComboConfigure::UpdateRecordCount() { FRecordCount = -1; }

void TQorComboConfigure::Reload(QObject* target, TQorComboAdd* added) {
  if (added == nullptr) {
    Reload(target);
  } else if (added->GetAnyAdded()) {
    added->ResetAdded();
  } else {
    Configure(target);
  }
}

void TQorComboConfigure::Reload(QObject* target) { Configure(target); }

void TQorComboConfigure::AddClient(QObject* client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}

void TQorComboConfigure::RemoveClient(QObject* client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

void TQorComboConfigure::OnTableChange(TVNSObserver& observer) {
  FRecordCount = -1;
  const std::vector<QObject*> clients = FClients;
  for (QObject* client : clients)
    if (auto* reload = dynamic_cast<IQorComboReload*>(client)) reload->ComboReload(observer);
}
