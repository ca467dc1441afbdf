/*
 * Runs a TLS mail server on a thread of its own and keeps the messages sent to it, so a test can
 * read back what a sender transmitted. The constructor loads the certificate, starts the thread
 * and waits for its port; each connection then gets a TSinkSession that steps through the SMTP
 * dialogue. Finished messages pass through a callback into TState, where a mutex guards them
 * between the server thread and the test. The destructor stops the event loop and joins the thread
 * before the state goes away.
 */
#include "smtp_test_sink.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <future>
#include <mutex>
#include <stdexcept>

namespace {

std::string FixtureFile(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/mail/" + name;
}

QByteArray ReadFixture(const std::string& name) {
  QFile file(QString::fromStdString(FixtureFile(name)));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing test fixture " + name);
  return file.readAll();
}

// Strips one bracket at each end if present, so an address sent without brackets comes through
// unchanged.
std::string Unbracketed(const QByteArray& argument) {
  QByteArray address = argument.trimmed();
  if (address.startsWith('<')) address = address.mid(1);
  if (address.endsWith('>')) address.chop(1);
  return address.toStdString();
}

std::string Base64Text(const QByteArray& line) {
  return QByteArray::fromBase64(line.trimmed()).toStdString();
}

}  // namespace

// State shared by the server thread and the owner. Lock guards Mails; Port is set once, before the
// constructor returns, and is read without it.
struct TSmtpTestSink::TState {
  QThread* Thread = nullptr;
  int Port = 0;
  mutable std::mutex Lock;
  std::vector<TSinkMail> Mails;
};

namespace {

// One client's conversation, line by line.
class TSinkSession {
 public:
  // The greeting goes out on construction, since in SMTP the server speaks first.
  TSinkSession(QSslSocket* socket, TSinkLogIn logIn, std::function<void(TSinkMail)> keep)
      : FSocket(socket), FLogIn(logIn), FKeep(std::move(keep)) {
    Reply("220 sink ESMTP");
  }

  // Takes whole lines only; a partial line stays in the socket's buffer until more data arrives.
  void Read() {
    while (FSocket->canReadLine()) Line(FSocket->readLine());
  }

 private:
  // What the next line means: a command, one of the two log-in answers, or message text.
  enum class TStep { Command, LoginUser, LoginPassword, Data };

  void Reply(const char* text) {
    FSocket->write(text);
    FSocket->write("\r\n");
  }

  void Line(QByteArray line) {
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    switch (FStep) {
      case TStep::LoginUser:
        FMail.Login = Base64Text(line);
        FStep = TStep::LoginPassword;
        return Reply("334 UGFzc3dvcmQ6");
      case TStep::LoginPassword:
        FMail.Password = Base64Text(line);
        FStep = TStep::Command;
        if (FLogIn == TSinkLogIn::Refuse) {
          // Stays set for the rest of the connection, so a later MAIL is answered 530.
          FRefused = true;
          return Reply("535 5.7.8 Authentication credentials invalid");
        }
        return Reply("235 Authenticated");
      case TStep::Data:
        if (line == ".") {
          FStep = TStep::Command;
          // The mail is stored before the reply goes out, so a sender that has seen "250 Kept" can
          // count on finding it in Mails().
          FKeep(FMail);
          // Only the recipients and text are reset. The log-in holds for the whole connection, so
          // a second message on it carries the same Login and Password.
          FMail.Recipients.clear();
          FMail.Data.clear();
          return Reply("250 Kept");
        }
        // Undoes SMTP dot-stuffing: a line sent as "..x" is kept as ".x", while a lone "." has
        // already ended the message above. Lines are kept with "\n" in place of "\r\n".
        FMail.Data += (line.startsWith("..") ? line.mid(1) : line).toStdString() + "\n";
        return;
      case TStep::Command:
        break;
    }
    // The verb runs to the first space, or is the whole line if there is none, and is matched in
    // upper case. "mail FROM:<a>" gives MAIL and "FROM:<a>", from which the sender "a" is taken
    // after the colon.
    const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
    const QByteArray argument = line.mid(verb.size()).trimmed();
    if (verb == "EHLO") {
      Reply("250-sink");
      Reply("250 AUTH LOGIN");
    } else if (verb == "HELO") {
      Reply("250 sink");
    } else if (verb == "AUTH") {
      FStep = TStep::LoginUser;
      Reply("334 VXNlcm5hbWU6");
    } else if (verb == "MAIL" && FRefused) {
      Reply("530 5.7.0 Authentication required");
    } else if (verb == "MAIL") {
      FMail.From = Unbracketed(argument.mid(argument.indexOf(':') + 1));
      Reply("250 OK");
    } else if (verb == "RCPT") {
      FMail.Recipients.push_back(Unbracketed(argument.mid(argument.indexOf(':') + 1)));
      Reply("250 OK");
    } else if (verb == "DATA") {
      FStep = TStep::Data;
      Reply("354 Go ahead");
    } else if (verb == "QUIT") {
      Reply("221 Bye");
      FSocket->disconnectFromHost();
    } else {
      Reply("250 OK");
    }
  }

  QSslSocket* FSocket;
  TSinkLogIn FLogIn;
  bool FRefused = false;
  std::function<void(TSinkMail)> FKeep;
  TStep FStep = TStep::Command;
  TSinkMail FMail;
};

}  // namespace

TSmtpTestSink::TSmtpTestSink(const std::string& certificate, TSinkLogIn logIn) : FState(std::make_unique<TState>()) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(QSslCertificate(ReadFixture(certificate + ".pem")));
  // The key file must hold an elliptic-curve key, as QSslKey is told the algorithm and does not
  // detect it.
  configuration.setPrivateKey(QSslKey(ReadFixture(certificate + ".key"), QSsl::Ec));
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  std::promise<int> listening;
  std::future<int> port = listening.get_future();
  TState* state = FState.get();
  FState->Thread = QThread::create([configuration, state, logIn, &listening] {
    // The server is created inside the thread so that its signals, and the sessions they drive,
    // run there.
    QSslServer server;
    server.setSslConfiguration(configuration);
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&server, state, logIn] {
      while (auto* socket = static_cast<QSslSocket*>(server.nextPendingConnection())) {
        auto session = std::make_shared<TSinkSession>(socket, logIn, [state](TSinkMail mail) {
          const std::lock_guard<std::mutex> hold(state->Lock);
          state->Mails.push_back(std::move(mail));
        });
        // This connection holds the session's shared pointer, so the session lives until the
        // socket is deleted after disconnecting.
        QObject::connect(socket, &QIODevice::readyRead, socket, [session] { session->Read(); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Lines that arrived before readyRead was connected would raise no new signal, so they are
        // read here.
        session->Read();
      }
    });
    if (!server.listen(QHostAddress::LocalHost)) {
      // Port 0 tells the waiting constructor that listening failed.
      listening.set_value(0);
      return;
    }
    listening.set_value(server.serverPort());
    QEventLoop loop;
    loop.exec();
  });
  FState->Thread->start();
  // Blocks until the thread reports its port, so a sender can connect as soon as the constructor
  // returns.
  FState->Port = port.get();
  if (FState->Port == 0) throw std::runtime_error("the SMTP test sink could not listen");
}

TSmtpTestSink::~TSmtpTestSink() {
  // Ends the event loop, then waits: a QThread must not be deleted while it is still running.
  FState->Thread->quit();
  FState->Thread->wait();
  delete FState->Thread;
}

int TSmtpTestSink::Port() const {
  return FState->Port;
}

std::vector<TSinkMail> TSmtpTestSink::Mails() const {
  const std::lock_guard<std::mutex> hold(FState->Lock);
  return FState->Mails;
}

std::string TSmtpTestSink::AuthorityFile() {
  return FixtureFile("authority.pem");
}
