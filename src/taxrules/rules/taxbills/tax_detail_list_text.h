#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ground/values/currency.h"

class TVNSTaxBillDetail;
class TVNSTaxBillDetails;

// The values one line contributes to a list text; none leaves the line out.
using TDetailListValues = std::function<std::optional<std::vector<Currency>>(const TVNSTaxBillDetail& line)>;

// The levy lines as the procedures read them: "/", then for each line its tax
// id, each value after "=", and a closing "/". Money is written in its
// shortest form with "." for decimals whatever the locale (12.5, -3).
std::string BuildDetailListText(const TVNSTaxBillDetails& details, const TDetailListValues& values);
