#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
