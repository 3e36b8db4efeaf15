#include "gui/midifx/MidiFxColours.h"
