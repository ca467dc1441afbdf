#pragma once

#include <string>

// Rights checks of the logged-in user. Each asks the rights module of the
// open database (answers cached per code until the database closes); with no
// database open every check answers false.

// The user's answer for RightCode, compared without regard to case.
bool Permits(const std::string& rightCode);

// The suite's rights, shared by its programs.
class TVNSAuthenticationRights {
 public:
  explicit TVNSAuthenticationRights(std::string programCode = {});
  virtual ~TVNSAuthenticationRights() = default;

  // Holds the program's "_Public" right and none of its editing, set-up or
  // address rights nor the system administrator's.
  virtual bool Permits_OnlyPublic() const;
  // Addresses marked secure are shown in full only with this right.
  virtual bool Permits_ViewSecuredNames() const;

  bool Permits(const std::string& rightCode) const;
  bool Permits_SysAdmin() const;

  const std::string& ProgramCode() const { return FProgramCode; }

 private:
  std::string FProgramCode;
};

// The program's one rights object (its program code is empty).
TVNSAuthenticationRights& VNSAuthenticationRights();

// The program's own rights.
bool Permits_Copy_Report();
bool Permits_SplitTaxBill();
bool Permits_VoidReceipt();
bool Permits_EditTaxBill();
bool Permits_PayTaxBill();
bool Permits_PayDenials();
bool Permits_TaxRollSetup();
bool Permits_Import();
bool Permits_Export();
bool Permits_Public();
bool Permits_View();
bool Permits_ResetTaxBill();
bool Permits_EditReports();
bool Permits_Setup();
bool Permits_NamesEdit();
bool Permits_AddressEdit();
bool Permits_SysAdmin();
bool Permits_ViewSecuredNotes();
bool Permits_EditNotes();
bool Permits_View_Secured_Images();
bool Permits_CreateTaxPeriods();
bool Permits_View_PayoffCalculator();
bool Permits_ParcelsIFTEdit();
bool Permits_MPRPrint();
bool Permits_ReceiptPrint();
bool Permits_TBCPrint();
bool Permits_ViewReports();
bool Permits_Name_View_AddDtl();
bool Permits_MTTCalc();

// Features closed in this program: they always answer false.
bool Permits_ParcelEdits();
// Opens parcel edits for a test program; answers the former setting.
bool GrantParcelEditsForTests(bool granted);
bool Permits_ViewTentValues();
bool Permits_Manage_PA123_Names();

// The user may only look things up: holds "QV_Public" and none of the
// editing, paying, set-up, import/export, viewing or administration rights.
bool Permits_OnlyPublic();
