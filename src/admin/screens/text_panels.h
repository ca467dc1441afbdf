#pragma once

#include <initializer_list>

#include "framework/screens/category_detail_form.h"
#include "framework/screens/preference_panels.h"

class QLabel;

// A preference page that only shows text: a bold title (none when empty)
// over its lines.
class TQorTextPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorTextPanelForm(const char* className, const char* title, std::initializer_list<const char*> lines);

  QLabel* lblPanelCaption = nullptr;
  QLabel* lblText;
};

// "QV Configuration": the code tables (right QV_Setup).
class TQVNoConfigPanelForm : public TQorTextPanelForm {
 public:
  TQVNoConfigPanelForm();
  static bool Permits();
};

// "Reports": the report set-up (QV_Setup, not the system administrator).
class TVNSSysPrefReportPanelForm : public TQorTextPanelForm {
 public:
  TVNSSysPrefReportPanelForm();
  static bool Permits();
};

// A page still to come; shown to everyone.
class TQVConfigNotImpForm : public TQorTextPanelForm {
 public:
  TQVConfigNotImpForm();
  static bool Permits() { return true; }
};

// "Security Configuration": the security administrator's branch.
class TQorNoSecurityNodePanelForm : public TQorTextPanelForm {
 public:
  TQorNoSecurityNodePanelForm();
  static bool Permits();
};

// "Metadata Configuration": the security administrator's branch.
class TQORNoMetaDataNodePanelForm : public TQorTextPanelForm {
 public:
  TQORNoMetaDataNodePanelForm();
  static bool Permits();
};

// "Application Configuration" (QV_Setup, not the system administrator).
class TVNSApplicationConfigPanelform : public TQorTextPanelForm {
 public:
  TVNSApplicationConfigPanelform();
  static bool Permits();
};

// The overview page's custom links under the title "Overview Page
// Customization" (QV_Setup, not the system administrator).
class TVNSWebsiteLinksPanelForm : public TQorWebsiteLinksPanelForm {
 public:
  TVNSWebsiteLinksPanelForm();
  static bool Permits();

  QLabel* lblPanelCaption;
};

// Who holds the program's set-up right without being the system
// administrator: the pages of the program's own settings.
bool PermitsProgramSetup();
// The holder of "sy_admin_auth" (false without a rights module).
bool PermitsSecurityAdmin();
