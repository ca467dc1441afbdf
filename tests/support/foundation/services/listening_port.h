// A TCP port of 127.0.0.1 held by the test: first bound only (nothing
// listens there), then, once Listen() ran, listened on, as a server's is.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TListeningPort {
 public:
  TListeningPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~TListeningPort() {
    if (fd_ >= 0) close(fd_);
  }
  TListeningPort(const TListeningPort&) = delete;
  TListeningPort& operator=(const TListeningPort&) = delete;

  int Number() const { return port_; }
  bool Listen() { return fd_ >= 0 && listen(fd_, 1) == 0; }

 private:
  int fd_ = -1;
  int port_ = 0;
};
