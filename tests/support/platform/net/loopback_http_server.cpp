/*
 * Serves canned HTTP responses on the loopback interface, with failures, byte ranges and
 * broken-off transfers on demand, to test a download client. Tests set up resources by path from
 * their own thread while Run accepts connections on another and hands them to Answer one at a
 * time. Each connection carries one request and is then closed. The resources and the request log
 * are shared by both threads under FMutex.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Repeats because send may take only part of the data. MSG_NOSIGNAL keeps a client that has hung
// up from ending the test program with SIGPIPE; the rest is then dropped.
void SendAll(int connection, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// The name must be given in lower case, since it is sought in a lower-cased copy; the value is cut
// from the original at the same position. The leading "\r\n" makes the name match only at the
// start of a line. The space after the colon stays in the value.
std::string HeaderValue(const std::string& headers, const std::string& name) {
  std::string lower = headers;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  const auto start = at + name.size() + 3;
  return headers.substr(start, headers.find("\r\n", start) - start);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  FListener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at zero, so the system picks a free one and getsockname reads it back.
  if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(FListener, 8) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("The loopback server cannot listen");
  FPort = ntohs(address.sin_port);
  FThread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Run wakes from its poll at least every 50 ms to check this flag. The listener is closed only
  // after the join, when the thread no longer uses it.
  FStopping = true;
  FThread.join();
  ::close(FListener);
}

std::string LoopbackHttpServer::Address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(FPort) + path;
}

void LoopbackHttpServer::Serve(const std::string& path, std::string body) {
  std::lock_guard lock(FMutex);
  // Sets the body alone; a status from Fail or a cut from CutShort on the same path stays in
  // force.
  FResources[path].Body = std::move(body);
}

void LoopbackHttpServer::Fail(const std::string& path, int status, std::string reason) {
  std::lock_guard lock(FMutex);
  FResources[path].Status = status;
  FResources[path].Reason = std::move(reason);
}

// Sends at most limit bytes of the body for the next times requests of the path. Zero turns
// cutting off, and a negative count never runs down, so it cuts every time.
void LoopbackHttpServer::CutShort(const std::string& path, std::size_t limit, int times) {
  std::lock_guard lock(FMutex);
  FResources[path].CutLimit = limit;
  FResources[path].CutTimes = times;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

void LoopbackHttpServer::Run() {
  while (!FStopping) {
    pollfd waiting{FListener, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept(FListener, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void LoopbackHttpServer::Answer(int connection) {
  std::string text;
  char buffer[4096];
  while (text.find("\r\n\r\n") == std::string::npos) {
    pollfd waiting{connection, POLLIN, 0};
    // A client that stays silent for two seconds is dropped without an answer or a log entry, so
    // it cannot hold up the thread for good.
    if (::poll(&waiting, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  Request request;
  const auto pathStart = text.find(' ') + 1;
  request.Path = text.substr(pathStart, text.find(' ', pathStart) - pathStart);
  // Keeps the last header's "\r\n", which HeaderValue needs to find where that value ends.
  request.Headers = text.substr(0, text.find("\r\n\r\n") + 2);
  const std::string range = HeaderValue(request.Headers, "range");
  // Only the start of the range is used: "bytes=400-" gives 400, as stoll stops at the dash.
  if (range.find("bytes=") != std::string::npos) request.RangeStart = std::stoll(range.substr(range.find('=') + 1));

  Resource resource;
  bool found = false;
  {
    std::lock_guard lock(FMutex);
    FRequests.push_back(request);
    const auto it = FResources.find(request.Path);
    if (it != FResources.end()) {
      found = true;
      // Copied before the count goes down, so a count of 1 still cuts this request. The copy also
      // lets the lock go before the slow sending.
      resource = it->second;
      if (it->second.CutTimes > 0) --it->second.CutTimes;
    }
  }
  if (!found) resource = {"Not Found", 404, "Not Found"};
  if (resource.Status != 200) {
    SendAll(connection, "HTTP/1.1 " + std::to_string(resource.Status) + " " + resource.Reason + "\r\nContent-Length: " +
                            std::to_string(resource.Body.size()) + "\r\nConnection: close\r\n\r\n" + resource.Body);
    return;
  }
  const std::size_t start =
      request.RangeStart > 0 ? std::min<std::size_t>(static_cast<std::size_t>(request.RangeStart), resource.Body.size())
                             : 0;
  std::string body = resource.Body.substr(start);
  std::string head = start > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(start) + "-" +
                                     std::to_string(resource.Body.size() - 1) + "/" +
                                     std::to_string(resource.Body.size()) + "\r\n"
                               : "HTTP/1.1 200 OK\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  // The cut comes after Content-Length is written, so the client sees the connection close early.
  // With 1000 bytes, a start of 400 and a limit of 100, the header promises 600 and 100 are sent.
  if (resource.CutTimes != 0 && body.size() > resource.CutLimit) body.resize(resource.CutLimit);
  SendAll(connection, head + body);
}
