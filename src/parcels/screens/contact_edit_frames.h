#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCustomQvContact;
class TNameAdrsParsers;
class TQORListView;
class TQORMaskEdit;

// The street line of an address list: number, fractional, direction, name
// and type, each followed by one blank when not blank, then the quadrant.
std::string ContactStreetLine(const TStringList& address);
// The address memo's lines: street (with the unit when the two fit in 50
// characters), unit, PO box, city, country; blank ones left out.
std::vector<std::string> AddressMemoLines(const TStringList& address);
// The mailing label of the parts: full name, name lines 2 and 3, street,
// unit, PO box, city, country. Lines 2 to 8 masked with "*" when asked;
// upper case with the unit joined to the street when they fit in 50
// characters, unless the name or the street is "(TO BE ASSIGNED)". Blank
// lines left out.
std::vector<std::string> MailingLabelLines(const std::string& fullName, const std::string& line2,
                                           const std::string& line3, const TStringList& address, bool mask);
// "mailto:" and the address percent-encoded when the text is a plain e-mail
// address (local part, "@", domain; no blank, "?", "&", "#" or control
// character); empty for any other text.
std::string MailtoAddress(const std::string& text);
// Opens a new message to the address, or refuses the text with "The e-mail
// address is not valid.".
void OpenMailTo(const std::string& text);

// The name and address of one contact, typed whole and split into parts by
// the name and address parsers while auto-format is on, with the detail
// forms for the parts and a mailing-label preview. The two members differ in
// the name caption, the formatted full name, the preview and the data lines.
class TQORContactsEditFrameBase : public TQORFrame {
 public:
  ~TQORContactsEditFrameBase() override;

  // Rebuilds the address memo from the address list.
  void DisplayAddressMemo();
  // Refills the preview memo, when there is one, from the parts.
  void MakeMailingLabel();
  // The data lines of the frame.
  virtual TStringList GetAllData() = 0;
  // Focuses the name when it can take the focus.
  void SetFocustoFirstControl();

  TStringList& Names() { return FNames; }
  TStringList& Address() { return FAddress; }
  int32_t ContactID() const { return FContactID; }
  TNameAdrsParsers& Parsers() { return *FParsers; }

  QLabel* lblNameAutoFormat;
  QLineEdit* edtFullName;
  QLineEdit* edtSecondName;
  QLineEdit* edtName3;
  QCheckBox* ckbNameAutoFormat;
  QPushButton* btnContact;
  QPlainTextEdit* memAddress;
  QCheckBox* ckbAddressAutoFormat;
  QPushButton* btnAddress;
  QCheckBox* ckbNotPublic;
  QCheckBox* ckbRetain;

 protected:
  explicit TQORContactsEditFrameBase(QWidget* parent);

  // Title, first, middle, last name and suffix as the frame shows them.
  virtual std::string FormattedFullName() const = 0;
  // Splits the typed name into the name list.
  virtual void SplitName(const std::string& text) = 0;
  // The name list of a name typed with auto-format off.
  virtual void NameWithoutAutoFormat(const std::string& text);
  // The memo that shows the preview now; none when there is none.
  virtual QPlainTextEdit* PreviewTarget() const = 0;
  virtual bool MasksSecureLines() const = 0;
  // Whether the clerk may change the boxes now.
  virtual bool Editing() const { return true; }
  // Re-splits the memo after the clerk typed in it.
  virtual void AddressTextChanged();
  // Before the memo is rebuilt.
  virtual void BeforeAddressMemo() {}

  void SplitAddressMemo();
  // Sets the memo and the name box by their auto-format boxes.
  void ApplyAutoFormatStates();
  void ShowFullName();
  // "Y" or "N" of the box.
  static std::string YN(const QCheckBox* box);
  bool eventFilter(QObject* watched, QEvent* event) override;

  int32_t FContactID = -1;
  TStringList FNames;
  TStringList FAddress;
  bool FLastNameFirst = false;
  std::unique_ptr<TNameAdrsParsers> FParsers;
  // Mutes the change handlers while the program writes the boxes.
  bool FDetailOpen = false;
  bool FAddressFromDetail = false;

 private:
  void NameEdited(const QString& text);
  void NameAutoFormatClicked();
  void AddressAutoFormatClicked();
  void NameDetailClicked();
  void AddressDetailClicked();
};

// The contact of the Manage Names form: its preview goes to the form's label
// memo while editing, secure lines masked.
class TVNSContactsNameEditFrame : public TQORContactsEditFrameBase {
 public:
  explicit TVNSContactsNameEditFrame(QWidget* parent = nullptr);

  // The contact's name, lines and address; none empties the frame.
  void DisplayData(const TCustomQvContact* contact);
  // The same data as a new contact.
  void DisplayDataFrom(const TCustomQvContact* contact);
  // Both auto-format boxes on, "Not for public viewing" off.
  void NewRecord();
  void SetEditMode(bool editing);
  void SetMailingLabelMemo(QPlainTextEdit* memo) { FPreview = memo; }
  TStringList GetAllData() override;

 protected:
  std::string FormattedFullName() const override;
  void SplitName(const std::string& text) override;
  QPlainTextEdit* PreviewTarget() const override { return FEditing ? FPreview : nullptr; }
  bool MasksSecureLines() const override { return true; }
  bool Editing() const override { return FEditing; }
  void BeforeAddressMemo() override;

 private:
  QPlainTextEdit* FPreview = nullptr;
  bool FEditing = false;
};

// The contact of the Add/Edit Contacts dialog, with its phone, fax, e-mail,
// parcels and its own never-masked sample label.
class TQORContactsGeneralFrame : public TQORContactsEditFrameBase {
 public:
  explicit TQORContactsGeneralFrame(QWidget* parent = nullptr);

  // Shows the parts held in the lists: the formatted name, the memo, the sample.
  void LoadNewContactInfo();
  void DisableNames();
  void SetRemoveNamePunct(bool remove);
  void SetContactID(int32_t contactID) { FContactID = contactID; }
  TStringList GetAllData() override;
  void SetMuted(bool muted) { FDetailOpen = muted; }

  TQORMaskEdit* edtPhone;
  TQORMaskEdit* edtFax;
  QLineEdit* edtEMail;
  TQORListView* lvAssocParcels;
  QPlainTextEdit* memContactSample;

 protected:
  std::string FormattedFullName() const override;
  void SplitName(const std::string& text) override;
  void NameWithoutAutoFormat(const std::string& text) override;
  QPlainTextEdit* PreviewTarget() const override { return memContactSample; }
  bool MasksSecureLines() const override { return false; }
  void AddressTextChanged() override;
};

// The phone and fax mask of the contact screens.
extern const char* const PhoneEditMask;
