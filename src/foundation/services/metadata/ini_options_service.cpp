/*
 * Hands out the option file of the current server and tells proxies when its user changes. Proxies
 * enrol in UserINIOptionsService when made and leave when destroyed; DoNotifyEvent then reaches
 * their OnNotify handlers.
 */
#include "foundation/services/metadata/ini_options_service.h"

#include <algorithm>

#include "foundation/services/metadata/metadata_services.h"

TQorINIOptionsService::~TQorINIOptionsService() {
  // A proxy may outlive the service. Without a handler its Notify does nothing.
  for (TQorUserMetadataProxy* proxy : FObservers) proxy->OnNotify = nullptr;
}

TQorMetadataINIFile& TQorINIOptionsService::GetINI() {
  // Must come before the test below: a change of server drops the file through ServerNameChanged,
  // and a new one is then made.
  if (DbAliasService) SetServerName(DbAliasService->GetServerName());
  if (!FFile) FFile = FFileClass(*this);
  return *FFile;
}

void TQorINIOptionsService::SetUserName(const std::string& name) {
  if (auto* file = dynamic_cast<TQorMetadataUserINIFile*>(&GetINI())) file->SetUserName(name);
}

void TQorINIOptionsService::UnregisterEventHandler(TQorUserMetadataProxy* proxy) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), proxy), FObservers.end());
}

void TQorINIOptionsService::DoNotifyEvent() {
  // Handlers must not create or destroy proxies, as that changes the vector being walked.
  for (auto proxy = FObservers.rbegin(); proxy != FObservers.rend(); ++proxy) (*proxy)->Notify();
}

TQorUserMetadataProxy::TQorUserMetadataProxy() {
  if (UserINIOptionsService) UserINIOptionsService->GetObservers().push_back(this);
}

TQorUserMetadataProxy::~TQorUserMetadataProxy() {
  if (UserINIOptionsService) UserINIOptionsService->UnregisterEventHandler(this);
}

TQorMetadataINIFile& TQorUserMetadataProxy::GetINI() {
  return UserINIOptionsService->GetINI();
}

void TQorUserMetadataProxy::Notify() {
  if (OnNotify) OnNotify(*this, GetINI());
}

TQorMavrelMetadataSyncAppUserOptions::TQorMavrelMetadataSyncAppUserOptions() {
  FAppValues.SetDuplicates(dupIgnore);
  FUserValues.SetDuplicates(dupIgnore);
}
