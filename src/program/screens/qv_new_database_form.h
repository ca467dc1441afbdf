#pragma once

#include "admin/screens/new_database_form.h"

// The program's new-database wizard (App option [General] FileNewFormClass):
// the framework's wizard that also stores the organisation's name.
class TQvNewDatabaseForm : public TQORNewDatabaseForm {
 public:
  using TQORNewDatabaseForm::TQORNewDatabaseForm;
  void SaveOrganizationName(const std::string& name) override;
};
