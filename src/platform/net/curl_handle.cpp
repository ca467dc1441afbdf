/*
 * Starts libcurl once, on the first handle asked for, and grows its string lists under owning
 * pointers.
 */
#include "platform/net/curl_handle.h"

#include <new>

TCurlPointer<CURL> NewCurlHandle() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  return TCurlPointer<CURL>(initialised == CURLE_OK ? curl_easy_init() : nullptr);
}

void AppendCurlLine(TCurlPointer<curl_slist>& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (!grown) throw std::bad_alloc();
  (void)list.release();
  // The old head was released first because grown is normally that same head, which reset would
  // otherwise free.
  list.reset(grown);
}
