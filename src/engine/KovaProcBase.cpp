#include "engine/KovaProcBase.h"
