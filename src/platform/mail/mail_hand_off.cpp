#include "platform/mail/mail_hand_off.h"

#include <fstream>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_system.h"
#include "foundation/files/shell_open.h"
#include "foundation/values/qor_strings_message.h"

namespace {

TMailLinkOpener& InstalledOpener() {
  static TMailLinkOpener opener;
  return opener;
}

bool IsUnreserved(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
         ch == '.' || ch == '_' || ch == '~';
}

bool IsLineBreakEscape(const std::string& value, size_t at) {
  if (at + 2 >= value.size() || value[at + 1] != '0') return false;
  const char code = value[at + 2];
  return code == 'd' || code == 'D' || code == 'a' || code == 'A';
}

void AppendEncoded(std::string& out, unsigned char byte) {
  static const char Hex[] = "0123456789ABCDEF";
  out += '%';
  out += Hex[byte >> 4];
  out += Hex[byte & 0x0F];
}

}  // namespace

TMailLinkOpener SetMailLinkOpener(TMailLinkOpener opener) {
  TMailLinkOpener previous = std::move(InstalledOpener());
  InstalledOpener() = std::move(opener);
  return previous;
}

std::string MailLinkEncode(const std::string& value) {
  std::string out;
  out.reserve(value.size() * 3);
  for (size_t i = 0; i < value.size(); ++i) {
    const auto ch = static_cast<unsigned char>(value[i]);
    if (ch == '%' && IsLineBreakEscape(value, i)) {
      out.append(value, i, 3);
      i += 2;
    } else if (IsUnreserved(ch)) {
      out += static_cast<char>(ch);
    } else if (ch < 0x80) {
      AppendEncoded(out, ch);
    } else {  // Latin-1 to UTF-8
      AppendEncoded(out, static_cast<unsigned char>(0xC0 | (ch >> 6)));
      AppendEncoded(out, static_cast<unsigned char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

std::string MailToLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& cc, const std::string& bcc) {
  return "mailto:?to=" + MailLinkEncode(to) + "&subject=" + MailLinkEncode(subject) + "&cc=" + MailLinkEncode(cc) +
         "&bcc=" + MailLinkEncode(bcc) + "&body=" + MailLinkEncode(body);
}

void MailViaBrowser(const std::string& to, const std::string& subject, const std::string& body,
                    const std::string& cc, const std::string& bcc) {
  const std::string link = MailToLink(to, subject, body, cc, bcc);
  if (InstalledOpener()) {
    InstalledOpener()(link);
  } else {
    URLExecute(link);
  }
}

void MailAttachmentViaBrowser(const std::string& to, const std::string& fileName, const std::string& subject,
                              const std::string& body) {
  std::string text = body;
  if (!PathExists(fileName)) {
    text = FormatStringMessage("Attachment (%1) does not exist.", {fileName});
  } else {
    if (!std::ifstream(fileName, std::ios::binary)) {
      throw EQorFileError(FormatStringMessage("Unable to read %1", {fileName}));
    }
    if (text.empty()) {
      text = FormatStringMessage(
          "Attach (%1) to this message using the Insert Menu (Outlook) or the File Menu (Netscape).", {fileName});
    }
  }
  MailViaBrowser(to, subject, text);
}
