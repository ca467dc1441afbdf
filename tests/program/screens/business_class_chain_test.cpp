/*
 * Checks that joining the program's class registration chain puts a business class into each slot
 * listed in one table. An entry pairs a slot, a factory held as a member of TStorage, with the
 * generated row type it starts from. The fixture writes the generated factories back, the chain is
 * joined and run by AssignVNSClasses, and StillGenerated makes a row from each slot and names
 * those whose type is unchanged. An empty list therefore means that the whole table was replaced.
 * The round is repeated after the store has been closed, with the slots reset in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "data/models/all_prefixed_table_rows.h"
#include "data/models/all_table_rows.h"
#include "data/models/all_view_rows.h"
#include "data/models/rows/exemptionallowance.h"
#include "data/models/rows/exemptioncodes.h"
#include "data/models/rows/imp_batch.h"
#include "data/models/rows/imp_tsum.h"
#include "data/models/rows/parcelcontacts.h"
#include "data/models/rows/parceldistricts.h"
#include "data/models/rows/parceliftcfts.h"
#include "data/models/rows/parcelimages.h"
#include "data/models/rows/parcellegals.h"
#include "data/models/rows/parcellevyxs.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/parcelrecordings.h"
#include "data/models/rows/parcels.h"
#include "data/models/rows/parcelvalues.h"
#include "data/models/rows/paymentmethods.h"
#include "data/models/rows/pvchangereasons.h"
#include "data/models/rows/recordingnames.h"
#include "data/models/rows/recordings.h"
#include "data/models/rows/sy_rpt_msg_details.h"
#include "data/models/rows/sy_rpt_msg_reports.h"
#include "data/models/rows/taxesdiscounts.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/models/rows/taxreceiptvoidreasons.h"
#include "data/models/rows/taxrolltypes.h"
#include "data/models/rows/wgfeeitems.h"
#include "data/storage/storage.h"
#include "program/screens/business_class_chain.h"
#include "reportframework/rules/report_messages.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

// The business name is only the label reported for a slot that was not replaced. The member
// pointer reaches the slot in whichever TStorage is at hand, and the generated type and factory
// give both the value to compare with and the way back to the starting state.
struct TSlotCase {
  const char* business;
  TModelFactory TStorage::*slot;
  std::type_index generated;
  TModelFactory generatedRow;
};

// The row type must be named at the call, since no argument carries it. Type and factory both come
// from it, so the two can't disagree within an entry.
template <class TDefaultRow>
TSlotCase Slot(const char* business, TModelFactory TStorage::*slot) {
  // The lambda captures nothing and makes a new row at each call, so the factory stays usable
  // wherever it is copied.
  return {business, slot, typeid(TDefaultRow), [] { return std::make_unique<TDefaultRow>(); }};
}

// The slots the chain owns, in its order, with the generated row each replaces.
const std::vector<TSlotCase>& ChainSlots() {
  // Built at the first call and kept until the process ends, so the returned reference stays valid
  // and each caller reads the same table.
  static const std::vector<TSlotCase> chainSlots = {
      Slot<TDefaultWgTaxbillsDenialsTotal>("TWGTaxbillsDenialsListItem", &TStorage::WgTaxbillsDenialsTotalClass),
      Slot<TDefaultImpTsum>("TVNSImpTSum", &TStorage::ImpTsumClass),
      Slot<TDefaultParcel>("TTblParcel", &TStorage::ParcelClass),
      Slot<TDefaultParceldistrict>("TTblParcelDistrict", &TStorage::ParceldistrictClass),
      Slot<TDefaultParcelcontact>("TTblParcelContact", &TStorage::ParcelcontactClass),
      Slot<TDefaultParcellegal>("TTblParcelLegal", &TStorage::ParcellegalClass),
      Slot<TDefaultParceliftcft>("TTblParcelIFTCFT", &TStorage::ParceliftcftClass),
      Slot<TDefaultParcelrecording>("TTblParcelRecording", &TStorage::ParcelrecordingClass),
      Slot<TDefaultRecording>("TTblRecording", &TStorage::RecordingClass),
      Slot<TDefaultRecordingname>("TTblRecordingName", &TStorage::RecordingnameClass),
      Slot<TDefaultParcelvalue>("TTblParcelValue", &TStorage::ParcelvalueClass),
      Slot<TDefaultParcelnote>("TTblParcelNote", &TStorage::ParcelnoteClass),
      Slot<TDefaultQvParcel>("TParcel", &TStorage::QvParcelClass),
      Slot<TDefaultViewParcellegal>("TParcelLegal", &TStorage::ViewParcellegalClass),
      Slot<TDefaultQvJxtaxreceipt>("TTaxReceipt", &TStorage::QvJxtaxreceiptClass),
      Slot<TDefaultQvTaxreceiptdetail>("TTaxReceiptDetail", &TStorage::QvTaxreceiptdetailClass),
      Slot<TDefaultViewTaxbillsDenial>("TQVTaxBill", &TStorage::ViewTaxbillsDenialClass),
      Slot<TDefaultViewTaxperiod>("TTaxPeriod", &TStorage::ViewTaxperiodClass),
      Slot<TDefaultQvTaxbillParcelOwner>("TQVTaxBillParcelOwnerView", &TStorage::QvTaxbillParcelOwnerClass),
      Slot<TDefaultViewTax>("TTax", &TStorage::ViewTaxClass),
      Slot<TDefaultViewTaxunitcontrol>("TTaxUnitControlBO", &TStorage::ViewTaxunitcontrolClass),
      Slot<TDefaultQvStreetindex>("TStreetIndex", &TStorage::QvStreetindexClass),
      Slot<TDefaultViewTaxperiodsUnit>("TTaxPeriodUnit", &TStorage::ViewTaxperiodsUnitClass),
      Slot<TDefaultImpBatch>("TTblImpBatch", &TStorage::ImpBatchClass),
      Slot<TDefaultViewTaxesDetail>("TQVTaxBillDetail", &TStorage::ViewTaxesDetailClass),
      Slot<TDefaultTaxrolltype>("TTblTaxRollTypes", &TStorage::TaxrolltypeClass),
      Slot<TDefaultPvchangereason>("TTblPVChangeReason", &TStorage::PvchangereasonClass),
      Slot<TDefaultPaymentmethod>("TTblPaymentMethod", &TStorage::PaymentmethodClass),
      Slot<TDefaultExemptioncode>("TTblExemptionCode", &TStorage::ExemptioncodeClass),
      Slot<TDefaultExemptionallowance>("TTblExemptionAllowance", &TStorage::ExemptionallowanceClass),
      Slot<TDefaultTaxesdiscount>("TTblTaxesDiscount", &TStorage::TaxesdiscountClass),
      Slot<TDefaultWgfeeitem>("TTblWgFeeItem", &TStorage::WgfeeitemClass),
      Slot<TDefaultParcelimage>("TTblParcelImage", &TStorage::ParcelimageClass),
      Slot<TDefaultTaxesexemption>("TTblTaxesExemption", &TStorage::TaxesexemptionClass),
      Slot<TDefaultParcellevyx>("TTblParcelLevyX", &TStorage::ParcellevyxClass),
      Slot<TDefaultSyRptMsgDetail>("TTblSyRptMsgDetail", &TStorage::SyRptMsgDetailClass),
      Slot<TDefaultSyRptMsgReport>("TTblSyRptMsgReport", &TStorage::SyRptMsgReportClass),
      Slot<TDefaultTaxreceiptvoidreason>("TTblTaxreceiptvoidreason", &TStorage::TaxreceiptvoidreasonClass),
  };
  return chainSlots;
}

// The business classes whose slots still make generated rows.
std::vector<std::string> StillGenerated(TStorage& storage) {
  std::vector<std::string> names;
  for (const TSlotCase& slot : ChainSlots()) {
    // Calling the factory shows what the slot makes at this moment; typeid on the dereferenced row
    // then gives the type of the object itself, not of the pointer it is held by.
    const auto row = (storage.*slot.slot)();
    // The types are compared exactly, so a business class derived from the generated row counts as
    // replaced; a dynamic_cast would still match it and report the slot wrongly.
    if (std::type_index(typeid(*row)) == slot.generated) names.push_back(slot.business);
  }
  return names;
}

class BusinessClassChainTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The fixture registers the rules' rows itself; start from the generated ones.
    for (const TSlotCase& slot : ChainSlots()) Store().*slot.slot = slot.generatedRow;
  }
};

TEST_F(BusinessClassChainTest, TheChainWritesTheBusinessClassesThatTheRulesOffer) {
  // The check on an unjoined program only makes sense while the chain has no head, so it is passed
  // over if something in this process has joined it already.
  if (DAOClassChainHead() == nullptr) {
    // A program without the registering units keeps the generated rows.
    AssignVNSClasses(Store());
    // Equal sizes mean that every entry of the table was reported, so AssignVNSClasses changed
    // none of them.
    EXPECT_EQ(StillGenerated(Store()).size(), ChainSlots().size());
  }
  JoinProgramDAOClasses();
  // The second call is deliberate: joining twice must leave the same head and a chain that can
  // still be run.
  JoinProgramDAOClasses();
  EXPECT_EQ(DAOClassChainHead(), &VNSMainRegisterDAOClasses);
  AssignVNSClasses(Store());
  EXPECT_EQ(StillGenerated(Store()), std::vector<std::string>{});
  // The general check only proves that a slot's type changed; these two also pin the class it
  // changed to. The temporary row lives until the end of the full expression, so the cast pointer
  // is valid while it is compared.
  EXPECT_NE(dynamic_cast<TTblSyRptMsgReport*>(Store().SyRptMsgReportClass().get()), nullptr);
  EXPECT_NE(dynamic_cast<TTblSyRptMsgDetail*>(Store().SyRptMsgDetailClass().get()), nullptr);

  // The slots are written again at every open: a second database gets the same classes.
  Store().Close();
  // Without this reset the slots would still hold the classes from the first round, and the last
  // check would pass even if the second AssignVNSClasses wrote nothing.
  for (const TSlotCase& slot : ChainSlots()) Store().*slot.slot = slot.generatedRow;
  AssignVNSClasses(Store());
  Store().Open();
  EXPECT_EQ(StillGenerated(Store()), std::vector<std::string>{});
}

}  // namespace
