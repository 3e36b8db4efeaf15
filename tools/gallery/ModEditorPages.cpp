/*
 * Defines three pages that show the mod window with chosen parameter values, each handed to
 * makeModWindowPage. Two pass parameters and an empty function. The third also passes a function
 * that runs once the window is open: it loads an envelope into the first unit's point field and
 * then sends two of the points a hover.
 */
#include "GalleryPage.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"


namespace
{
    KovaMPE_EnvPointsControlField& envelopeField (KovaQuilt2_SeqModeMainPanel& seqMode)
    {
        return seqMode.getFloatingEditor().getUnitEditor (0).getMpePanel().getEnvPointsField();
    }

    /** Break and curve points, the second and third drawn as hovered. */
    void drawShapedEnvelope (KovaQuilt2_SeqModeMainPanel& seqMode)
    {
        juce::XmlElement xml ("mpe1");
        const struct
        {
            double x, y;
            int breakflag;
        } points[] = { { 0.0, 0.8, 1 }, { 0.2, 0.1, 1 }, { 0.45, 0.9, 0 }, { 0.6, 0.3, 1 }, { 0.8, 0.05, 0 }, { 0.95, 0.7, 1 } };

        // Names count from 1, so the six points become poinst1 to poinst6, while getPoint below
        // counts from 0.
        int k = 1;

        for (const auto& p : points)
        {
            auto* child = xml.createNewChildElement ("poinst" + juce::String (k++));
            child->setAttribute ("xfactor", p.x);
            child->setAttribute ("yfactor", p.y);
            child->setAttribute ("breakflag", p.breakflag);
        }

        auto& field = envelopeField (seqMode);
        // Loading comes before the hover loop, as the points it asks for are the ones made here.
        field.loadPointsFromXml (&xml);

        for (const auto index : { 1, 2 })
        {
            auto* point = field.getPoint (index);
            const auto now = juce::Time::getCurrentTime();
            // A made-up event at the centre of the point, with no buttons, no clicks and no drag.
            // Passing it straight to mouseEnter gives the hover without moving the real pointer.
            const juce::MouseEvent hover (juce::Desktop::getInstance().getMainMouseSource(), point->getLocalBounds().getCentre().toFloat(),
                                          {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, point, point, now, {}, now, 0, false);
            point->mouseEnter (hover);
        }
    }
}

GalleryPage makeModWindowProbLfoPage()
{
    // Values are in the parameters' own units; ModCutOut converts them to the 0 to 1 range on the
    // way in.
    return makeModWindowPage ("mod-window-plfo",
                              { { "mod_unit1_type", 1.0f }, { "mod1_plfo_wp2", 0.9f }, { "mod1_plfo_wp5", 0.15f },
                                { "mod1_plfo_raterngonoff", 1.0f }, { "mod1_plfo_raterngmin", 0.25f },
                                { "mod1_plfo_squ", 1.0f } },
                              {});
}

GalleryPage makeModWindowSahPage()
{
    return makeModWindowPage ("mod-window-sah", { { "mod_unit1_type", 4.0f }, { "mod1_sah_srcwave", 0.0f }, { "mod1_sah_dstsync", 1.0f } },
                              {});
}

GalleryPage makeModWindowMpeHoverPage()
{
    return makeModWindowPage ("mod-window-mpe-points", { { "mod_unit1_type", 3.0f }, { "mod1_mpenv_sync", 1.0f } }, drawShapedEnvelope);
}
