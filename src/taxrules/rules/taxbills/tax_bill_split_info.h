#pragma once

#include <memory>
#include <string>

class TCustomQvContact;
class TNameAdrsParsers;
class TQORPostalAddress;
class TQORPostalName;
class TQVTaxBill;

// What a split sends to the child parcel besides the values: the child's
// number once the split check accepted it, its owner, the split's comments
// and whether special assessments move. Owned by the bill in split mode.
class TQVTaxBillSplitInfo {
 public:
  explicit TQVTaxBillSplitInfo(TQVTaxBill& bill);
  virtual ~TQVTaxBillSplitInfo();
  TQVTaxBillSplitInfo(const TQVTaxBillSplitInfo&) = delete;
  TQVTaxBillSplitInfo& operator=(const TQVTaxBillSplitInfo&) = delete;

  // The parcel's owner from its last OWNER name, when it has names.
  virtual void LoadFromParcelNbr();
  // Accepts the child parcel through the database's split check; a refused
  // number keeps the previous one and raises (see the source).
  virtual void SetParcelnbr(const std::string& parcelNbr);

  const std::string& GetParcelNbr() const { return ParcelNbr; }
  bool GetParcelValid() const { return ParcelValid; }
  bool GetOwnerSelectable() const { return OwnerSelectable; }
  TCustomQvContact* GetOwnerContact() const { return OwnerContact; }
  void SetOwnerContact(TCustomQvContact* contact) { OwnerContact = contact; }
  bool GetAssignSpecialAssessments() const { return AssignSpecialAssessments; }
  void SetAssignSpecialAssessments(bool value);
  std::string GetAssignSpecialsYN() const { return AssignSpecialAssessments ? "Y" : "N"; }
  const std::string& GetComments() const { return Comments; }
  // At most 256 characters ("Property too long"); the bill's comments too.
  void SetComments(const std::string& value);
  bool GetNameAutoFormat() const { return NameAutoFormat; }
  void SetNameAutoFormat(bool value) { NameAutoFormat = value; }
  bool GetAddressAutoFormat() const { return AddressAutoFormat; }
  void SetAddressAutoFormat(bool value) { AddressAutoFormat = value; }

  // For entering an owner's name (last name first) and address.
  TNameAdrsParsers& Parsers() { return *FParsers; }
  TQORPostalName& PostalName() { return *FPostalName; }
  TQORPostalAddress& PostalAddress() { return *FPostalAddress; }

 protected:
  // Owner from the parcel's names when it is in QV_PARCELS with names:
  // answers whether the parcel exists.
  bool LoadOwnerOfParcel();

  TQVTaxBill& FBill;
  std::string ParcelNbr;
  bool ParcelValid = false;
  bool OwnerSelectable = false;
  TCustomQvContact* OwnerContact = nullptr;
  bool AssignSpecialAssessments = false;
  std::string Comments;
  bool NameAutoFormat = false;
  bool AddressAutoFormat = false;

 private:
  std::unique_ptr<TNameAdrsParsers> FParsers;
  std::unique_ptr<TQORPostalName> FPostalName;
  std::unique_ptr<TQORPostalAddress> FPostalAddress;
};
