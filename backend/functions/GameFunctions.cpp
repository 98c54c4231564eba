#include "backend/functions/GameFunctions.h"

#include "backend/functions/WalletFunctions.h"

namespace backend {

FunctionRegistry GameFunctions(const GameFunctionSettings& settings) {
  FunctionRegistry functions;
  AddWalletFunctions(functions, settings.maxSpendQuibs);
  return functions;
}

}  // namespace backend
