#pragma once

#include <memory>
#include <string>
#include <vector>

// What the sink received of one message.
struct TSinkMail {
  std::string From;                     // MAIL FROM, without "<>"
  std::vector<std::string> Recipients;  // RCPT TO, without "<>"
  std::string Login;                    // the AUTH LOGIN user, empty without login
  std::string Password;                 // the AUTH LOGIN password
  std::string Data;                     // the message text as sent (headers, body, parts)
};

// How the sink answers a log-in.
enum class TSinkLogIn { Accept, Refuse };

// A small SMTP server on 127.0.0.1 that speaks TLS from the first byte
// (as SMTPS) with a certificate of tests/fixtures/mail/, offers AUTH LOGIN,
// accepts every message and keeps it. With TSinkLogIn::Refuse it answers
// every log-in "535" and keeps nothing. It runs in a thread of its own, so
// that a blocking sender can talk to it; it stops when destroyed.
class TSmtpTestSink {
 public:
  // "sink" (signed by the test authority) or "stranger" (self-signed).
  explicit TSmtpTestSink(const std::string& certificate = "sink", TSinkLogIn logIn = TSinkLogIn::Accept);
  ~TSmtpTestSink();

  int Port() const;
  std::vector<TSinkMail> Mails() const;
  // The test authority's file, to be trusted by the sender.
  static std::string AuthorityFile();

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
