/*
 * Sends one mail in a single blocking call: the addresses are checked, a libcurl easy handle is
 * filled with the server, the recipients, the header lines and the MIME parts, and the transfer is
 * run. Recipients and header lines are built separately from the same address lists, which is how
 * a blind copy is delivered without being shown. libcurl copies the option strings but keeps only
 * pointers to the two lists and the MIME tree, so SendSmtpMail holds these in locals that outlive
 * the transfer. A transfer that fails is turned into an EQorFileError. The authority file name is
 * kept between calls and read at each send.
 */
#include "platform/mail/smtp_mail.h"

#include <curl/curl.h>

#include <ctime>
#include <memory>

#include "foundation/services/files/file_errors.h"
#include "ground/values/qor_strings_message.h"
#include "platform/net/curl_handle.h"

namespace {

// The string is made on first use and returned by reference, so the setter and SendSmtpMail work
// on the same one.
std::string& AuthorityFileForTests() {
  static std::string file;
  return file;
}

// Header values never carry a line break: it would start a header of its own.
std::string OneLine(std::string text) {
  // Each character is replaced on its own, so "a\r\nb" becomes "a", two blanks, "b" and keeps its
  // length.
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

// "<" and ">" are refused because the address is later put between them for the server. An empty
// address passes, which lets ReplyTo be left out.
void CheckAddress(const std::string& address) {
  if (address.find_first_of("\r\n<>") != std::string::npos)
    throw EQorFileError(FormatStringMessage("\"%1\" is not a mail address.", {OneLine(address)}));
}

// An ISO-8859-1 header text: as it is when plain ASCII, else encoded
// (RFC 2047, "Q").
std::string HeaderText(const std::string& text) {
  // The loop reads unsigned bytes: as a signed char, 0xE9 would be negative. Control characters
  // and 0x7F count as not plain too.
  bool plain = true;
  for (const unsigned char ch : text) plain = plain && ch >= 0x20 && ch < 0x7F;
  if (plain) return text;
  static const char Hex[] = "0123456789ABCDEF";
  std::string encoded = "=?ISO-8859-1?Q?";
  for (const unsigned char ch : text) {
    // A blank is written as "_", so a real underscore has to take the last branch and becomes
    // "=5F". "Café 1" comes out as "=?ISO-8859-1?Q?Caf=E9_1?=".
    if (ch == ' ') {
      encoded += '_';
    } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
      encoded += static_cast<char>(ch);
    } else {
      encoded += '=';
      encoded += Hex[ch >> 4];
      encoded += Hex[ch & 0x0F];
    }
  }
  return encoded + "?=";
}

std::string JoinAddresses(const std::vector<std::string>& addresses) {
  std::string joined;
  for (const std::string& address : addresses) joined += (joined.empty() ? "" : ", ") + address;
  return joined;
}

// "Mon, 14 Dec 2026 13:45:00 +0000", whatever the locale.
std::string DateHeader() {
  // Fixed tables are used because strftime would take the names from the locale. tm_wday counts
  // from 0 for Sunday and tm_mon from 0 for January, so both index the tables directly.
  static const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The time is broken down as UTC, which the fixed "+0000" relies on.
  gmtime_r(&now, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", Days[utc.tm_wday], utc.tm_mday,
                Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// Only the text after the last dot counts, in any case: "report.final.PDF" gives
// "application/pdf". A name without a dot, or with another extension, is sent as plain bytes.
std::string ContentTypeOf(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == "pdf") return "application/pdf";
  if (extension == "txt") return "text/plain";
  if (extension == "csv") return "text/csv";
  return "application/octet-stream";
}

// The whole message, its body first and each attachment after it.
TCurlPointer<curl_mime> MessageParts(CURL* curl, const TSmtpMessage& message) {
  // The owning pointer frees the whole tree if an attachment below raises.
  TCurlPointer<curl_mime> mime(curl_mime_init(curl));
  curl_mimepart* body = curl_mime_addpart(mime.get());
  curl_mime_data(body, message.Body.data(), message.Body.size());
  curl_mime_type(body, "text/plain; charset=ISO-8859-1");
  // Keeps bytes above 0x7F and long lines within what a mail server must accept.
  curl_mime_encoder(body, "quoted-printable");
  for (const std::string& file : message.Attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    // Only checks that the file can be read and notes its base name for the recipient; the content
    // is read during the transfer, so the file must still be there then.
    if (curl_mime_filedata(part, file.c_str()) != CURLE_OK)
      throw EQorFileError(FormatStringMessage("Unable to read %1", {file}));
    curl_mime_type(part, ContentTypeOf(file).c_str());
    curl_mime_encoder(part, "base64");
  }
  return mime;
}

}  // namespace

std::string SetSmtpAuthorityFileForTests(std::string fileName) {
  std::string previous = std::move(AuthorityFileForTests());
  // The old name has been moved out just before, so the string is given a new value here before
  // anyone reads it again.
  AuthorityFileForTests() = std::move(fileName);
  return previous;
}

void SendSmtpMail(const TSmtpServer& server, const TSmtpMessage& message) {
  // All checks come before the handle is made, so a bad address or an empty recipient list costs
  // no connection.
  CheckAddress(message.From);
  CheckAddress(message.ReplyTo);
  for (const auto* list : {&message.To, &message.CC, &message.BCC})
    for (const std::string& address : *list) CheckAddress(address);
  if (message.To.empty() && message.CC.empty() && message.BCC.empty())
    throw EQorFileError("At least one recipient required.");

  TCurlPointer<CURL> curl = NewCurlHandle();
  if (!curl) throw EQorFileError("The mail library could not be started.");
  CURL* c = curl.get();
  const std::string url = "smtps://" + OneLine(server.Host) + ":" + std::to_string(server.Port);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtps");
  // Makes the transfer fail rather than go on without encryption.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate carries the host name of the URL.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!AuthorityFileForTests().empty()) curl_easy_setopt(c, CURLOPT_CAINFO, AuthorityFileForTests().c_str());
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  // In seconds, for the whole send with its attachments, the 30 for connecting included.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
  if (server.Login) {
    curl_easy_setopt(c, CURLOPT_USERNAME, server.UserName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, server.Password.c_str());
    curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }
  const std::string from = "<" + message.From + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  // The envelope: every To, CC and BCC address in the "<address>" form SMTP expects.
  TCurlPointer<curl_slist> recipients;
  for (const auto* list : {&message.To, &message.CC, &message.BCC})
    for (const std::string& address : *list) AppendCurlLine(recipients, "<" + address + ">");
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  // The visible header lines; BCC is left out on purpose. An empty list or reply address gets no
  // line at all.
  TCurlPointer<curl_slist> headers;
  AppendCurlLine(headers, "Date: " + DateHeader());
  AppendCurlLine(headers, "From: " + message.From);
  if (!message.To.empty()) AppendCurlLine(headers, "To: " + JoinAddresses(message.To));
  if (!message.CC.empty()) AppendCurlLine(headers, "Cc: " + JoinAddresses(message.CC));
  if (!message.ReplyTo.empty()) AppendCurlLine(headers, "Reply-To: " + message.ReplyTo);
  // OneLine goes first: a line break becomes a blank and a plain subject stays readable, where
  // HeaderText alone would encode the break.
  AppendCurlLine(headers, "Subject: " + HeaderText(OneLine(message.Subject)));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  const TCurlPointer<curl_mime> parts = MessageParts(c, message);
  curl_easy_setopt(c, CURLOPT_MIMEPOST, parts.get());

  // libcurl writes its detailed text here during the transfer. It may leave it empty, and then the
  // general text of the code is used.
  char detail[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  const CURLcode result = curl_easy_perform(c);
  if (result == CURLE_OK) return;
  const std::string why = *detail ? detail : curl_easy_strerror(result);
  if (result == CURLE_LOGIN_DENIED)
    throw EQorFileError(FormatStringMessage(
        "The mail server %1 refused the log-in of %2: check the user account and the password of the report "
        "email settings.",
        {OneLine(server.Host), OneLine(server.UserName)}));
  // An authority file that cannot be loaded is reported as a refused certificate as well.
  if (result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CACERT_BADFILE)
    throw EQorFileError(FormatStringMessage("The certificate of the mail server %1 was refused: %2",
                                            {OneLine(server.Host), why}));
  throw EQorFileError(FormatStringMessage("The mail could not be sent through the server %1: %2",
                                          {OneLine(server.Host), why}));
}
