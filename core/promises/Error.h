#pragma once

#include <exception>
#include <string>

namespace Corvane::Core {
/// The error a promise is rejected with. It is handed to every callback unchanged: comparing two errors compares
/// the exception objects they carry.
using Error = std::exception_ptr;

/// An error carrying `message` (a std::runtime_error).
Error MakeError(std::string message);

/// The message of the carried exception: `what()` of a std::exception, "unknown error" for anything else,
/// the empty text for an empty error.
std::string ErrorMessage(const Error& error);
}  // namespace Corvane::Core
