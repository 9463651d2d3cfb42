#pragma once
// Which periods a run may cover: one calendar month, or part of one, among the months the
// layout versions cover (from January 2011 up to the current month).
#include <optional>
#include <string>

#include "DateTime.h"

// The refusal naming the period, or nothing when it can be generated.
std::optional<std::string> RecusaPeriodo(TDateTime de, TDateTime ate, TDateTime hoje);
