/*
 * Shows two curve fields side by side, one built from an empty point list and one from five
 * points. Each holder fills its own value tree from the list and then builds a field on that tree,
 * while the stage owns the holders.
 */
#include "GalleryPage.h"

#include "gui/kit/controls/KovaEnvPointsControlField.h"

namespace
{
    /** A curve field with its own tree and undo manager, on a dark panel. */
    class CurveHolder : public juce::Component
    {
    public:
        explicit CurveHolder (std::initializer_list<std::tuple<double, double, bool>> points)
        {
            for (const auto& [x, y, isBreak] : points)
            {
                // Each tuple becomes one child, in list order; with no undo manager passed, these
                // first points are not undoable steps.
                juce::ValueTree child ("point1");
                child.setProperty ("xfactor", x, nullptr);
                child.setProperty ("yfactor", y, nullptr);
                child.setProperty ("breakflag", isBreak, nullptr);
                tree.appendChild (child, nullptr);
            }

            // Made once the tree is filled. The field is given the address of undo, so it is
            // declared after it and destroyed before it.
            field = std::make_unique<KovaEnvPointsControlField> (tree, &undo);
            field->setBaseColour (juce::Colour (0xff3a93bc));
            addAndMakeVisible (*field);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff151515)); }
        // The field exists by the time this runs: the constructor sets no size, and place() sets
        // the bounds afterwards.
        void resized() override { field->setBounds (getLocalBounds()); }

        KovaEnvPointsControlField& getField() { return *field; }

    private:
        juce::ValueTree tree { "velocurve" };
        juce::UndoManager undo;
        std::unique_ptr<KovaEnvPointsControlField> field;
    };
}

GalleryPage makeCurveEditorPage()
{
    return { "curve-editor", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (700, 200);
        stage->place (std::make_unique<CurveHolder> (std::initializer_list<std::tuple<double, double, bool>> {}),
                      { 20, 20, 300, 150 }, "default curve");

        auto& bent = stage->place (std::make_unique<CurveHolder> (std::initializer_list<std::tuple<double, double, bool>> {
                                       { 0.0, 1.0, true }, { 0.3, 0.9, false }, { 0.5, 0.5, true }, { 0.8, 0.05, false }, { 1.0, 0.0, true } }),
                                   { 360, 20, 300, 150 }, "break and curve points (hovered)");
        bent.getField().getPoint (2)->getProperties().set ("kit_hover", true);
        bent.getField().getPoint (3)->getProperties().set ("kit_hover", true);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
