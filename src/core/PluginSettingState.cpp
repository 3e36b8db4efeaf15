#include "core/PluginSettingState.h"

#include "core/KovaTextGate.h"
#include "core/KovaXmlNames.h"
#include "core/StateBounds.h"
#include "core/StrictNumber.h"

#include <expat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
const juce::String applicationName ("KOVA-Strata2 free");
const juce::String settingsFolderName ("KOVA-Plugins");
const juce::String settingsSuffix ("ini");

const juce::String presetRelativePath ("KOVA-Plugins/KOVA-Strata2_free");
const juce::String stepLfoRelativePath ("KOVA-Plugins/KOVA-StepLFO3");
const juce::String mpeEnvRelativePath ("KOVA-Plugins/KOVA-MPENV2");
const char* const midiFxRelativePaths[PluginSettingState::numMidiFxPresetFolders] = {
    "KOVA-Plugins/KOVA-MidiFX/Octave",      "KOVA-Plugins/KOVA-MidiFX/Transpose",
    "KOVA-Plugins/KOVA-MidiFX/Harmonizer",  "KOVA-Plugins/KOVA-MidiFX/Scale",
    "KOVA-Plugins/KOVA-MidiFX/Velocity",    "KOVA-Plugins/KOVA-MidiFX/Note Chance",
    "KOVA-Plugins/KOVA-MidiFX/Note Echo",   "KOVA-Plugins/KOVA-MidiFX/Midi Ctrl",
    "KOVA-Plugins/KOVA-MidiFX/Midi CC",     "KOVA-Plugins/KOVA-MidiFX/Rack"
};

struct MidiMapKey
{
    const char* key;
    int defaultNote;
};

// 0..127 are keys, 128 is the map window's "no key" choice, 129 means no key to the routing.
constexpr MidiMapKey midiMapKeys[] = { { "midimap_tp", 60 }, { "midimap_snap", 36 }, { "midimap_trig", 48 } };
constexpr int highestMidiMapNote = 129;

// The editor's corner resizer keeps 0.4 .. 8 times 1140 x 650 (x 0.695 with the bottom panel hidden).
constexpr int minStoredWidth = 456, maxStoredWidth = 9120;
constexpr int minStoredHeight = 180, maxStoredHeight = 5200;

juce::String midiFxKey (int index)
{
    return "presetLocation_midifx" + juce::String (index + 1);
}

// The file is rewritten whole at every change, escaped: a character read can take ten bytes when
// written again. Within these bounds the rewritten file stays under the 1 MiB a read takes.
constexpr int maxPathLength = 4096;        // a path on Linux is at most 4,096 bytes
constexpr int maxOtherValues = 16;         // values of keys the plug-in does not use
constexpr int maxOtherKeyLength = 64;
constexpr int maxOtherValueLength = 1024;

/** True for the keys the plug-in reads and writes itself. */
bool isOwnKey (const juce::String& key)
{
    static const auto ownKeys = []
    {
        juce::StringArray keys { "presetLocation", "openglonoff", "window_width", "window_height", "window_scalefactor",
                                 "resize_rightcorner", "colorMode", "presetLocation_steplfo", "presetLocation_mpe" };

        for (const auto& m : midiMapKeys)
            keys.add (m.key);

        for (int i = 0; i < PluginSettingState::numMidiFxPresetFolders; ++i)
            keys.add (midiFxKey (i));

        return keys;
    }();

    return ownKeys.contains (key);
}

#if ! (JUCE_LINUX || JUCE_BSD)
juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = settingsSuffix;
    options.folderName = settingsFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    return options;
}
#endif

// The file keeps juce::PropertiesFile's XML form, so that files written before stay readable.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

KovaTextGate::Limits settingsLimits()
{
    KovaTextGate::Limits limits;
    limits.maxBytes = (size_t) PluginSettingState::maxSettingsBytes;
    return limits;
}

/** The names the settings file is written with. */
const KovaXmlNames& settingsNames()
{
    static const KovaXmlNames names { fileTag, valueTag, nameAttribute, valueAttribute };
    return names;
}

/** The settings file's text, or nothing when it is not a regular file, is too large, or is not
    strict UTF-8. */
std::optional<juce::String> readSettingsText (const juce::File& file)
{
    if (const auto bytes = KovaTextGate::readRegularFile (file, PluginSettingState::maxSettingsBytes))
        return KovaTextGate::decodeUtf8 (bytes->getData(), bytes->getSize(), settingsLimits());

    return std::nullopt;
}

/** The settings document of text, holding only the names the file is written with, or nullptr
    when the gate refuses the text or it does not parse. */
std::unique_ptr<juce::XmlElement> parseSettingsDocument (const juce::String& text)
{
    if (auto xml = KovaTextGate::parseXml (text, settingsNames(), settingsLimits()); xml != nullptr && xml->hasTagName (fileTag))
        return xml;

    return {};
}

/** The source text inside each VALUE element of the root that holds an element, in document
    order (nothing for one that holds none).

    juce::PropertiesFile writes a value whose text parses as XML as a child element; the reader
    drops every name the plug-in does not write, so such a value of a key the plug-in does not
    use would read as empty. Its text is taken from the source instead, by the byte positions
    expat reports, without making a name of it. Run only on a text the reader accepted: within
    its limits, well-formed and without a document type. */
class SettingsValueSources
{
public:
    explicit SettingsValueSources (const juce::String& text)
        : source (text.toRawUTF8(), text.getNumBytesAsUTF8())
    {
        const auto start = source.find_first_not_of (" \t\r\n");

        if (start == std::string_view::npos)
            return;

        source.remove_prefix (start);
        const std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> parser (XML_ParserCreate ("UTF-8"), XML_ParserFree);

        if (parser == nullptr)
            return;

        current = parser.get();
        XML_SetUserData (current, this);
        XML_SetElementHandler (current, opened, closed);

        // A document the reader took only with its references replaced keeps the strict values.
        if (XML_Parse (current, source.data(), (int) source.size(), XML_TRUE) != XML_STATUS_OK)
            values.clear();

        current = nullptr;
    }

    /** The text inside the index-th VALUE when it holds an element. */
    std::optional<juce::String> elementText (int index) const
    {
        if (juce::isPositiveAndBelow (index, (int) values.size()))
            return values[(size_t) index];

        return std::nullopt;
    }

private:
    static void XMLCALL opened (void* user, const XML_Char* name, const XML_Char**)
    {
        auto& self = *static_cast<SettingsValueSources*> (user);

        if (++self.depth == 2 && std::string_view (name) == valueTag)
        {
            self.innerStart = (size_t) (XML_GetCurrentByteIndex (self.current) + XML_GetCurrentByteCount (self.current));
            self.holdsElement = false;
            self.values.emplace_back();
        }
        else if (self.depth == 3)
        {
            self.holdsElement = true;
        }
    }

    static void XMLCALL closed (void* user, const XML_Char* name)
    {
        auto& self = *static_cast<SettingsValueSources*> (user);

        if (self.depth-- == 2 && std::string_view (name) == valueTag && self.holdsElement)
        {
            const auto innerEnd = (size_t) XML_GetCurrentByteIndex (self.current);
            const auto inner = self.source.substr (self.innerStart, innerEnd - self.innerStart);
            self.values.back() = juce::String::fromUTF8 (inner.data(), (int) inner.size()).trim();
        }
    }

    std::string_view source;
    XML_Parser current = nullptr;
    std::vector<std::optional<juce::String>> values;
    size_t innerStart = 0;
    int depth = 0;
    bool holdsElement = false;
};

/** A value written as an element reads back as that element's one-line text. */
juce::String storedText (const juce::XmlElement& value)
{
    if (const auto* element = value.getFirstChildElement())
        return element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

    return value.getStringAttribute (valueAttribute);
}

/** Every value is written as text, as juce::PropertiesFile reads it back whatever it holds: a
    value that is XML stays whole rather than cut to the names the plug-in writes. */
std::unique_ptr<juce::XmlElement> createSettingsDocument (const juce::StringPairArray& values)
{
    auto document = std::make_unique<juce::XmlElement> (fileTag);

    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = document->createNewChildElement (valueTag);
        // A folder's name may hold characters XML cannot carry; written as they are, they would
        // make the whole file unreadable.
        e->setAttribute (nameAttribute, StateBounds::writableText (values.getAllKeys()[i]));
        e->setAttribute (valueAttribute, StateBounds::writableText (values.getAllValues()[i]));
    }

    return document;
}

juce::File backupFileFor (const juce::File& settings)
{
    return settings.getSiblingFile (settings.getFileName() + ".bak");
}

//==============================================================================
// The settings file is hand-editable, so every value is parsed strictly: text that is not
// entirely a number counts as absent.
std::optional<int> parseInt (const juce::String& text, int lowest, int highest)
{
    const auto trimmed = text.trim();
    const auto digits = trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;

    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = trimmed.getIntValue();

    if (value < lowest || value > highest)
        return std::nullopt;

    return value;
}

std::optional<bool> parseBool (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed == "1" || trimmed.equalsIgnoreCase ("true"))
        return true;

    if (trimmed == "0" || trimmed.equalsIgnoreCase ("false"))
        return false;

    return std::nullopt;
}

float limitScale (double scale)
{
    if (! std::isfinite (scale))
        return 1.0f;

    return (float) juce::jlimit ((double) PluginSettingState::minWindowScale,
                                 (double) PluginSettingState::maxWindowScale, scale);
}

class SettingsReader
{
public:
    explicit SettingsReader (const juce::PropertySet& f) : file (f) {}

    std::optional<juce::String> text (const char* key) const
    {
        if (! file.containsKey (key))
            return std::nullopt;

        return file.getValue (key);
    }

    bool readBool (const char* key, bool fallback) const
    {
        const auto t = text (key);
        return t ? parseBool (*t).value_or (fallback) : fallback;
    }

    std::optional<int> readInt (const char* key, int lowest, int highest) const
    {
        const auto t = text (key);
        return t ? parseInt (*t, lowest, highest) : std::nullopt;
    }

    std::optional<double> readNumber (const char* key) const
    {
        const auto t = text (key);
        return t ? parseStrictNumber (*t) : std::nullopt;
    }

    /** A stored folder must be an absolute path no longer than a path can be; anything else
        keeps the fallback. */
    juce::String readFolder (const juce::String& key, const juce::String& fallback) const
    {
        const auto t = text (key.toRawUTF8());
        return t && t->length() <= maxPathLength && juce::File::isAbsolutePath (*t) ? *t : fallback;
    }

private:
    const juce::PropertySet& file;
};

/** Reads the settings file as a load does into values: strictly, and keeping at most a few
    values of keys the plug-in does not use. False when the file is missing or refused. */
bool readSettingsInto (const juce::File& file, juce::PropertySet& values)
{
    const auto text = readSettingsText (file);
    const auto document = text ? parseSettingsDocument (*text) : nullptr;

    if (document == nullptr)
        return false;

    const SettingsValueSources sources (*text);
    int otherValues = 0, index = -1;

    for (auto* e : document->getChildWithTagNameIterator (valueTag))
    {
        ++index;
        const auto name = e->getStringAttribute (nameAttribute);
        const auto own = isOwnKey (name);

        // The keys the plug-in uses hold paths and numbers, read strictly; any other is kept as
        // its writer wrote it.
        const auto source = own ? std::optional<juce::String>() : sources.elementText (index);
        const auto value = source ? *source : storedText (*e);

        if (name.isEmpty() || value.length() > maxPathLength)
            continue;

        // Values the plug-in does not use are kept for whoever wrote them, within bounds.
        if (! own && (name.length() > maxOtherKeyLength || value.length() > maxOtherValueLength || ++otherValues > maxOtherValues))
            continue;

        values.setValue (name, value);
    }

    return true;
}

juce::File linuxConfigFolder()
{
    if (const auto* xdg = std::getenv ("XDG_CONFIG_HOME"))
    {
        const auto path = juce::String::fromUTF8 (xdg);

        // The XDG rules ignore a relative XDG_CONFIG_HOME.
        if (juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~'))
            return juce::File (path);
    }

    return juce::File ("~/.config");
}
} // namespace

//==============================================================================
PluginSettingState::PluginSettingState()
    : presetLocation (juce::var (juce::String())),
      stepLfoPresetFolder (getDefaultPresetFolder (stepLfoRelativePath).getFullPathName()),
      mpeEnvPresetFolder (getDefaultPresetFolder (mpeEnvRelativePath).getFullPathName()),
      midiMapStateTree ("MidiMapState")
{
    for (int i = 0; i < numMidiFxPresetFolders; ++i)
        midiFxPresetFolders[(size_t) i] = getDefaultPresetFolder (midiFxRelativePaths[i]).getFullPathName();

    for (const auto& m : midiMapKeys)
        midiMapStateTree.setProperty (m.key, m.defaultNote, nullptr);
}

PluginSettingState::~PluginSettingState() = default;

//==============================================================================
juce::File PluginSettingState::getSettingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE's own default on Linux is a folder directly in the home folder.
    return linuxConfigFolder().getChildFile (settingsFolderName).getChildFile (applicationName + "." + settingsSuffix);
   #else
    return makeOptions().getDefaultFile();
   #endif
}

juce::File PluginSettingState::getSettingsBackupFile()
{
    return backupFileFor (getSettingsFile());
}

juce::File PluginSettingState::getDefaultPresetFolder (const juce::String& relativePath)
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (relativePath);
}

juce::File PluginSettingState::getOrCreateFolder (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File folder (path);
    return folder.createDirectory().wasOk() && folder.isDirectory() ? folder : juce::File();
}

//==============================================================================
bool PluginSettingState::resolveSettingsPath()
{
    if (settingsPath == juce::File())
        settingsPath = getSettingsFile();

    return settingsPath != juce::File();
}

void PluginSettingState::loadSettings()
{
    if (! resolveSettingsPath())
        return;

    // Read while the plug-in is made: nothing may leave for the host as an exception. A file that
    // fails to read gives the defaults, and is left alone until a setting changes.
    juce::PropertySet file;

    try
    {
        if (! readSettingsInto (settingsPath, file))
            file.clear();
    }
    catch (...)
    {
        file.clear();
    }

    const SettingsReader reader (file);
    presetLocation = reader.readFolder ("presetLocation", getDefaultPresetFolder (presetRelativePath).getFullPathName());
    openGlOn = reader.readBool ("openglonoff", false);
    readWindowSettings (file);
    readMidiMapNotes (file);
    readPresetFolders (file);
    savedOwnValues = ownValues();
}

void PluginSettingState::readWindowSettings (const juce::PropertySet& file)
{
    const SettingsReader reader (file);
    const auto w = reader.readInt ("window_width", minStoredWidth, maxStoredWidth);
    const auto h = reader.readInt ("window_height", minStoredHeight, maxStoredHeight);

    // The size is one pair: when either half is unusable, both take the defaults.
    const auto width = w && h ? *w : defaultWindowWidth;
    const auto height = w && h ? *h : defaultWindowHeight;

    windowScaleFactor = limitScale (reader.readNumber ("window_scalefactor").value_or (1.0));
    resizeCorner = reader.readBool ("resize_rightcorner", true);

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

void PluginSettingState::readMidiMapNotes (const juce::PropertySet& file)
{
    const SettingsReader reader (file);

    for (const auto& m : midiMapKeys)
        midiMapStateTree.setProperty (m.key, reader.readInt (m.key, 0, highestMidiMapNote).value_or (m.defaultNote), nullptr);
}

void PluginSettingState::readPresetFolders (const juce::PropertySet& file)
{
    const SettingsReader reader (file);
    stepLfoPresetFolder = reader.readFolder ("presetLocation_steplfo", stepLfoPresetFolder);
    mpeEnvPresetFolder = reader.readFolder ("presetLocation_mpe", mpeEnvPresetFolder);

    for (int i = 0; i < numMidiFxPresetFolders; ++i)
        midiFxPresetFolders[(size_t) i] = reader.readFolder (midiFxKey (i), midiFxPresetFolders[(size_t) i]);
}

//==============================================================================
FileReplace::Result PluginSettingState::keepCopyOfUnreadableFile()
{
    const auto& file = settingsPath;

    // Only a regular file can hold the user's settings: a FIFO or a device in its place gets no
    // copy (reading one could block or never end), and a large file keeps only its beginning.
    if (! KovaTextGate::isRegularFile (file))
        return {};

    const auto start = KovaTextGate::readRegularFileStart (file, maxSettingsBytes);

    if (! start)
        return { EIO };

    return FileReplace::write (backupFileFor (file), *start);
}

FileReplace::Result PluginSettingState::saveSettings()
{
    if (! resolveSettingsPath())
        return { ENOENT };

    // A save may follow a host's call (a restored MIDI map): no exception leaves it, and a save
    // that runs out of memory writes nothing.
    try
    {
        const auto values = ownValues();

        // A link stays one: the file it names is replaced, and the turns are taken beside it, so
        // that a save through the link and one to the file itself take the same turns.
        const auto result = FileReplace::write (settingsPath, [this, &values] { return mergeWithFile (values); },
                                                FileReplace::Link::writeThrough, saveLockWait);

        if (result)
            savedOwnValues = values;

        return result;
    }
    catch (const std::bad_alloc&)
    {
        return { ENOMEM };
    }
    catch (...)
    {
        return { EIO };
    }
}

FileReplace::Contents PluginSettingState::mergeWithFile (const juce::StringPairArray& values)
{
    juce::PropertySet onDisk;

    // A file that could not be read may still hold the user's settings: keep a copy before this
    // save replaces it, and write nothing when even the copy fails.
    if (settingsPath.exists() && ! readSettingsInto (settingsPath, onDisk))
    {
        if (const auto copied = keepCopyOfUnreadableFile(); ! copied)
            return { {}, copied.error };

        onDisk.clear();
    }

    juce::PropertySet merged;
    merged.addAllPropertiesFrom (onDisk);

    for (const auto& key : values.getAllKeys())
        if (changedSinceSaved (values, key) || ! onDisk.containsKey (key))
            merged.setValue (key, values[key]);

    if (merged.getAllProperties() == onDisk.getAllProperties())
        return {};

    juce::MemoryOutputStream text;
    createSettingsDocument (merged.getAllProperties())->writeTo (text);
    return { text.getMemoryBlock(), 0 };
}

bool PluginSettingState::changedSinceSaved (const juce::StringPairArray& values, const juce::String& key) const
{
    const auto changed = [this, &values] (const juce::String& k)
    {
        return ! savedOwnValues.containsKey (k) || savedOwnValues[k] != values[k];
    };

    // The size is one pair: a new size is written whole, never half over another writer's.
    if (key == "window_width" || key == "window_height")
        return changed ("window_width") || changed ("window_height");

    return changed (key);
}

juce::StringPairArray PluginSettingState::ownValues() const
{
    // Written through a PropertySet, as juce::PropertiesFile writes each kind of value.
    juce::PropertySet file;
    const auto noSizeStored = windowWidth < 1;

    file.setValue ("presetLocation", presetLocation.toString());
    file.setValue ("openglonoff", openGlOn);
    file.setValue ("window_width", noSizeStored ? defaultWindowWidth : windowWidth);
    file.setValue ("window_height", noSizeStored ? defaultWindowHeight : windowHeight);
    file.setValue ("window_scalefactor", (double) limitScale (windowScaleFactor));
    file.setValue ("resize_rightcorner", resizeCorner);
    file.setValue ("colorMode", colorMode);

    for (const auto& m : midiMapKeys)
        file.setValue (m.key, midiMapStateTree.getProperty (m.key, m.defaultNote).toString().getIntValue());

    file.setValue ("presetLocation_steplfo", stepLfoPresetFolder);
    file.setValue ("presetLocation_mpe", mpeEnvPresetFolder);

    for (int i = 0; i < numMidiFxPresetFolders; ++i)
        file.setValue (midiFxKey (i), midiFxPresetFolders[(size_t) i]);

    return file.getAllProperties();
}

//==============================================================================
juce::File PluginSettingState::getPresetFolderChooserStart() const
{
    const auto current = presetLocation.toString();
    auto start = juce::File::isAbsolutePath (current) ? juce::File (current).getParentDirectory()
                                                      : getDefaultPresetFolder (presetRelativePath).getParentDirectory();

    // The preset tree may not exist yet: start at the nearest folder that does.
    while (! start.isDirectory() && start != start.getParentDirectory())
        start = start.getParentDirectory();

    return start;
}

FileReplace::Result PluginSettingState::setPickedPresetFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return {};

    presetLocation = folder.getFullPathName();
    return saveSettings();
}

//==============================================================================
std::pair<int, int> PluginSettingState::getWindowSize() const noexcept
{
    if (windowWidth < 1)
        return { defaultWindowWidth, defaultWindowHeight };

    return { windowWidth, windowHeight };
}

void PluginSettingState::setWindowSize (int width, int height) noexcept
{
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

FileReplace::Result PluginSettingState::setWindowScaleFactor (float newScale)
{
    // A NaN on either side counts as a change; a non-finite request is refused.
    if (newScale == windowScaleFactor || ! std::isfinite (newScale))
        return {};

    windowScaleFactor = limitScale (newScale);
    return saveSettings();
}

FileReplace::Result PluginSettingState::setResizeCorner (bool shouldShowCorner)
{
    if (shouldShowCorner == resizeCorner)
        return {};

    resizeCorner = shouldShowCorner;
    return saveSettings();
}
