#pragma once

#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QComboBox;
class QLineEdit;
class TAddressParser;
class TFullNameParser;
class TProperCase;
class TStringList;

// "Full Name Detail": the five parts of a name typed by hand, with the sort
// name they make.
class TZELTAFullNameParserForm : public TQorSecondaryForm {
 public:
  TZELTAFullNameParserForm(TFullNameParser& parser, TProperCase& properCase, QWidget* parent = nullptr);

  // Fills the boxes from the TITLE, FIRSTNAME, MIDDLENAME, LASTNAME and SUFFIX lines.
  void LoadNames(const TStringList& names);
  // TITLE, LASTNAME, FIRSTNAME, MIDDLENAME and SUFFIX lines of the boxes.
  void SaveNames(TStringList& names) const;

  QComboBox* cbTitle;
  QLineEdit* edtFirstName;
  QLineEdit* edtMiddleName;
  QLineEdit* edtLastName;
  QComboBox* cbSuffix;
  QLineEdit* edtSortName;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The case mode's case, then the parser's punctuation rule when asked.
  std::string ChangeCase(const std::string& text, bool removePunctuation) const;
  void UpdateSortName();

  TFullNameParser& FParser;
  TProperCase& FProperCase;
};

// "Address Details": the parts of an address typed by hand.
class TQORAddressParserForm : public TQorSecondaryForm {
 public:
  TQORAddressParserForm(TAddressParser& parser, TProperCase& properCase, QWidget* parent = nullptr);

  void LoadAddress(const TStringList& address);
  // The address lines in their fixed order; POBOX without the PO-box words.
  void SaveAddress(TStringList& address) const;

  QLineEdit* edtStreetNumber;
  QLineEdit* edtFractional;
  QComboBox* cbDirection;
  QLineEdit* edtStreetName;
  QComboBox* cbStreetType;
  QComboBox* cbQuadrant;
  QLineEdit* edtPOBox;
  QLineEdit* edtSuite;
  QLineEdit* edtCity;
  QLineEdit* edtState;
  QLineEdit* edtZipCode;
  QLineEdit* edtCountry;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TAddressParser& FParser;
  TProperCase& FProperCase;
};

// Last, first and middle name and suffix, trimmed, blank ones left out,
// joined by one blank, without commas.
std::string DetailSortName(const std::string& last, const std::string& first, const std::string& middle,
                           const std::string& suffix);
// "STE " in front of a suite that is a whole number.
std::string SuiteWithPrefix(const std::string& suite);

// The dialogs over the caller's lists, rewritten only on OK; answer the modal result.
int ShowFullNameParserForm(TStringList& names, TFullNameParser& parser, TProperCase& properCase);
int ShowAddressParserForm(TStringList& address, TAddressParser& parser, TProperCase& properCase);
