#pragma once

#include <string>

#include "ground/values/null_values.h"

// The program-wide "no value" markers: the same values as the domain NULL
// sentinels, one definition.
inline const std::string& QorNullString = NullString;
constexpr int32_t QorNullInteger = NullInteger;
constexpr TDateTime QorNullDate = NullDate;

// Shared message texts.
inline constexpr char SDeleteWarning[] =
    "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";
inline constexpr char SSystemPreferencesDeleteWarning[] =
    "WARNING: Using the 'OK' button to close System Preferences after deleting records completes the delete "
    "process (pressing Cancel to close the System Preferences dialog will undo any and all changes or deletions "
    "made), use the 'Yes' to continue with the delete or the 'No' button to abort.";
inline constexpr char SNoRecordsFound[] = "No records were found that match the specified criteria.";
inline constexpr char SDoYouWishToProceed[] = "Do you wish to proceed?";
inline constexpr char SAreYouSureToContinue[] = "Are you sure you want to continue?";
inline constexpr char SMessageJoin[] = "\r\n\r\n";
inline constexpr char SImageCopyLockFailed[] =
    "Could not lock file for copy, please ensure that the default image path is configured to a legal path in "
    "setup.";
inline constexpr char SEmailSent[] = "The email has been sent.";
// The online meeting page the Help menu's join-meeting command opens.
inline constexpr char SJoinMeetingUrl[] = "https://meet.mavrel.example/join";
