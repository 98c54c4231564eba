/*
 * Loads the lottery settings from the store's title data and registers the three groups of lottery
 * functions, each with the same settings object.
 */
#include "backend/functions/LotteryFunctions.h"

#include <map>
#include <stdexcept>
#include <string>

#include "backend/store/Store.h"

namespace backend {

LotteryRules ReadLotteryRules(Store& store) {
  constexpr const char* kConfigKey = "LotteryConfig";
  const std::map<std::string, std::string> data = store.GetTitleData({kConfigKey});
  const auto found = data.find(kConfigKey);
  if (found == data.end()) return {};
  try {
    // A bad value surfaces as std::invalid_argument and is rethrown as FunctionError, keeping the
    // text that names the field.
    return LotteryRules::FromTitleData(found->second);
  } catch (const std::invalid_argument& error) {
    throw FunctionError(error.what());
  }
}

void AddLotteryFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings) {
  AddInstantLotteryFunctions(functions, settings);
  AddDailyRaffleFunctions(functions, settings);
  AddSlotMachineFunctions(functions, settings);
}

}  // namespace backend
