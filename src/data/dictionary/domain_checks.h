#pragma once

#include <span>
#include <string>
#include <string_view>

class TCustomModel;
class TStringList;

// The two bodies of the generated validators.

// Clears `messages` (when given) and answers true.
bool AcceptDomainValue(TStringList* messages);

// Clears `messages` (when given) and answers whether `value` equals one of
// `allowed` exactly (case and length count). A refused value adds the line
// "'<value>' is not in the list of allowed <caption> values." with `model`
// (a const TCustomModel*) as the line's object.
bool CheckAllowedValue(std::string_view value, std::span<const std::string_view> allowed, const std::string& caption,
                       TStringList* messages, const TCustomModel* model);
