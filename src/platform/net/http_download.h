#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// One HTTP(S) GET into a file, over libcurl, on the calling thread.

struct THttpDownloadRequest {
  std::string Address;
  std::string FileName;
  // Bytes already in the file to keep: the request asks for the range from
  // here and the body is written after them. 0 writes the file anew.
  std::int64_t ResumeOffset = 0;
  std::string UserAgent;
  // "host:port" of a proxy; empty for none.
  std::string Proxy;
  // Called as bytes arrive with the body's received and expected counts
  // (expected -1 without a Content-Length); answering false cancels.
  std::function<bool(std::int64_t received, std::int64_t expected)> OnProgress;
};

struct THttpDownloadResult {
  long Status = 0;
  // The body's length announced by the server; -1 without one.
  std::int64_t Expected = -1;
  std::int64_t Received = 0;
  std::string RequestHeaders;
  std::string ResponseHeaders;
  // The connection ended before the announced length arrived.
  bool Short = false;
};

// A download that failed: the transfer's or the server's message, with the
// headers exchanged so far.
class EHttpDownloadError : public std::runtime_error {
 public:
  EHttpDownloadError(const std::string& message, THttpDownloadResult result)
      : std::runtime_error(message), Result(std::move(result)) {}
  THttpDownloadResult Result;
};

// The progress callback cancelled the transfer.
class EHttpDownloadCancelled : public std::runtime_error {
 public:
  EHttpDownloadCancelled() : std::runtime_error("Download cancelled") {}
};

// True for an https address, or an http one whose host is this computer
// (127.0.0.1, ::1 or localhost).
bool IsSecureOrLoopbackAddress(const std::string& address);

// Fetches the address into the file, sending "Cache-Control: no-cache".
// Only https, or http to this computer, is fetched, redirects only to https.
// A status of 400 or above raises EHttpDownloadError "<status text> (<code>)
// - <address>"; a transfer cut short is answered with Short set.
THttpDownloadResult HttpDownload(const THttpDownloadRequest& request);
