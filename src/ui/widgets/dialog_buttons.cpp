/*
 * Holds the dialogs' button names and captions as constant data; an ampersand marks the mnemonic
 * letter, so "N&o to All" answers to O.
 */
#include "ui/widgets/dialog_buttons.h"

const std::array<TDialogButtonText, MsgDlgBtnCount> DialogButtonTexts = {{
    {mbYes, "Yes", "&Yes"},
    {mbNo, "No", "&No"},
    {mbOK, "OK", "OK"},
    {mbCancel, "Cancel", "Cancel"},
    {mbAbort, "Abort", "&Abort"},
    {mbRetry, "Retry", "&Retry"},
    {mbIgnore, "Ignore", "&Ignore"},
    {mbAll, "All", "&All"},
    {mbNoToAll, "NoToAll", "N&o to All"},
    {mbYesToAll, "YesToAll", "Yes to &All"},
    {mbHelp, "Help", "&Help"},
}};
