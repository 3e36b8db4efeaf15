#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The snapshot page of the lower area; the snapshot buttons and the chainer come with the snapshot panel. For now an empty
    page that shows the lower area's background. [message thread] */
class KovaQuilt2_SnapMainPanel : public KovaStrata2_GuiBase
{
public:
    KovaQuilt2_SnapMainPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_SnapMainPanel)
};
