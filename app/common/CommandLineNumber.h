#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace leaprun_app {

/// Strict readers of the numbers given on a command line: the whole text is one decimal number, finite and inside
/// the option's range, or it is refused. On refusal `error` says which option, what was given and what is accepted;
/// the value is left as it was.
///
/// A whole number from `min` to `max`, optionally signed; no spaces, no fraction, no exponent.
bool ParseWholeNumber(std::string_view option, std::string_view text, std::int64_t min, std::int64_t max,
                      std::int64_t& value, std::string& error);
/// An unsigned whole number (a seed): digits only, up to 2^64 − 1.
bool ParseUnsignedNumber(std::string_view option, std::string_view text, std::uint64_t& value, std::string& error);
/// A finite decimal number from `min` to `max` (both included); "nan", "inf" and numbers beyond float's range are
/// refused.
bool ParseDecimalNumber(std::string_view option, std::string_view text, double min, double max, float& value,
                        std::string& error);

}  // namespace leaprun_app
