#include "core/KovaXmlReader.h"

#include "core/KovaXmlNames.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* parser) const noexcept { XML_ParserFree (parser); }
    };

    using ParserPtr = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

    bool isXmlWhitespace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** Builds the tree from expat's callbacks and stops expat at the first limit passed. Once the
        document is refused every callback returns at once: expat may still deliver the rest of
        the token it was in. An element or attribute whose name is not one of names is dropped,
        an element with everything inside it; the limits count what is dropped as well. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const KovaXmlNames& n, const KovaTextGate::Limits& l)
            : parser (p), names (n), limits (l)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetCharacterDataHandler (parser, characterData);
            XML_SetCdataSectionHandler (parser, startCdata, endCdata);
            XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        }

        std::unique_ptr<juce::XmlElement> takeTree()
        {
            return refused ? nullptr : std::move (root);
        }

    private:
        static TreeBuilder& from (void* user) noexcept { return *static_cast<TreeBuilder*> (user); }

        /** Runs work on the builder of user unless the document was refused. No exception may
            pass through expat's C frames: one (memory running out) refuses the document. */
        template <typename Work>
        static void guarded (void* user, Work&& work) noexcept
        {
            auto& builder = from (user);

            if (builder.refused)
                return;

            try
            {
                work (builder);
            }
            catch (...)
            {
                builder.refuse();
            }
        }

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            guarded (user, [=] (TreeBuilder& b) { b.openElement (name, attributes); });
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            guarded (user, [] (TreeBuilder& b) { b.endElement(); });
        }

        static void XMLCALL characterData (void* user, const XML_Char* text, int length)
        {
            guarded (user, [=] (TreeBuilder& b) { b.addText (text, (size_t) length); });
        }

        static void XMLCALL startCdata (void* user)
        {
            guarded (user, [] (TreeBuilder& b) { b.setInCdata (true); });
        }

        static void XMLCALL endCdata (void* user)
        {
            guarded (user, [] (TreeBuilder& b) { b.setInCdata (false); });
        }

        // A document type can define entities that expand without bound: none of ours has one.
        static void XMLCALL startDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            from (user).refuse();
        }

        void endElement()
        {
            if (droppedDepth > 0)
            {
                --droppedDepth;
                return;
            }

            flushText();
            closeElement();
        }

        void addText (const char* text, size_t length)
        {
            if (droppedDepth > 0)
                return;

            pendingText.append (text, length);

            if (pendingText.size() > limits.maxTextBytes)
                refuse();
        }

        void setInCdata (bool isIn)
        {
            if (droppedDepth == 0)
            {
                flushText();
                inCdata = isIn;
            }
        }

        void refuse() noexcept
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        /** The name's identifier, or nothing when names lacks it; a name longer than any of ours
            refuses the document. */
        std::optional<juce::Identifier> identifierFor (const char* name)
        {
            const auto length = std::strlen (name);

            if (length > limits.maxNameBytes)
            {
                refuse();
                return std::nullopt;
            }

            if (const auto* identifier = names.find ({ name, length }))
                return *identifier;

            return std::nullopt;
        }

        bool countElement()
        {
            return ++elements <= limits.maxElements;
        }

        void openElement (const char* name, const char** attributes)
        {
            if ((int) open.size() + droppedDepth >= limits.maxDepth || ! countElement())
                return refuse();

            if (droppedDepth > 0)
            {
                ++droppedDepth;
                countAttributes (attributes);
                return;
            }

            flushText();
            const auto tag = identifierFor (name);

            if (refused)
                return;

            if (! tag)
            {
                droppedDepth = 1;
                countAttributes (attributes);
                return;
            }

            auto element = std::make_unique<juce::XmlElement> (*tag);

            if (! readAttributes (*element, attributes))
                return refuse();

            open.push_back ({ std::move (element), {} });
        }

        /** Counts the attributes of a dropped element against the limits. */
        void countAttributes (const char** attributes)
        {
            int count = 0;

            for (auto** a = attributes; *a != nullptr; a += 2)
                if (++count > limits.maxAttributesPerElement || ++attributesRead > limits.maxAttributes)
                    return refuse();
        }

        /** Hands the element its children and itself to its parent. JUCE appends a child by
            walking the list of those before it, so the children are put in front one by one,
            last first: thousands of them then cost no more than they take to read. */
        void closeElement()
        {
            auto closed = std::move (open.back());
            open.pop_back();

            for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
                closed.element->prependChildElement (child->release());

            if (open.empty())
                root = std::move (closed.element);
            else
                open.back().children.push_back (std::move (closed.element));
        }

        /** Appends the attributes in document order, those whose names are ours. Each append
            walks the element's list (JUCE keeps no index), which is why an element holds at most
            maxAttributesPerElement. */
        bool readAttributes (juce::XmlElement& element, const char** attributes)
        {
            int count = 0;

            for (auto** a = attributes; *a != nullptr; a += 2)
            {
                const auto name = identifierFor (a[0]);
                const auto valueLength = std::strlen (a[1]);

                if (refused || valueLength > limits.maxTextBytes
                    || ++count > limits.maxAttributesPerElement || ++attributesRead > limits.maxAttributes)
                    return false;

                if (name)
                    element.setAttribute (*name, juce::String::fromUTF8 (a[1], (int) valueLength));
            }

            return true;
        }

        /** Adds the text read since the last tag as a text element: always for a CDATA section,
            otherwise only when it holds more than white space. */
        void flushText()
        {
            if (open.empty())
            {
                pendingText.clear();
                return;
            }

            const auto text = juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size());
            pendingText.clear();

            if (! inCdata && ! text.containsNonWhitespaceChars())
                return;

            if (! countElement())
                return refuse();

            open.back().children.emplace_back (juce::XmlElement::createTextElement (text));
        }

        XML_Parser parser;
        const KovaXmlNames& names;
        const KovaTextGate::Limits& limits;

        /** An element being read, with the children read so far. */
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        std::unique_ptr<juce::XmlElement> root;
        std::vector<OpenElement> open;   // the elements from the root down to the one being read
        std::string pendingText;
        int droppedDepth = 0;   // the depth inside an element being dropped; 0 outside one
        int elements = 0, attributesRead = 0;
        bool inCdata = false, refused = false;
    };
}

namespace
{
    /** True for a code point that XML allows in a document. */
    bool isXmlChar (juce::uint32 c) noexcept
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    int digitValue (char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    /** The length of the character reference at the start of text ("&#" digits ";" or "&#x"
        hex digits ";") when it names no character XML allows; 0 otherwise. */
    size_t unwritableReferenceLength (std::string_view text) noexcept
    {
        if (text.size() < 4 || text[0] != '&' || text[1] != '#')
            return 0;

        const auto hex = text[2] == 'x';
        auto i = hex ? (size_t) 3 : (size_t) 2;
        const auto firstDigit = i;
        juce::uint32 value = 0;

        for (; i < text.size(); ++i)
        {
            const auto digit = digitValue (text[i], hex);

            if (digit < 0)
                break;

            // Past U+10FFFF it names nothing whatever follows: hold it there rather than overflow.
            value = juce::jmin ((juce::uint32) 0x110000, value * (hex ? 16u : 10u) + (juce::uint32) digit);
        }

        if (i == firstDigit || i >= text.size() || text[i] != ';' || isXmlChar (value))
            return 0;

        return i + 1;
    }

    /** text with every character reference that names no XML character replaced by one to
        U+FFFD. JUCE's writer stored a control character, U+FFFE, U+FFFF or a lone surrogate of a
        text as such a reference, which expat refuses; a document an earlier release wrote then
        reads with only those characters replaced, as a save replaces them now. Comments, CDATA
        sections and processing instructions hold no references and are copied as they are. */
    std::string withUnwritableReferencesReplaced (std::string_view text)
    {
        static constexpr std::string_view literalSections[][2] {
            { "<!--", "-->" }, { "<![CDATA[", "]]>" }, { "<?", "?>" }
        };

        std::string result;
        result.reserve (text.size());
        size_t i = 0;

        while (i < text.size())
        {
            const auto rest = text.substr (i);
            auto copied = (size_t) 1;

            if (const auto length = unwritableReferenceLength (rest); length > 0)
            {
                result += "&#xFFFD;";
                i += length;
                continue;
            }

            for (const auto& section : literalSections)
            {
                if (rest.compare (0, section[0].size(), section[0]) == 0)
                {
                    const auto end = rest.find (section[1], section[0].size());
                    copied = end == std::string_view::npos ? rest.size() : end + section[1].size();
                    break;
                }
            }

            result.append (rest.substr (0, copied));
            i += copied;
        }

        return result;
    }

    enum class Outcome { read, refused, unwritableReference };

    /** Reads text into a tree; expat's refusal of a reference to no XML character is told apart. */
    Outcome read (std::string_view text, const KovaXmlNames& names, const KovaTextGate::Limits& limits,
                  std::unique_ptr<juce::XmlElement>& tree)
    {
        // The text is UTF-8 whatever its declaration says: it has been checked as such.
        const ParserPtr parser (XML_ParserCreate ("UTF-8"));

        if (parser == nullptr)
            return Outcome::refused;

        TreeBuilder builder (parser.get(), names, limits);

        // All of the text in one call: expat then reads each token once. An exception in a
        // callback refuses the document there; none leaves expat.
        if (XML_Parse (parser.get(), text.data(), (int) text.size(), XML_TRUE) != XML_STATUS_OK)
            return XML_GetErrorCode (parser.get()) == XML_ERROR_BAD_CHAR_REF ? Outcome::unwritableReference
                                                                             : Outcome::refused;

        tree = builder.takeTree();
        return tree != nullptr ? Outcome::read : Outcome::refused;
    }
}

std::unique_ptr<juce::XmlElement> KovaXmlReader::parse (const char* utf8, size_t size, const KovaXmlNames& names,
                                                        const KovaTextGate::Limits& limits) noexcept
{
    if (utf8 == nullptr)
        return {};

    // A declaration must open the text for expat; a paste or a hand-edited file may start with a
    // line break, which changes nothing of the document.
    const auto* end = utf8 + size;
    const auto* start = std::find_if_not (utf8, end, isXmlWhitespace);

    // Room to spare for the references a second read may write twice as long.
    if (start == end || (size_t) (end - start) > (size_t) std::numeric_limits<int>::max() / 2)
        return {};

    const std::string_view text (start, (size_t) (end - start));

    try
    {
        std::unique_ptr<juce::XmlElement> tree;

        // A second read, only for a document expat refused for such a reference: twice linear.
        if (read (text, names, limits, tree) == Outcome::unwritableReference)
            read (withUnwritableReferencesReplaced (text), names, limits, tree);

        return tree;
    }
    catch (...)
    {
        // Memory running out refuses the document as a limit would.
        return {};
    }
}
