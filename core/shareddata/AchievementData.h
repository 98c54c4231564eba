#pragma once

// The player's records are judged by the backend, so they are declared once, with the backend client package's
// records, for the game and the server alike.
#include "packages/backend_client/ProgressRecords.h"
