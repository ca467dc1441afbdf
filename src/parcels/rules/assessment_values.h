#pragma once

#include <vector>

#include "parcels/rules/assessment_history.h"

class TQvBorparcelvalueForparcelnbrResultSet;

// The rows of the value procedure in its order.
std::vector<TAssessmentValue> AssessmentValues(TQvBorparcelvalueForparcelnbrResultSet& rows);
