#include "gui/editor/KovaStrata2_MainPanel.h"

void KovaStrata2_MainPanel::setDisplayScale (bool shift, int root, const std::array<int, 12>& map)
{
    displayScale.shift = shift;
    displayScale.root = juce::jlimit (0, 11, root);
    displayScale.map = map;
}
