// The one error type of the data tool: a message that names the file, and the offset or line
// where that is known, and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
