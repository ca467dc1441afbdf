#pragma once

#include <string>

// The [Internet] settings of the option files for the update finder.

// The maker's updates base address and bare home page: reserved names that
// never resolve, so an installation that names no server contacts nobody.
inline constexpr const char* MakerUpdatesBaseAddress = "https://updates.mavrel.invalid/";
inline constexpr const char* MakerHomePageAddress = "https://mavrel.invalid/";

// Text with "/" appended unless it already ends in one ("" gives "/").
std::string EnsureEndingSlash(const std::string& text);

// App [Internet] DefaultUpdatesServerURL, by default the maker's base address
// with the program's name and revision; blanks become "_".
std::string DefaultUpdatesServer();
// User [Internet] UpdatesServerAddress with its ending "/"; the default
// address when it is unset or the maker's bare home page.
std::string GetUpdatesServerAddress();
// App [Internet] UpdateLocation ending in one separator.
std::string AutoUpdateLocation();

bool IsUsingProxyServer();
std::string GetProxyServerAddress();
std::string GetProxyServerPort();
// App [Internet] DownloadComponent ("INDY" by default) and UserAgent.
std::string DownloadComponent();
std::string DownloadUserAgent();
