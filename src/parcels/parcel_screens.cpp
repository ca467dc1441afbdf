/*
 * Registers four parcel forms by class name, each with a factory that builds a new instance; the
 * registration objects are constructed during static initialisation.
 */
#include "parcels/parcel_screens.h"

#include "parcels/master_file_form.h"
#include "parcels/master_file_list_view_form.h"
#include "parcels/master_file_quick_search_form.h"
#include "parcels/mpr_list_view_form.h"
#include "platform/ui/forms/form_classes.h"

namespace {

const TFormClassRegistration masterFileFormRegistration("TQVMasterFileForm",
                                                        [] { return std::make_unique<TQVMasterFileForm>(); });
const TFormClassRegistration masterFileQuickSearchRegistration(
    "TQVMasterFileQuickSearchForm", [] { return std::make_unique<TQVMasterFileQuickSearchForm>(); });
const TFormClassRegistration mprListViewRegistration("TQVMPRListViewForm",
                                                     [] { return std::make_unique<TQVMPRListViewForm>(); });
const TFormClassRegistration masterFileListViewRegistration(
    "TQVMasterFileListViewForm", [] { return std::make_unique<TQVMasterFileListViewForm>(); });

}  // namespace

// Empty on purpose: a call to it makes the linker take this object file from a static library, and
// the registrations above with it.
void LinkParcelScreens() {}
