#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>

namespace Corvane::Utils {

/// A decimal number with 28 significant digits: the common ground on which `Expose` compares and adds numbers of
/// different types (0.1 + 0.2 is exactly 0.3).
using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>, boost::multiprecision::et_off>;

}  // namespace Corvane::Utils
