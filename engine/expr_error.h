#pragma once
// Raising the engine error of a malformed or mistyped expression.

namespace gwdb::detail {

// Throws EngineError with the message "Invalid Query Expression".
[[noreturn]] void throwInvalidExpression();

} // namespace gwdb::detail
