#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for tests, on a thread of its own: it
// serves files set by path, honours "Range: bytes=N-", answers an error
// status, and can cut transfers short. One connection at a time.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string Path;
    // The range's first byte; -1 without a Range header.
    long long RangeStart = -1;
    std::string Headers;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "http://127.0.0.1:<port>" followed by Path.
  std::string Address(const std::string& path) const;
  void Serve(const std::string& path, std::string body);
  void Fail(const std::string& path, int status, std::string reason);
  // The next Times responses for Path send at most Limit bytes of their body
  // after announcing it whole, then close (Times -1: every response).
  void CutShort(const std::string& path, std::size_t limit, int times);
  std::vector<Request> Requests() const;

 private:
  struct Resource {
    std::string Body;
    int Status = 200;
    std::string Reason = "OK";
    std::size_t CutLimit = 0;
    int CutTimes = 0;
  };
  void Run();
  void Answer(int connection);

  int FListener = -1;
  int FPort = 0;
  std::atomic<bool> FStopping{false};
  mutable std::mutex FMutex;
  std::map<std::string, Resource> FResources;
  std::vector<Request> FRequests;
  std::thread FThread;
};
