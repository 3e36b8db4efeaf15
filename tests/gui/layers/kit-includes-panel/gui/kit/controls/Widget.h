#pragma once

#include "gui/midifx/KovaMidiFX_Velo.h"
