#include "gui/editor/KovaStrata2_MainPanel.h"
