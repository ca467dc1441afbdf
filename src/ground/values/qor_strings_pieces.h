#pragma once

#include <string>
#include <string_view>

// Cutting texts into pieces. Positions count from 1; 0 means "not found".

// The first count characters. A negative count first has the length added
// (all but the last -count); a count beyond the length gives the whole text.
std::string Left(std::string_view text, int count);
// The text before the first ch; the whole text when ch does not occur.
std::string Left(std::string_view text, char ch);
// The last count characters; a negative count gives all but the first -count.
std::string Right(std::string_view text, int count);
// The text after the last ch; the whole text when ch does not occur.
std::string Right(std::string_view text, char ch);

// Position of the last occurrence of sub in text; 0 when absent or text is empty.
int RPos(std::string_view sub, std::string_view text);
// The text up to and including the last ch; the empty text when ch does not occur.
std::string RPosLeft(std::string_view text, char ch);

// The text before the first separator; the whole text when it does not occur.
std::string LeftChunk(std::string_view text, std::string_view separator);
// The text after the first character of the first separator; the empty text
// when it does not occur. Meant for one-character separators.
std::string RightChunk(std::string_view text, std::string_view separator);

// Returns the text before the first ch and deletes it and that ch from text.
// Without ch it returns the whole text and empties text.
std::string ExtractLeft(std::string& text, char ch);
// The same where every character of separators is a separator and the earliest
// one counts.
std::string ExtractLeft(std::string& text, std::string_view separators);
// Removes every leading ch from text and returns it.
std::string DeleteLeft(std::string& text, char ch);
// Cuts text at its first character 0 (after a buffer was filled).
void SetPCharLength(std::string& text);

// Without its leading "0" characters ("000" gives the empty text).
std::string StripLeadingZeros(std::string_view text);
// Without one trailing backslash.
std::string RemoveTrailingSlashIfFound(std::string_view text);
// A control name as a property name: "edtOwnerName" gives "OwnerName". The
// name is kept when the lower-case prefix is all of it or is not followed by
// an upper-case letter ("cbo_Status", "name").
std::string StripHungarianPrefix(std::string_view name);
