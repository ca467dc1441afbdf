#pragma once

#include <cstdint>
#include <initializer_list>

// The vocabulary of the message dialog. The ordinals are fixed: callers pass
// and compare them as numbers.

enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn : int {
  mbYes = 0,
  mbNo = 1,
  mbOK = 2,
  mbCancel = 3,
  mbAbort = 4,
  mbRetry = 5,
  mbIgnore = 6,
  mbAll = 7,
  mbNoToAll = 8,
  mbYesToAll = 9,
  mbHelp = 10,
};

constexpr int MsgDlgBtnCount = 11;

// A set of buttons, one bit per button.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn button : buttons) FBits |= Bit(button);
  }

  constexpr bool Contains(TMsgDlgBtn button) const { return (FBits & Bit(button)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint16_t Bits() const { return FBits; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  static constexpr uint16_t Bit(TMsgDlgBtn button) { return static_cast<uint16_t>(1u << button); }

  uint16_t FBits = 0;
};

// The result of a modal dialog: the button that closed it.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// The result a button closes its dialog with (mrNone for Help, which does not close it).
TModalResult ModalResultOfButton(TMsgDlgBtn button);

// The button pressed by Return in a message dialog: OK, else Yes, else Retry.
// False when the set holds none of them.
bool DefaultMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn& button);

// The button pressed by Escape in a message dialog: Cancel, else No, else OK.
bool EscapeMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn& button);
