/*
 * Registers the wizard under its class name and passes the organization name to the free function;
 * the leading :: keeps SaveOrganizationName from calling itself.
 */
#include "program/screens/qv_new_database_form.h"

#include "ui/widgets/forms/form_classes.h"
#include "program/screens/organization_name.h"

namespace {

const TFormClassRegistration QvNewDatabaseFormRegistration("TQvNewDatabaseForm", [] {
  return std::unique_ptr<QDialog>(new TQvNewDatabaseForm());
});

}  // namespace

void TQvNewDatabaseForm::SaveOrganizationName(const std::string& name) {
  ::SaveOrganizationName(name);
}
