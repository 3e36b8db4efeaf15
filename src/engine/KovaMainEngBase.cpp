#include "engine/KovaMainEngBase.h"
