#pragma once

#include <string>

#include "platform/ui/forms/secondary_form.h"

class QLabel;
class QPushButton;

// "About <program>": the program's identity from its version values, its
// build and legal notice, and the maker's address with a mail and a web link.
class TQorAboutForm : public TQorSecondaryForm {
 public:
  explicit TQorAboutForm(QWidget* parent = nullptr);

  QLabel* AppImageBox;
  QLabel* AppProductNameLabel;
  QLabel* AppBuildLabel;
  QLabel* AppLegalCopyrightLabel;
  QLabel* AppLegalWarningLabel;
  QLabel* CompanyNameLabel;
  QLabel* CompanyAddressLabel;
  QLabel* CompanyCityStateZipLabel;
  QLabel* CompanyPhoneLabel;
  QLabel* CompanyFaxLabel;
  QLabel* CompanyMailtoLabel;
  QLabel* CompanyWebSiteLabel;
  QPushButton* CloseButton;

  // What a click on the mail and on the web label opens.
  void CompanyMailtoLabelClick();
  void CompanyWebSiteLabelClick();
};

// The about box, shown modally (Help > About).
void ShowAboutForm();

// Whether Text is one plain mail address ("name@host"), fit for a mailto link.
bool IsSingleMailAddress(const std::string& text);
