#pragma once

#include <functional>
#include <string>

// Messages handed to the workstation's mail program through a mailto link;
// nothing is sent by the program itself.

// Opens a composed mailto link; the desktop's URLExecute unless replaced.
using TMailLinkOpener = std::function<void(const std::string& link)>;
// Installs an opener (an empty one restores the desktop's) and returns the
// one it replaces.
TMailLinkOpener SetMailLinkOpener(TMailLinkOpener opener);

// A value percent-encoded for a mailto link (UTF-8 of the program's Latin-1
// text). The line breaks "%0d" and "%0a" that callers put into bodies stay
// line breaks; every other character that is not a letter, digit, "-", ".",
// "_" or "~" is encoded, so "&", "#" and "%" in a value cannot cut it.
std::string MailLinkEncode(const std::string& value);
// "mailto:?to=...&subject=...&cc=...&bcc=...&body=..." with encoded values.
std::string MailToLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc, const std::string& bcc);

// Opens a new message in the default mail program.
void MailViaBrowser(const std::string& to, const std::string& subject, const std::string& body,
                    const std::string& cc = {}, const std::string& bcc = {});
// A message that asks the user to attach FileName. An empty body becomes the
// attach request; a missing file gives the body "Attachment (<file>) does not
// exist."; a file that exists but cannot be read raises EQorFileError.
void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName, const std::string& subject,
                              const std::string& body);
