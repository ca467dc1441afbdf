#pragma once

#include <string>
#include <vector>

#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QPushButton;
class QTimer;

// "About <program>": the program's identity from its version values, its
// build and legal notice, the maker's address with a mail and a web link, the
// free memory and file handles (as "User" and "GDI" resources, renewed each
// second), and "&System Info", which starts the desktop's system-information
// program.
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
  QLabel* UserResourceLabel;
  QLabel* GDIResourceLabel;
  QTimer* ResourceTimer;
  QPushButton* CloseButton;
  QPushButton* SystemInfoButton;

  // Shows the free resources now (90 for a figure that cannot be read).
  void UpdateResources();
  // What a click on the mail and on the web label opens.
  void CompanyMailtoLabelClick();
  void CompanyWebSiteLabelClick();
  // Starts the first system-information program installed, else says
  // "System Information Is Unavailable At This Time".
  void SystemInfoButtonClick();
};

// The desktops' system-information programs, in the order they are looked for.
extern const std::vector<std::vector<std::string>> SystemInformationPrograms;

// The about box, shown modally (Help > About).
void ShowAboutForm();

// Whether Text is one plain mail address ("name@host"), fit for a mailto link.
bool IsSingleMailAddress(const std::string& text);
