#pragma once

#include <span>
#include <string>
#include <string_view>

class TCustomModel;
class TModelMessages;

// The two bodies of the generated validators.

// Clears `messages` (when given) and answers true.
bool AcceptDomainValue(TModelMessages* messages);

// Clears `messages` (when given) and answers whether `value` equals one of
// `allowed` exactly (case and length count). A refused value adds the line
// "'<value>' is not in the list of allowed <caption> values." with `model`.
bool CheckAllowedValue(std::string_view value, std::span<const std::string_view> allowed, const std::string& caption,
                       TModelMessages* messages, const TCustomModel* model);
