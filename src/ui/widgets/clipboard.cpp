/*
 * Gives guarded reading of the Qt clipboard and a retry loop for opening it. Opening takes no lock
 * on the system: it checks that a clipboard exists and raises a count that Close lowers, kept in
 * the one object Clipboard() hands out.
 */
#include "ui/widgets/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const CannotOpenClipboard = "Cannot open clipboard";

bool IsBusyClipboard(const std::exception& error) {
  return SameText(error.what(), CannotOpenClipboard);
}

QClipboard* SystemClipboard() {
  // Qt's clipboard needs a GUI application, so without one, or with a console one, the answer is
  // null.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return QGuiApplication::clipboard();
}

}  // namespace

void TQorClipboard::Open() {
  if (SystemClipboard() == nullptr) throw EClipboardError(CannotOpenClipboard);
  ++FOpenCount;
}

void TQorClipboard::Close() {
  // A Close without an Open leaves the count at 0 rather than below it.
  if (FOpenCount > 0) --FOpenCount;
}

std::string TQorClipboard::AsText() const {
  QClipboard* clipboard = SystemClipboard();
  return clipboard != nullptr ? ToLatin1(clipboard->text()) : std::string();
}

TQorClipboard& Clipboard() {
  static TQorClipboard clipboard;
  return clipboard;
}

bool TryOpenClipboard(int Retries, const std::function<void()>& Open) {
  // Retries of 2 gives three tries with no pause between them; a negative number gives none and
  // answers false.
  for (int attempt = 0; attempt <= Retries; ++attempt) {
    try {
      Open();
      return true;
    } catch (const std::exception& error) {
      if (!IsBusyClipboard(error)) throw;
    }
  }
  return false;
}

bool TryOpenClipboard(int Retries) {
  return TryOpenClipboard(Retries, [] { Clipboard().Open(); });
}
