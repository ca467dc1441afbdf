#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/report/expr_ast.h"

namespace report {

// Parses an expression ("Parcels.Amount <> 0"); raises CodeError.
std::shared_ptr<CodeUnit> ParseExpression(const std::string& text);
// Parses event code: statements separated by ";"; raises CodeError.
std::shared_ptr<CodeUnit> ParseStatements(const std::string& text);

// Calls f on every expression node of the unit, depth first.
void VisitExpressions(const CodeUnit& unit, const std::function<void(const Expr&)>& f);

}  // namespace report
