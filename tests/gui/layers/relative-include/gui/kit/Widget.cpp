#include "../editor/KovaStrata2_MainPanel.h"
