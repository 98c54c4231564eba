// Big-number parsing on any text: a value or nothing, and a value's decimal text reads back as the same value; the
// big number built from the text, its display form and its compressed code never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/numbers/BigInteger.h"
#include "core/numbers/BigNumber.h"
#include "engine/diagnostics/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::LogCapture logs(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto value = Corvane::Core::ParseBigInteger(text)) {
    const auto again = Corvane::Core::ParseBigInteger(Corvane::Core::ToDecimalString(*value));
    if (!again || *again != *value) std::abort();
  }
  const Corvane::Core::BigNumber number(text);
  (void)number.ToString();
  for (std::int32_t digits : {1, 3, 6}) {
    (void)Corvane::Core::BigNumber::FromCompressedInt(number.ConvertToCompressedInt(digits), digits);
  }
  logs.Clear();
  return 0;
}
