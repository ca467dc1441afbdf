/*
 * Gives PrintUserRightsReport an empty body, so a call returns at once.
 */
#include "admin/user_rights_printing.h"

void PrintUserRightsReport() {}
