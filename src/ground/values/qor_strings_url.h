#pragma once

#include <string>
#include <string_view>

// Form-style URL encoding of parameter texts.

// Keeps ! $ ' ( ) * - . 0-9 @ A-Z _ a-z, writes a space as "+" and every
// other character as "%" and two upper-case hexadecimal digits.
std::string URLEncode(std::string_view text);
// "+" becomes a space, "%%" a "%", "%" and two hexadecimal digits the
// character of that code. A "%" followed by two characters that are not
// hexadecimal digits raises EConvertError; a "%" with fewer than two
// characters after it is copied as it is.
std::string URLDecode(std::string_view text);

// A web or proxy address without the user and password it may carry:
// everything between the scheme ("http://") and the address's last "@" is
// shown as "***", whatever the password holds ("@" and "/" included).
std::string AddressWithoutCredentials(std::string_view address);
