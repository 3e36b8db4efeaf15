#pragma once

#include "gui/kit/KitHost.h"

class Kovastrata2_freeAudioProcessor;

/** What the panels ask of the plug-in window beyond the kit's needs: the processor whose
    parameters, settings and recorder they reach. The window implements it; a panel finds it
    among its ancestors, so no panel depends on the window's class. [message thread] */
class PanelHost : public KitHost
{
public:
    /** The processor the window edits. */
    virtual Kovastrata2_freeAudioProcessor& getProcessor() const noexcept = 0;
};
