#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

// Words for what a box refused as it came (a key, a paste, a drop): the box
// shows them at once in a tip under itself, and the listener, when one is
// set, hears them. Nothing a clerk types is dropped with only a beep.
void ShowEntryRefusal(QWidget* box, const std::string& words);

using TEntryRefusalListener = std::function<void(QWidget* box, const std::string& words)>;
// Sets the listener of ShowEntryRefusal; answers the one it replaces.
TEntryRefusalListener SetEntryRefusalListener(TEntryRefusalListener listener);

// A refusal of what a box holds, in a message box once the current event is
// done: the focus goes back to the box, the message shows and the box takes
// the focus again. The message shows even when the box is gone by then, and
// a box that goes while it shows (a grid closes its cell editor when the
// message takes the focus) is never touched again.
//
// Answers the refusal's state, so that the box can say the refusal is
// still to be answered to a reader of its value: a reader that raises the
// words meanwhile sets Told, and the message box then does not show them
// twice (the focus still goes back to the box).
struct TRefusalInWords {
  std::string Message;
  bool Told = false;
  bool Answered = false;
};
std::shared_ptr<TRefusalInWords> RefuseInWords(QWidget* box, const std::string& message);
