/*
 * Composes messages and passes them to the desktop by one of three routes: a mailto link, a draft
 * file opened with its program, or an "xdg-email" command. Links go through BrowseToAddress and
 * programs through the installed starter, so replacing the opener and the starter redirects the
 * hand-off. The attachment functions check the file first and fall back to a mailto message that
 * names it when it is missing. Results come back as 0 or an error number, while unreadable files
 * and drafts that cannot be written or opened raise.
 */
#include "platform/mail/mail_hand_off.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/files/write_all.h"
#include "ground/values/qor_strings_message.h"

namespace {

// Built on first use and handed out by reference, so the setter and the callers share one opener.
// It is empty until one is installed, and empty means the desktop's own.
TMailLinkOpener& InstalledOpener() {
  static TMailLinkOpener opener;
  return opener;
}

TMailProgramStarter& InstalledStarter() {
  static TMailProgramStarter starter;
  return starter;
}

// Answers once the program is started or has failed to start; HandToMailProgram uses RunAndWait
// instead because it needs the exit status.
int StartProgram(const std::vector<std::string>& arguments) {
  return InstalledStarter() ? InstalledStarter()(arguments) : SpawnDetached(arguments);
}

constexpr const char* UnableToGenerateSubject = "SUPPORT: Unable to generate client data packet.";
constexpr const char* MissingAttachmentBody = "Attachment (%1) does not exist.";

// Raises EQorFileError when the file cannot be read.
std::ifstream OpenForReading(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EQorFileError(FormatStringMessage("Unable to read %1", {fileName}));
  return in;
}

std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream in = OpenForReading(fileName);
  std::ostringstream text;
  // Inserting an empty file sets the fail bit of text, but str() still answers the empty string,
  // so an empty file is no error here.
  text << in.rdbuf();
  return text.str();
}

// A new file of the user's alone: an old file of that name is removed first
// and a link planted in its place is never written through.
void WritePrivateFile(const std::string& fileName, const std::string& text) {
  ::unlink(fileName.c_str());
  // Mode 0600 keeps the text readable by the user alone. O_EXCL makes the call fail if the name
  // has come back since the unlink.
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw EQorFileError(FormatStringMessage("Unable to create %1", {fileName}) + ": " + std::strerror(errno));
  const bool written = WriteAll(fd, text);
  ::close(fd);
  // The result is tested only after the close, so the descriptor is released on failure too.
  if (!written) throw EQorFileError(FormatStringMessage("Unable to write %1", {fileName}));
}

bool IsUnreserved(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' ||
         ch == '_' || ch == '~';
}

// Expects a "%" at the given position. The length test comes first, so a "%" with fewer than two
// characters after it is never read past: "50%" is no escape.
bool IsLineBreakEscape(const std::string& value, size_t at) {
  if (at + 2 >= value.size() || value[at + 1] != '0') return false;
  const char code = value[at + 2];
  return code == 'd' || code == 'D' || code == 'a' || code == 'A';
}

// The high four bits give the first digit and the low four the second: a blank, 0x20, becomes
// "%20".
void AppendEncoded(std::string& out, unsigned char byte) {
  static const char Hex[] = "0123456789ABCDEF";
  out += '%';
  out += Hex[byte >> 4];
  out += Hex[byte & 0x0F];
}

}  // namespace

// Each round takes the text up to the next separator or the end. "a; -b,, c" gives "a" and "c":
// the blank is trimmed before the "-" test, and the empty piece is dropped.
std::vector<std::string> MailAddresses(const std::string& list) {
  std::vector<std::string> addresses;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find_first_of(",;", start), list.size());
    std::string address = list.substr(start, end - start);
    address.erase(0, address.find_first_not_of(" \t"));
    address.erase(address.find_last_not_of(" \t") + 1);
    if (!address.empty() && !address.starts_with('-')) addresses.push_back(address);
    // After the last piece this is size() + 1, which ends the loop; an empty list makes one round
    // and adds nothing.
    start = end + 1;
  }
  return addresses;
}

// The old opener is moved out before the new one is stored, so a caller can keep the result and
// pass it back later to restore it.
TMailLinkOpener SetMailLinkOpener(TMailLinkOpener opener) {
  TMailLinkOpener previous = std::move(InstalledOpener());
  InstalledOpener() = std::move(opener);
  return previous;
}

TMailProgramStarter SetMailProgramStarter(TMailProgramStarter starter) {
  TMailProgramStarter previous = std::move(InstalledStarter());
  InstalledStarter() = std::move(starter);
  return previous;
}

int OpenWithDesktop(const std::string& fileName) {
  // A name beginning with "-" would be read as an option, so "-a.eml" is passed as "./-a.eml",
  // which is the same file.
  return StartProgram({"xdg-open", fileName.starts_with('-') ? "./" + fileName : fileName});
}

std::string GroupedCount(int64_t count) {
  const std::string digits = std::to_string(count < 0 ? -count : count);
  std::string out = count < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three. For 1234567 that
    // is before i = 1, with six left, and i = 4, with three left. The test on i keeps "123" from
    // starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string MailLinkEncode(const std::string& value) {
  std::string out;
  out.reserve(value.size() * 3);
  for (size_t i = 0; i < value.size(); ++i) {
    const auto ch = static_cast<unsigned char>(value[i]);
    // Must be tested before the general case, which would turn the "%" into "%25" and show the
    // line break as text. The three characters are copied as they are and i skips the last two.
    if (ch == '%' && IsLineBreakEscape(value, i)) {
      out.append(value, i, 3);
      i += 2;
    } else if (IsUnreserved(ch)) {
      out += static_cast<char>(ch);
    } else if (ch < 0x80) {
      AppendEncoded(out, ch);
    } else {  // Latin-1 to UTF-8
      // A Latin-1 character from 0x80 up takes two UTF-8 bytes: the top two bits go into the first
      // and the low six into the second. 0xE9 becomes 0xC3 0xA9, written "%C3%A9".
      AppendEncoded(out, static_cast<unsigned char>(0xC0 | (ch >> 6)));
      AppendEncoded(out, static_cast<unsigned char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

// Fields are written even when empty, and separators inside a value are encoded. To "a,b" with
// subject "Hi" and nothing else gives "mailto:?to=a%2Cb&subject=Hi&cc=&bcc=&body=".
std::string MailToLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc, const std::string& bcc) {
  return "mailto:?to=" + MailLinkEncode(to) + "&subject=" + MailLinkEncode(subject) + "&cc=" + MailLinkEncode(cc) +
         "&bcc=" + MailLinkEncode(bcc) + "&body=" + MailLinkEncode(body);
}

void BrowseToAddress(const std::string& address) {
  if (InstalledOpener()) {
    InstalledOpener()(address);
  } else {
    URLExecute(address);
  }
}

void MailViaBrowser(const std::string& to, const std::string& subject, const std::string& body, const std::string& cc,
                    const std::string& bcc) {
  BrowseToAddress(MailToLink(to, subject, body, cc, bcc));
}

void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName, const std::string& subject,
                              const std::string& body) {
  std::string text = body;
  if (!PathExists(fileName)) {
    // Replaces the caller's body even when one was given, since there is nothing to attach.
    text = FormatStringMessage(MissingAttachmentBody, {fileName});
  } else {
    // Opened only for the error it raises when the file cannot be read; the stream is closed again
    // at once.
    OpenForReading(fileName);
    if (text.empty()) {
      text = FormatStringMessage(
          "Attach (%1) to this message using the Insert Menu (Outlook) or the File Menu (Netscape).", {fileName});
    }
  }
  MailViaBrowser(to, subject, text);
}

void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName) {
  if (!PathExists(fileName)) {
    MailViaBrowser(to, UnableToGenerateSubject, FormatStringMessage(MissingAttachmentBody, {fileName}));
    return;
  }
  OpenForReading(fileName);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(fileName));
  // The empty body makes the other overload fill in the request to attach the file.
  MailAttachmentViaBrowser(to, fileName, "SUPPORT: Client Data Packet (" + GroupedCount(size) + " Bytes)", {});
}

std::string EmlDraftText(const std::string& to, const std::string& subject, const std::string& fileText) {
  std::string text;
  if (!to.empty()) text += "To: " + to + "\r\n";
  text += "Subject: " + subject + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n";
  text += "Content-Transfer-Encoding: quoted-printable\r\n";
  text += "X-Unsent: 1\r\n\r\n";
  std::istringstream lines(fileText);
  for (std::string line; std::getline(lines, line);) {
    // getline stops at the LF, so a file with CR LF ends leaves the CR on the line. It is dropped
    // here because CR LF is added below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // In quoted-printable "=" begins an escape, so a plain one must be escaped itself: "a=b"
    // becomes "a=3db".
    for (const char ch : line) text += ch == '=' ? std::string("=3d") : std::string(1, ch);
    text += "\r\n";
  }
  return text;
}

std::string MailAttachmentViaEml(const std::string& to, const std::string& fileName, const std::string& subject) {
  if (!PathExists(fileName)) {
    MailViaBrowser(to, UnableToGenerateSubject, FormatStringMessage(MissingAttachmentBody, {fileName}));
    return {};
  }
  // The draft's name depends only on the file's name, so a second draft for "packet.txt" replaces
  // the earlier "packet.eml".
  const std::string draft = WindowsTempDirectory() + ChangeFileExt(ExtractFileName(fileName), ".eml");
  WritePrivateFile(draft, EmlDraftText(to, subject.empty() ? ExtractFileName(fileName) : subject,
                                       ReadWholeFile(fileName)));
  const int error = OpenWithDesktop(draft);
  if (error != 0) {
    // errno is set again from the starter's answer, which comes as a return value, just before the
    // error is raised. The draft stays on disk in this case too.
    errno = error;
    RaiseUnableToLaunchBrowser();
  }
  return draft;
}

std::vector<std::string> MailProgramArguments(const TStringList& parameters) {
  std::vector<std::string> arguments{"xdg-email"};
  for (const char* name : {"subject", "body"}) {
    const std::string value = parameters.Values(name);
    // The option and its value are separate arguments, so blanks and quotes in a subject or body
    // need no quoting.
    if (!value.empty()) arguments.insert(arguments.end(), {std::string("--") + name, value});
  }
  for (const char* name : {"cc", "bcc"})
    for (const std::string& address : MailAddresses(parameters.Values(name)))
      arguments.insert(arguments.end(), {std::string("--") + name, address});
  for (int i = 0;; ++i) {
    const std::string file = parameters.Values("attachment" + std::to_string(i));
    // The numbers must run from 0 without a gap: with "attachment0" and "attachment2" only the
    // first is attached.
    if (file.empty()) break;
    arguments.insert(arguments.end(), {"--attach", file});
  }
  for (const std::string& address : MailAddresses(parameters.Values("to"))) arguments.push_back(address);
  return arguments;
}

int HandToMailProgram(const TStringList& parameters) {
  // Long enough for the desktop to hand the message on; a mail program that
  // runs on after that has it.
  constexpr int MailProgramAnswerSeconds = 20;
  const std::vector<std::string> arguments = MailProgramArguments(parameters);
  // An installed starter takes the place of the waiting run, so the time limit does not apply to
  // it.
  return InstalledStarter() ? InstalledStarter()(arguments) : RunAndWait(arguments, MailProgramAnswerSeconds);
}

// A positive answer is an errno; a negative one is an exit status with its sign turned. -3 gives
// "it ended with exit status 3 (no method available: ...)".
std::string MailProgramFailure(int answer) {
  if (answer > 0) return std::string("it could not be started: ") + std::strerror(answer);
  static const char* const reasons[] = {
      "", "its arguments were refused", "a file it was given was not found",
      "no method available: no mail program is set up on this computer", "the mail program failed",
      "it may not read a file it was given"};
  const int status = -answer;
  // The table covers statuses 0 to 5; anything higher gets the general words, so the index stays
  // in range.
  const std::string reason = status < 6 ? reasons[status] : "it was stopped";
  return "it ended with exit status " + std::to_string(status) + " (" + reason + ")";
}

bool SendEMailViaMapi(const TStringList& parameters, bool showErrors) {
  // Any answer but 0 counts as failure, whether the program did not start or ended with an error
  // status.
  if (HandToMailProgram(parameters) == 0) return true;
  if (showErrors) {
    TMessageDialogRequest request;
    request.Message = "Error while trying to send email";
    request.Caption = "Error";
    request.DialogType = mtError;
    request.Buttons = {mbOK};
    DialogService().ShowMessageDialog(request);
  }
  return false;
}
