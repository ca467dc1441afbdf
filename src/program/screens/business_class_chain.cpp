#include "program/screens/business_class_chain.h"

#include "admin/rules/code_table_rows.h"
#include "data/storage/storage.h"
#include "importexport/rules/batches/import_row_classes.h"
#include "parcels/rules/parcel_image.h"
#include "parcels/rules/parcel_note.h"
#include "reportframework/rules/report_messages.h"
#include "taxperiods/rules/denial_list_row.h"
#include "taxperiods/rules/tax_period_row_classes.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

TRegisterDAOClasses ChainHead = nullptr;
TRegisterDAOClasses JXPredecessor = nullptr;
TRegisterDAOClasses VNSMainPredecessor = nullptr;

}  // namespace

void AssignVNSClasses(TStorage& storage) {
  if (ChainHead) ChainHead(storage);
}

TRegisterDAOClasses JoinDAOClassChain(TRegisterDAOClasses routine) {
  const TRegisterDAOClasses predecessor = ChainHead;
  ChainHead = routine;
  return predecessor;
}

void JXRegisterDAOClasses(TStorage& storage) {
  if (JXPredecessor) JXPredecessor(storage);
  RegisterDenialListRowClass(storage);
  RegisterImpTSumRowClass(storage);
}

void VNSMainRegisterDAOClasses(TStorage& storage) {
  if (VNSMainPredecessor) VNSMainPredecessor(storage);
  RegisterTaxRulesRowClasses(storage);
  RegisterParcelNoteRowClass(storage);
  RegisterTaxPeriodRowClasses(storage);
  RegisterImpBatchRowClass(storage);
  RegisterCodeTableRowClasses(storage);
  RegisterParcelImageRowClass(storage);
  RegisterReportMessageRowClasses(storage);
}

void JoinProgramDAOClasses() {
  static const bool joined = [] {
    JXPredecessor = JoinDAOClassChain(JXRegisterDAOClasses);
    VNSMainPredecessor = JoinDAOClassChain(VNSMainRegisterDAOClasses);
    return true;
  }();
  (void)joined;
}

TRegisterDAOClasses DAOClassChainHead() {
  return ChainHead;
}
