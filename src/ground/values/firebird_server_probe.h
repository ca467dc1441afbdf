#pragma once

#include <filesystem>
#include <string>

// Whether a Firebird (or InterBase) server runs or is installed on this
// machine. The folders and programs looked for are those of the Debian
// packages (/usr/sbin/firebird, /usr/sbin/fbguard) and of the upstream
// installers (/opt/firebird/bin/..., /opt/interbase/bin/...). Each function
// takes the file-system root to look under, "/" by default.

// True when a server or guardian process runs here (firebird, fbserver,
// fb_inet_server, fb_smp_server, fbguard, ibserver, ibguard) or something
// listens on the server port 3050.
bool InterbaseRunning(const std::filesystem::path& root = "/");

// Starting the guardian by hand was needed only on Windows 95, 98 and Me;
// here it does nothing.
void StartInterbase();

// The InterBase guardian program when InterBase is installed here, else "".
std::string GetInterbaseGuardianFile(const std::filesystem::path& root = "/");

// The guardian program of the installed Firebird server, else "".
std::string GetFirebird15GuardianFile(const std::filesystem::path& root = "/");
// True when that guardian program exists.
bool GetDoesFirebird15GuardianFileExists(const std::filesystem::path& root = "/");

// The folder of a Firebird server instance, ending in "/"; "" when no server
// is installed. This platform has one instance, "DefaultInstance".
std::string FirebirdServerFolder(const std::string& instance, const std::filesystem::path& root = "/");

// True when the instance's folder is known and its server program exists.
bool FirebirdServerInstalled(const std::string& instance, const std::filesystem::path& root = "/");
