/*
 * Turns named questions about the logged-in user into right codes and puts them to
 * QorIbxAuthDataModule. The class and the fixed-code functions both go through the free Permits,
 * which answers false while that pointer is null. The two Permits_OnlyPublic checks combine
 * several answers, and a few functions answer from a flag or a constant without asking the module.
 */
#include "foundation/services/security/permits.h"

#include <initializer_list>
#include <utility>

#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"

namespace {

// The program's code as its rights spell it.
constexpr const char* QvProgramCode = "qv";

// Takes the checks as function pointers so that they run one at a time and stop at the first right
// held. An empty list gives true.
bool PermitsNone(std::initializer_list<bool (*)()> checks) {
  for (bool (*check)() : checks)
    if (check()) return false;
  return true;
}

}  // namespace

bool Permits(const std::string& rightCode) {
  return QorIbxAuthDataModule != nullptr && QorIbxAuthDataModule->Permits(rightCode);
}

TVNSAuthenticationRights::TVNSAuthenticationRights(std::string programCode) : FProgramCode(std::move(programCode)) {}

bool TVNSAuthenticationRights::Permits_OnlyPublic() const {
  if (!Permits(FProgramCode + "_Public")) return false;
  // With the program code "qv" the codes asked are "qv_Edit_Reports", "qv_Setup" and
  // "qv_Address_Edit", then the administrator's right. That last one is wrapped in std::string
  // because a braced list in a range-for needs elements of one type.
  for (const std::string& code : {FProgramCode + "_Edit_Reports", FProgramCode + "_Setup",
                                  FProgramCode + "_Address_Edit", std::string(SecurityAdminRight)})
    if (Permits(code)) return false;
  return true;
}

bool TVNSAuthenticationRights::Permits_ViewSecuredNames() const {
  return Permits("jx.name_view_secured");
}

bool TVNSAuthenticationRights::Permits(const std::string& rightCode) const {
  // The leading :: selects the free function; without it the method would call itself without end.
  return ::Permits(rightCode);
}

bool TVNSAuthenticationRights::Permits_SysAdmin() const {
  return Permits(SecurityAdminRight);
}

TVNSAuthenticationRights& VNSAuthenticationRights() {
  static TVNSAuthenticationRights rights;
  return rights;
}

bool Permits_Copy_Report() {
  return Permits("QV_copyrpt_setup");
}
bool Permits_SplitTaxBill() {
  return Permits("QV_Split_Tax_Bill");
}
bool Permits_VoidReceipt() {
  return Permits("QV_Void_Receipt");
}
bool Permits_EditTaxBill() {
  return Permits("QV_Edit_Tax_Bill");
}
bool Permits_PayTaxBill() {
  return Permits("QV_Pay_Tax_Bill");
}
bool Permits_PayDenials() {
  // The dot is part of the code, unlike the underscore after the prefix in its neighbours, and
  // ignoring case does not make the two alike.
  return Permits("qv.denials_payment");
}
bool Permits_TaxRollSetup() {
  return Permits("QV_Tax_Roll_Setup");
}
bool Permits_Import() {
  return Permits("QV_Import");
}
bool Permits_Export() {
  return Permits("QV_Export");
}
bool Permits_Public() {
  return Permits("QV_Public");
}
bool Permits_View() {
  return Permits("QV_View");
}
bool Permits_ResetTaxBill() {
  return Permits("QV_Reset_Tax_Bill");
}
bool Permits_EditReports() {
  return Permits("QV_Edit_Reports");
}
bool Permits_Setup() {
  return Permits("QV_Setup");
}
bool Permits_NamesEdit() {
  return Permits("QV_Names_Edit");
}
bool Permits_AddressEdit() {
  return Permits("QV_Address_Edit");
}
bool Permits_SysAdmin() {
  return Permits(SecurityAdminRight);
}
bool Permits_ViewSecuredNotes() {
  return Permits("QV_View_Secured_Notes");
}
bool Permits_EditNotes() {
  return Permits("QV_Manage_Notes");
}
bool Permits_View_Secured_Images() {
  // The std::string is needed because two C strings cannot be joined with +; the code asked is
  // "qv_view_secured_images".
  return Permits(std::string(QvProgramCode) + "_view_secured_images");
}
bool Permits_CreateTaxPeriods() {
  return Permits("QV_Create_Tax_Period");
}
bool Permits_View_PayoffCalculator() {
  return Permits("QV_View_PayoffCalculator");
}
bool Permits_ParcelsIFTEdit() {
  return Permits("QV_Parcels_IFTEdit");
}
bool Permits_MPRPrint() {
  return Permits("QV_MPR_PRINT");
}
bool Permits_ReceiptPrint() {
  return Permits("QV_RECEIPT_PRINT");
}
bool Permits_TBCPrint() {
  return Permits("QV_TBC_PRINT");
}
bool Permits_ViewReports() {
  return Permits("QV_View_Reports");
}
bool Permits_Name_View_AddDtl() {
  return Permits("QV_name_view_adddtl");
}
bool Permits_MTTCalc() {
  return Permits("QV_mtt_calc");
}

namespace {
// One flag for the whole process, changed only through GrantParcelEditsForTests.
bool ParcelEditsGrantedForTests = false;
}  // namespace

bool Permits_ParcelEdits() {
  return ParcelEditsGrantedForTests;
}

bool GrantParcelEditsForTests(bool granted) {
  // Returns the old value while storing the new one, so a test can put it back: the first call
  // with true returns false, and passing that false restores the start.
  return std::exchange(ParcelEditsGrantedForTests, granted);
}
bool Permits_ViewTentValues() {
  return false;
}
bool Permits_Manage_PA123_Names() {
  return false;
}

bool Permits_OnlyPublic() {
  // The public right is asked first, and without it none of the others is looked up. A user with
  // "QV_Public" and "QV_Export" gets false, because Permits_Export makes PermitsNone fail. A new
  // right that should end the look-up-only standing has to be added to this list by hand.
  return Permits_Public() &&
         PermitsNone({Permits_EditTaxBill, Permits_SplitTaxBill, Permits_VoidReceipt, Permits_PayTaxBill,
                      Permits_TaxRollSetup, Permits_Import, Permits_Export, Permits_View, Permits_ResetTaxBill,
                      Permits_EditReports, Permits_Setup, Permits_AddressEdit, Permits_SysAdmin});
}
