/*
 * Runs one blocking GET with libcurl, whose callbacks write the body to the file, collect the
 * headers of both directions and report progress. The callbacks fill a result and a TTransfer that
 * live on HttpDownload's stack, so their pointers hold only while the transfer runs. Afterwards
 * the outcome is judged in a fixed order: cancelled, HTTP status, cut short, other failure. An
 * EHttpDownloadError carries the result as filled so far.
 */
#include "platform/net/http_download.h"

#include <cstdio>
#include <memory>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"
#include "platform/net/curl_handle.h"

namespace {

// Closes the file on every way out, the exceptions included.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What WriteBody and Progress share. Cancelled tells a stop asked for by the caller from a
// transfer that failed by itself.
struct TTransfer {
  std::FILE* File = nullptr;
  const THttpDownloadRequest* Request = nullptr;
  THttpDownloadResult* Result = nullptr;
  bool Cancelled = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  // fwrite answers items, not bytes, hence the product below. Returning fewer bytes than were
  // delivered, as on a full disk, makes libcurl stop with a write error.
  const size_t written = std::fwrite(data, size, count, transfer->File);
  // Counts the bytes of this transfer only, without those kept from ResumeOffset.
  transfer->Result->Received += static_cast<std::int64_t>(written * size);
  return written * size;
}

// The data has no terminating null, so the length is passed on. Lines of redirect answers are
// collected too, so the text can hold several header blocks.
size_t KeepHeader(char* data, size_t size, size_t count, void* user) {
  static_cast<THttpDownloadResult*>(user)->ResponseHeaders.append(data, size * count);
  return size * count;
}

// The headers as sent, but the values of the (proxy) authorization lines,
// which carry the user's password.
std::string WithoutAuthorization(const std::string& headers) {
  std::string kept;
  size_t start = 0;
  while (start < headers.size()) {
    // A line keeps its line break; the last one may have none. "Authorization: Basic abc\r\n"
    // becomes "Authorization: ***\r\n".
    size_t end = headers.find('\n', start);
    end = end == std::string::npos ? headers.size() : end + 1;
    const std::string line = headers.substr(start, end - start);
    // Header names are compared in lower case, as HTTP does not tell their cases apart.
    const std::string name = LowerCase(line.substr(0, line.find(':')));
    if (line.find(':') != std::string::npos && (name == "authorization" || name == "proxy-authorization"))
      kept += line.substr(0, line.find(':') + 1) + " ***" + (line.back() == '\n' ? "\r\n" : "");
    else
      kept += line;
    start = end;
  }
  return kept;
}

int SentHeaders(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  // libcurl also passes its own notes and the body data here; only the sent headers are kept.
  if (type == CURLINFO_HEADER_OUT)
    static_cast<THttpDownloadResult*>(user)->RequestHeaders.append(WithoutAuthorization(std::string(data, size)));
  return 0;
}

int Progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<TTransfer*>(user);
  if (!transfer->Request->OnProgress) return 0;
  // libcurl gives 0 while the length is unknown; Expected is still -1 during the transfer, and
  // that is what the callback then receives.
  const std::int64_t total = expected > 0 ? expected : transfer->Result->Expected;
  if (!transfer->Request->OnProgress(received, total)) transfer->Cancelled = true;
  // A result other than 0 makes libcurl abort the transfer.
  return transfer->Cancelled ? 1 : 0;
}

// The status line's text after the code ("Not Found").
std::string StatusText(const std::string& headers) {
  // The search runs from the end, so after redirects the last status line is taken. "HTTP/1.1 404
  // Not Found" gives "Not Found": the text starts after the second blank.
  const auto lineEnd = headers.rfind("HTTP/");
  if (lineEnd == std::string::npos) return "HTTP error";
  const std::string line = headers.substr(lineEnd, headers.find('\r', lineEnd) - lineEnd);
  const auto codeStart = line.find(' ');
  const auto textStart = codeStart == std::string::npos ? std::string::npos : line.find(' ', codeStart + 1);
  return textStart == std::string::npos ? "HTTP error" : Trim(line.substr(textStart + 1));
}

}  // namespace

bool IsSecureOrLoopbackAddress(const std::string& address) {
  TCurlPointer<CURLU> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return false;
  // Both start as null, so curl_free may be called even when a part was not found.
  char* scheme = nullptr;
  char* host = nullptr;
  std::string schemeText, hostText;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) schemeText = LowerCase(scheme);
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) hostText = LowerCase(host);
  curl_free(scheme);
  curl_free(host);
  if (schemeText == "https") return !hostText.empty();
  // The parser leaves the brackets on an IPv6 host.
  return schemeText == "http" && (hostText == "127.0.0.1" || hostText == "[::1]" || hostText == "localhost");
}

THttpDownloadResult HttpDownload(const THttpDownloadRequest& request) {
  THttpDownloadResult result;
  // Checked before the file is opened, so a refused address leaves an existing file as it was.
  if (!IsSecureOrLoopbackAddress(request.Address)) throw EHttpDownloadError("Updates are downloaded only over https.", result);
  TCurlPointer<CURL> curl = NewCurlHandle();
  if (!curl) throw EHttpDownloadError("The download could not be started", result);
  // "r+b" keeps the bytes already there and needs the file to exist; "wb" empties it or makes a
  // new one.
  std::unique_ptr<std::FILE, TFileCloser> file(
      std::fopen(request.FileName.c_str(), request.ResumeOffset > 0 ? "r+b" : "wb"));
  if (!file) throw EHttpDownloadError("Unable to write " + request.FileName, result);
  if (request.ResumeOffset > 0 && fseeko(file.get(), request.ResumeOffset, SEEK_SET) != 0)
    throw EHttpDownloadError("Unable to write " + request.FileName, result);

  TCurlPointer<curl_slist> headers;
  AppendCurlLine(headers, "Cache-Control: no-cache");
  TTransfer transfer{file.get(), &request, &result};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.Address.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  // Narrower than the protocols above: http is possible for the first request to this computer,
  // never for a redirect.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Limits connecting only; no limit is set for the transfer itself.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (!request.UserAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.UserAgent.c_str());
  if (!request.Proxy.empty()) curl_easy_setopt(c, CURLOPT_PROXY, request.Proxy.c_str());
  // With an offset of 1000 the request asks for "bytes=1000-", and the file position set above
  // puts the body right there.
  if (request.ResumeOffset > 0) curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(request.ResumeOffset));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  // Each user pointer must have the type its callback casts to: the TTransfer for WriteBody and
  // Progress, the result for KeepHeader and SentHeaders.
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, KeepHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &result);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, SentHeaders);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &result);
  // SentHeaders is called only in verbose mode, and Progress only with NOPROGRESS at 0.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(c);
  std::fflush(file.get());
  // Status and length are filled in before the first throw, as the errors copy the result. For a
  // resumed download the length is that of the remaining part.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
  curl_off_t length = -1;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) result.Expected = length;
  // Comes first because an aborted transfer also leaves a failure code.
  if (transfer.Cancelled) throw EHttpDownloadCancelled();
  // libcurl reports success for a 404 answer here, so the status has to be tested by itself.
  if (result.Status >= 400)
    throw EHttpDownloadError(StatusText(result.ResponseHeaders) + " (" + std::to_string(result.Status) + ") - " +
                                 AddressWithoutCredentials(request.Address),
                             result);
  // What arrived stays in the file, so a later request can go on from ResumeOffset plus Received.
  if (code == CURLE_PARTIAL_FILE) {
    result.Short = true;
    return result;
  }
  if (code != CURLE_OK) throw EHttpDownloadError(curl_easy_strerror(code), result);
  return result;
}
