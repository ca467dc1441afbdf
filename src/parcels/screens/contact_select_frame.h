#pragma once

#include <QColor>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/screens/ui_frame.h"

class QLineEdit;
class QToolButton;
class TCustomQvContact;
class TQorMemo;

// Picks one contact: the clerk types a name (quick match on leaving the
// name box or on Enter) or asks the select form; the frame shows the
// contact's name lines and address, read-only. The contact shown belongs
// to the storage's model heap.
class TVNSContactSelectFrame : public TQORFrame {
 public:
  using TChangeEvent = std::function<void(TVNSContactSelectFrame& sender)>;
  // The select form of the names screen: the typed name, the contact shown
  // (0 for none) and a parcel number (empty for none); answers the chosen
  // CONTACTID, below 1 when the clerk chose none.
  using TSelectParcelContact =
      std::function<int32_t(const std::string& name, int32_t contactID, const std::string& parcelNbr)>;

  explicit TVNSContactSelectFrame(QWidget* parent = nullptr);

  // Shows the contact's name line 1, name lines 2 and 3 and full address;
  // none empties them. Fires no change.
  void SetContact(TCustomQvContact* contact);
  TCustomQvContact* Contact() const { return FContact; }
  // Quick match: the one contact the typed name matches (last name first).
  // Without one, or without quick match, the select form chooses; what it
  // answers is shown. A different contact than before fires the change.
  void MatchContact(bool quickMatch, const std::string& parcelNbr);
  void ShowSelectWithSameAsButton(const std::string& parcelNbr) { MatchContact(false, parcelNbr); }
  // The parcel's former owner with that CONTACTID as the owner history
  // records it; no contact is selected afterwards.
  void ShowHistoricParcelOwner(const std::string& parcelNbr, int32_t contactID);
  // The search button and the name box work only while editing.
  void SetEditMode(bool editing);
  bool EditMode() const { return FEditMode; }
  void SetBackColor(const QColor& colour);
  void SetOnChange(TChangeEvent handler) { FOnChange = std::move(handler); }
  bool AddressChanged() const { return FAddressChanged; }
  void SetAddressChanged(bool value) { FAddressChanged = value; }

  // The select form every selector uses; none restores the names screen's
  // (SelectParcelContact).
  static void SetSelectParcelContact(TSelectParcelContact select);

  QLineEdit* edtFullName;
  QToolButton* btnSearch;
  QLineEdit* edtSecondName;
  QLineEdit* edtNameLine3;
  TQorMemo* memAddress;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTexts(const std::string& name, const std::string& line2, const std::string& line3,
                 const std::string& address);
  void NameEdited(const QString& text);

  TCustomQvContact* FContact = nullptr;
  bool FNameTyped = false;
  bool FAddressChanged = false;
  bool FEditMode = false;
  TChangeEvent FOnChange;
};
