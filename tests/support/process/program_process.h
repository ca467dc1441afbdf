#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A program a test starts in a process of its own, its standard input and
// output piped to the test; none of the test's other files stay open in it.
class TProgramProcess {
 public:
  using TVariables = std::vector<std::pair<std::string, std::string>>;

  // Starts `program` with `arguments`, `variables` set in its environment
  // over the test's own; with `ownGroup` in a process group of its own,
  // which Pid then names too.
  TProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const TVariables& variables = {}, bool ownGroup = false);
  // Ends its input and output and waits for it.
  ~TProgramProcess();
  TProgramProcess(const TProgramProcess&) = delete;
  TProgramProcess& operator=(const TProgramProcess&) = delete;

  // Writes `text` to its standard input; false when that fails (input
  // ended, the program gone).
  bool Write(const std::string& text);
  // Ends its standard input.
  void EndInput();
  // The next character it writes; none once its output has ended.
  std::optional<char> Char();
  // The next line it writes, without its end: at the end of its output
  // what it wrote of the last, empty when `limit`, when given, passed first.
  std::string Line(std::optional<std::chrono::milliseconds> limit = std::nullopt);
  // Ends its input; everything it writes from here until its output ends.
  std::string Rest();
  // Ends its input and waits for it to end; its status as waitpid gives it.
  int Wait();
  // Kills it at once (kill -9), as a machine switched off, and collects it.
  void Kill();
  // True once it has ended (collected then, without waiting).
  bool Ended();
  pid_t Pid() const { return FPid; }

 private:
  bool OutputEnded() const;
  // Reads what came into FSaid, waiting `timeoutMs` at most (-1: for ever);
  // false when nothing came.
  bool ReadMore(int timeoutMs);

  pid_t FPid = 0;
  int FIn = -1;
  int FOut = -1;
  int FStatus = 0;
  bool FCollected = false;
  bool FOutEnded = false;
  std::string FSaid;
};
