#pragma once

#include <cstdint>
#include <string>

// The owner a denial is raised for: a contact and whether it is a current
// owner of the parcel. Its code is "Y" or "N" followed by the contact key
// ("Y123", "N87").
class TCurrentPrevOwnerID {
 public:
  static std::string MakeCode(bool isCurrent, int32_t contactID);
  std::string GetCode() const { return MakeCode(IsCurrent, ContactID); }
  // A code shorter than two characters raises std::range_error "Invalid code"; a
  // key that is not a number raises EConvertError. Nothing changes then.
  void SetCode(const std::string& code);
  void SetContactid(int32_t value) { ContactID = value; }
  void SetIsCurrent(bool value) { IsCurrent = value; }

  int32_t ContactID = 0;
  bool IsCurrent = false;
};
