#include "backend/functions/GameFunctions.h"

namespace backend {

FunctionRegistry GameFunctions() {
  FunctionRegistry functions;
  return functions;
}

}  // namespace backend
