// Raising the 3D layer's failures: every failing method of every device
// goes through raise(), so the error carries the result code the original
// API would have answered and a text saying which call failed and why.
#pragma once

#include <string>

#include "d3d/d3d8.hpp"
#include "support/error.hpp"

namespace d3d {

// The published name of a result code ("D3DERR_INVALIDCALL"), or its
// hexadecimal form for a code without one.
std::string result_name(HRESULT code);

// Raises support::error(code, "<text> (<result name>)"), of the kind of
// failure given (a device that cannot be made at all is no_device; a
// picture file that is missing or damaged says so and names the file).
[[noreturn]] void raise(HRESULT code, const std::string& text, support::failure what_failed = {});

}  // namespace d3d
