#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TStringList;

// The bill messages of one tax unit control row, by the row's key.

// MessageType=Text per message; the caller owns the list.
std::unique_ptr<TStringList> ControlRowMessages(int32_t controlRecordID);
// The message id and unit-message key of the row's first message of the
// type (compared exactly); -1 and -1 when there is none.
void ControlRowMessageIDs(int32_t controlRecordID, const std::string& messageType, int32_t& messageID,
                          int32_t& unitMessageRecordID);
