#include "GalleryPage.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"


namespace
{
    KovaMod2_MpePanel& presetPageMpePanel (KovaQuilt2_SeqModeMainPanel& seqMode)
    {
        return seqMode.getFloatingEditor().getUnitEditor (0).getMpePanel();
    }

    /** An envelope as a loaded preset leaves it: its points and its name on the bar. */
    void loadNamedEnvelope (KovaQuilt2_SeqModeMainPanel& seqMode)
    {
        auto& mpe = presetPageMpePanel (seqMode);
        juce::XmlElement xml ("mpe1");
        const std::pair<double, double> points[] = { { 0.0, 0.9 }, { 0.3, 0.2 }, { 0.55, 0.6 }, { 1.0, 0.1 } };
        int k = 1;

        for (const auto& [x, y] : points)
        {
            auto* child = xml.createNewChildElement ("poinst" + juce::String (k++));
            child->setAttribute ("xfactor", x);
            child->setAttribute ("yfactor", y);
            child->setAttribute ("breakflag", 1);
        }

        mpe.getEnvPointsField().loadPointsFromXml (&xml);
        mpe.presetName = "Slow Swell";
    }

    /** The preset menu over a small preset folder: a sub-folder, then two files at the top. */
    void openPresetMenu (KovaQuilt2_SeqModeMainPanel& seqMode)
    {
        auto& mpe = presetPageMpePanel (seqMode);
        auto* editor = mpe.findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>();

        if (editor == nullptr)
            return;

        const juce::TemporaryFile folderName;
        const auto folder = folderName.getFile();
        const auto write = [&folder] (const juce::String& path)
        {
            const auto f = folder.getChildFile (path);
            f.getParentDirectory().createDirectory();
            f.replaceWithText ("<mpe1/>");
        };

        for (const auto* path : { "Pads/Long Fade.kovampe", "Pads/Pulse.kovampe", "Slow Swell.kovampe", "Stabs.kovampe" })
            write (path);

        // The menu lists the folder when it opens; the folder and the setting go right after.
        auto& processor = editor->getProcessor();
        const auto previous = processor.mpeEnvPresetFolder;
        processor.mpeEnvPresetFolder = folder.getFullPathName();
        mpe.showPresetMenu (mpe.getPresetBar().getButton (KovaMPE_PresetPanel::preset));
        processor.mpeEnvPresetFolder = previous;
        folder.deleteRecursively();
    }
}

GalleryPage makeModWindowMpePresetPage()
{
    return makeModWindowPage ("mod-window-mpe-preset", { { "mod_unit1_type", 3.0f } }, loadNamedEnvelope);
}

GalleryPage makeModWindowMpePresetMenuPage()
{
    auto page = makeModWindowPage ("mod-window-mpe-preset-menu", { { "mod_unit1_type", 3.0f } }, loadNamedEnvelope);
    const auto open = page.prepare;

    // The menu hangs below the window's bottom edge: the page shows more of the editor. It opens
    // last, with no message handled before the drawing: an editor off the desktop closes it.
    page.prepare = [open] (juce::Component& component)
    {
        component.setSize (component.getWidth(), 560);
        open (component);

        if (auto* editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (component.getChildComponent (0)))
            openPresetMenu (*editor->getMainPanel()->getSeqModePanel());
    };

    return page;
}
