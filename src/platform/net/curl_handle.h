#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

// libcurl's handles owned by unique pointers, shared by the HTTP downloads
// and the SMTP mail.

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
template <typename T>
using TCurlPointer = std::unique_ptr<T, TCurlDeleter>;

// A new easy handle, the library started once per program; null when either
// fails.
TCurlPointer<CURL> NewCurlHandle();

// Appends a line to a header or recipient list; raises std::bad_alloc.
void AppendCurlLine(TCurlPointer<curl_slist>& list, const std::string& line);
