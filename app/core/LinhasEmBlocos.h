#pragma once
// The lines of a stream read in large blocks, each handed over as a view without its line break
// ("\n" or "\r\n"); a last line without a break counts, as with getline. A month's file has more
// than a million lines: a getline and a string for each cost more than reading the file.
#include <functional>
#include <istream>
#include <string_view>

// The view is valid only during the call.
void ParaCadaLinha(std::istream& in, const std::function<void(std::string_view)>& linha);
