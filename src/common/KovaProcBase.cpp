#include "common/KovaProcBase.h"
