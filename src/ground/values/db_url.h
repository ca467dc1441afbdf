#pragma once

#include <string>
#include <string_view>

// A database's connection string split into protocol, server and path and
// joined back:
//   TCP/IP      "tcp" (0)  server:path
//   SPX         "spx" (1)  server@path
//   named pipe  "net" (2)  \\server\path
//   local       "loc" (3)  path
inline constexpr int IbProtocolTcp = 0;
inline constexpr int IbProtocolSpx = 1;
inline constexpr int IbProtocolNamedPipe = 2;
inline constexpr int IbProtocolLocal = 3;

// The URL of a protocol code; any code other than 0 to 2 is local.
std::string JoinIbUrl(int protocol, std::string_view server, std::string_view path);
// The URL of a protocol name (lower-cased, its first three characters count);
// server and path are trimmed. An unknown name gives the empty text.
std::string JoinIbUrl(std::string_view protocol, std::string_view server, std::string_view path);

// Splits a trimmed URL. "\\" starts a named-pipe URL (server up to the next
// "\"); else a URL starting with "/" is a local path; else an "@" makes it
// SPX; else a URL whose first ":" is missing or at its first or second
// character (a drive letter) is local; else it is TCP/IP with the server
// before the first ":". The database layer splits database names with it.
void SplitIbUrl(std::string_view url, std::string& protocol, std::string& server, std::string& path);
void SplitIbUrl(std::string_view url, int& protocol, std::string& server, std::string& path);
