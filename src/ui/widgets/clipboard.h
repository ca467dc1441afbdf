#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// Raised when the clipboard cannot be used at all.
class EClipboardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system clipboard, opened around a read so that a paste sees one state.
class TQorClipboard {
 public:
  // Raises EClipboardError "Cannot open clipboard" when there is none.
  void Open();
  void Close();
  bool IsOpen() const { return FOpenCount > 0; }
  // The clipboard's text, "" when it holds none.
  std::string AsText() const;

 private:
  int FOpenCount = 0;
};

TQorClipboard& Clipboard();

// Tries Open up to Retries + 1 times in a row. Only "Cannot open clipboard"
// (in any case) is tried again; other errors pass to the caller. Gives up
// quietly, answering false, when every try fails.
bool TryOpenClipboard(int Retries, const std::function<void()>& Open);

// The same for the program's clipboard.
bool TryOpenClipboard(int Retries);
