/*
 * Builds the game's function registry by letting each feature add its own functions, handing on
 * just the part of the settings that the feature uses, and returns it by value.
 */
#include "backend/functions/GameFunctions.h"

#include "backend/functions/OfferFunctions.h"
#include "backend/functions/ReportFunctions.h"
#include "backend/functions/WalletFunctions.h"

namespace backend {

FunctionRegistry GameFunctions(const GameFunctionSettings& settings) {
  FunctionRegistry functions;
  AddWalletFunctions(functions, settings.maxSpendQuibs);
  AddReportFunctions(functions, settings.maxReferrerBytes);
  AddProgressFunctions(functions, settings.progress);
  AddLotteryFunctions(functions, settings.lotteries);
  AddOfferFunctions(functions);
  return functions;
}

}  // namespace backend
