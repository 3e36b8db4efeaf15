/*
 * Maps a step-count choice to cells and caption, wires up the controls that hold a step's state,
 * and renders that state as an image. A selected id becomes an index through countIndexOf, and
 * cellsFor turns the index into the number of cells the caller lays out and passes to render. The
 * functions keep no state of their own beyond the constant item list; controls, attachments and
 * cells belong to the caller.
 */
#include "gui/sequencers/m5816/SubStepPicture.h"

namespace substeps
{
    const juce::StringArray& countItems()
    {
        static const juce::StringArray items { "/4", "/3", "/2", "x1", "x2", "x3", "x4" };
        return items;
    }

    int cellsFor (int countIndex) noexcept
    {
        // The clamp keeps any index inside the table: -1 reads as 0 and gives 4 cells, 9 reads as
        // 6 and also gives 4.
        static constexpr int table[] = { 4, 3, 2, 1, 2, 3, 4 };
        return table[juce::jlimit (0, 6, countIndex)];
    }

    int countIndexOf (int selectedId) noexcept
    {
        return juce::jlimit (0, 6, selectedId - 1);
    }

    juce::String captionFor (int countIndex)
    {
        const auto index = juce::jlimit (0, 6, countIndex);
        // Indices 0 to 2 are the divided counts: 1 gives "Count /3", while 5 gives "Count x3".
        return juce::String ("Count ") + (index < 3 ? "/" : "x") + juce::String (cellsFor (index));
    }

    void fillCountBox (juce::ComboBox& box)
    {
        box.setEditableText (false);
        // Ids start at 1 because a ComboBox reserves 0 for no selection; countIndexOf takes the
        // same 1 off again, so the two must change together.
        box.addItemList (countItems(), 1);
    }

    void setupToggle (juce::TextButton& button, bool isJoin)
    {
        button.setButtonText (isJoin ? "connect" : "onoff");
        button.setTooltip (isJoin ? "connects this step to the next" : "sets the sub step state");
        button.setClickingTogglesState (true);
    }

    States statesOf (const std::array<juce::TextButton, maxSubSteps>& on, const std::array<juce::TextButton, maxJoins>& joined)
    {
        States states;

        for (size_t k = 0; k < on.size(); ++k)
            states.on[k] = on[k].getToggleState();

        for (size_t k = 0; k < joined.size(); ++k)
            states.joined[k] = joined[k].getToggleState();

        return states;
    }

    void attachStep (juce::AudioProcessorValueTreeState& state, int index, juce::ComboBox& box,
                     std::array<juce::TextButton, maxSubSteps>& on, std::array<juce::TextButton, maxJoins>& joined,
                     BoxAttachments& boxAttachments, ButtonAttachments& buttonAttachments)
    {
        // Parameter ids count from 1 and indices from 0: index 0 with k = 0 binds
        // "m5816_step1_subonoff1".
        const auto n = juce::String (index + 1);
        using BoxAttachment = KovaComboBoxAttachment;

        if (auto a = makeAttachmentIfPresent<BoxAttachment> (state, "m5816_scount" + n, box))
            boxAttachments.push_back (std::move (a));

        const auto bind = [&] (juce::TextButton& button, const juce::String& id)
        {
            if (auto a = makeAttachmentIfPresent<KovaButtonAttachment> (state, id, button))
                buttonAttachments.push_back (std::move (a));
        };

        for (size_t k = 0; k < on.size(); ++k)
            bind (on[k], "m5816_step" + n + "_subonoff" + juce::String (k + 1));

        for (size_t k = 0; k < joined.size(); ++k)
            bind (joined[k], "m5816_step" + n + "_subconnect" + juce::String (k + 1));
    }

    juce::Image render (int width, int height, juce::Colour background,
                        const juce::Array<juce::Rectangle<float>>& cells, const States& states)
    {
        // An image needs at least one pixel each way, so a component without a size yet still gets
        // a valid one.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (image);
        g.fillAll (background);
        const auto drawing = background.brighter (1.1f);
        g.setColour (drawing);

        const auto n = cells.size();

        if (n == 1)
        {
            g.fillRect (cells.getReference (0));
            return image;
        }

        // Without joins every block is one cell, so one walk draws both pictures.
        juce::Path onPath, offPath;

        // Each pass draws one joined run. With 4 cells and joins on, off, on, the first pass
        // merges cells 0 and 1 under the state of sub-step 0, the second merges 2 and 3 under that
        // of sub-step 2.
        for (int j = 0; j < n;)
        {
            auto k = j;

            // The first test ignores joins beyond the visible cells, which may still be on from a
            // larger count; the second keeps the index inside the joins array.
            while (k < n - 1 && k < maxJoins && states.joined[(size_t) k])
                ++k;

            const auto& first = cells.getReference (j);
            // Reaches from the left edge of the first cell to the right edge of the last, so the
            // gaps inside a run are covered too.
            const juce::Rectangle<float> block (first.getX(), first.getY(), cells.getReference (k).getRight() - first.getX(), first.getHeight());
            const auto on = j < maxSubSteps && states.on[(size_t) j];
            (on ? onPath : offPath).addRectangle (block);
            j = k + 1;
        }

        if (! offPath.isEmpty())
            g.strokePath (offPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        if (! onPath.isEmpty())
            g.fillPath (onPath);

        return image;
    }
}
