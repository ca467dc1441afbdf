#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// Messages handed to the workstation's mail program: a mailto link, an unsent
// ".eml" draft, or a message with attachments given to the desktop's
// "xdg-email". Nothing is sent by the program itself.

// Opens a composed mailto link; the desktop's URLExecute unless replaced.
using TMailLinkOpener = std::function<void(const std::string& link)>;
// Installs an opener (an empty one restores the desktop's) and returns the
// one it replaces.
TMailLinkOpener SetMailLinkOpener(TMailLinkOpener opener);

// Starts a program from its argument vector and answers 0 or the errno of
// the failure; SpawnDetached unless replaced. Drafts are opened and
// "xdg-email" is started through it.
using TMailProgramStarter = std::function<int(const std::vector<std::string>& arguments)>;
TMailProgramStarter SetMailProgramStarter(TMailProgramStarter starter);

// Opens a file with its desktop program ("xdg-open") through the starter;
// answers 0 or the errno of the failure.
int OpenWithDesktop(const std::string& fileName);

// A count with US thousands separators: "1,234,567".
std::string GroupedCount(int64_t count);

// A value percent-encoded for a mailto link (UTF-8 of the program's Latin-1
// text). The line breaks "%0d" and "%0a" that callers put into bodies stay
// line breaks; every other character that is not a letter, digit, "-", ".",
// "_" or "~" is encoded, so "&", "#" and "%" in a value cannot cut it.
std::string MailLinkEncode(const std::string& value);
// "mailto:?to=...&subject=...&cc=...&bcc=...&body=..." with encoded values.
std::string MailToLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc, const std::string& bcc);

// Opens a web address in the desktop's browser, through the link opener.
void BrowseToAddress(const std::string& address);

// Opens a new message in the default mail program.
void MailViaBrowser(const std::string& to, const std::string& subject, const std::string& body,
                    const std::string& cc = {}, const std::string& bcc = {});
// A message that asks the user to attach FileName. An empty body becomes the
// attach request; a missing file gives the body "Attachment (<file>) does not
// exist."; a file that exists but cannot be read raises EQorFileError.
void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName, const std::string& subject,
                              const std::string& body);
// The support packet: a message whose subject gives the file's size
// ("SUPPORT: Client Data Packet (1,234 Bytes)") and whose body asks the user
// to attach it; for a missing file "SUPPORT: Unable to generate client data
// packet." and "Attachment (<file>) does not exist.".
void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName);

// The text of an unsent draft: the header lines (To only when given), an
// empty line and every line of FileText with each "=" written "=3d", each
// line ended by CR LF.
std::string EmlDraftText(const std::string& to, const std::string& subject, const std::string& fileText);
// Writes the draft of FileName into the temporary folder, named after the
// file with the extension ".eml" (its subject the file's name when Subject
// is empty), and opens it; the draft is left there. A missing file gives the
// support packet's mailto message instead. Answers the draft's name (empty
// for the mailto message).
std::string MailAttachmentViaEml(const std::string& to, const std::string& fileName, const std::string& subject);

// The addresses of a list separated by "," or ";", trimmed; one that begins
// with "-" is left out (it would read as an option of the mail program).
std::vector<std::string> MailAddresses(const std::string& list);

// The "xdg-email" command for the lines NAME=value of Parameters: "subject",
// "body", "--cc" and "--bcc" per address of "cc" and "bcc", one "--attach"
// per "attachment0", "attachment1", ... (up to the first missing or empty
// one) and the recipients of "to" last. Addresses are separated by "," or
// ";"; one that begins with "-" would read as an option and is left out.
std::vector<std::string> MailProgramArguments(const TStringList& parameters);
// Hands the message to the mail program and waits a while for its answer:
// 0 when it has the message, the errno when it cannot start, or minus the
// exit status it failed with ("xdg-email" exits 3 when the desktop has no
// mail program). Through the installed starter when there is one.
int HandToMailProgram(const TStringList& parameters);
// The clerk's words for what HandToMailProgram answered (not 0).
std::string MailProgramFailure(int answer);
// As HandToMailProgram: true once the mail program has the message; false when
// it cannot start, then with the error box "Error while trying to send email"
// when ShowErrors is set. Callers fall back to the mailto link.
bool SendEMailViaMapi(const TStringList& parameters, bool showErrors);
