/*
 * Each static object registers a factory under a form's class name while the program's statics are
 * set up, so a form can later be created from its name alone, a new one per factory call.
 */
#include "parcels/screens/parcel_screens.h"

#include "parcels/screens/master_file_form.h"
#include "parcels/screens/master_file_list_view_form.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "parcels/screens/mpr_list_view_form.h"
#include "ui/widgets/forms/form_classes.h"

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

// The body can stay empty, because the reference alone pulls this object file out of a static
// library and the registrations above come with it.
void LinkParcelScreens() {}
