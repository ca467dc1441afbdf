#pragma once

#include <string>
#include <vector>

// Mail sent by the program itself through an SMTP server, with libcurl: the
// connection is encrypted from the moment it opens (SMTPS), with TLS 1.2 or
// later, and the server's certificate and host name are verified against
// the system's certificate authorities.

struct TSmtpServer {
  std::string Host;
  int Port = 0;
  std::string UserName;
  std::string Password;
  bool Login = false;  // authenticate with LOGIN; otherwise no authentication
};

// Texts are the program's ISO-8859-1. Blind copies go to the server as
// recipients and appear in no header.
struct TSmtpMessage {
  std::string From;
  std::vector<std::string> To;
  std::vector<std::string> CC;
  std::vector<std::string> BCC;
  std::string ReplyTo;
  std::string Subject;
  std::string Body;
  std::vector<std::string> Attachments;  // file names, sent with their own names
};

// Sends the message; raises EQorFileError naming the server when it cannot
// (a refused certificate or a refused log-in says so). An address holding a line break, "<" or
// ">" is refused before anything is sent. The password is never part of a
// message.
void SendSmtpMail(const TSmtpServer& server, const TSmtpMessage& message);

// Tests only: the certificate authority file that replaces the system's
// (empty restores the system's). Answers the previous one.
std::string SetSmtpAuthorityFileForTests(std::string fileName);
