#include "core/KovaXmlReader.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* parser) const noexcept { XML_ParserFree (parser); }
    };

    using ParserPtr = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

    bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool isXmlWhitespace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** Builds the tree from expat's callbacks and stops expat at the first limit passed. Once the
        document is refused every callback returns at once: expat may still deliver the rest of
        the token it was in. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const KovaTextGate::Limits& l) : parser (p), limits (l)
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

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            from (user).openElement (name, attributes);
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            auto& builder = from (user);

            if (! builder.refused)
            {
                builder.flushText();
                builder.closeElement();
            }
        }

        static void XMLCALL characterData (void* user, const XML_Char* text, int length)
        {
            auto& builder = from (user);

            if (builder.refused)
                return;

            builder.pendingText.append (text, (size_t) length);

            if (builder.pendingText.size() > builder.limits.maxTextBytes)
                builder.refuse();
        }

        static void XMLCALL startCdata (void* user)
        {
            auto& builder = from (user);

            if (! builder.refused)
            {
                builder.flushText();
                builder.inCdata = true;
            }
        }

        static void XMLCALL endCdata (void* user)
        {
            auto& builder = from (user);

            if (! builder.refused)
            {
                builder.flushText();
                builder.inCdata = false;
            }
        }

        // A document type can define entities that expand without bound: none of ours has one.
        static void XMLCALL startDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            from (user).refuse();
        }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        /** The name as an identifier, or nothing when it is too long, not plain ASCII, or one
            distinct name too many (each new name is kept by JUCE's global string pool, whose cost
            grows with the square of their number). */
        std::optional<juce::Identifier> identifierFor (const char* name)
        {
            const auto length = std::strlen (name);

            if (length > limits.maxNameBytes || ! std::all_of (name, name + length, isNameChar))
                return std::nullopt;

            std::string key (name, length);

            if (const auto found = names.find (key); found != names.end())
                return found->second;

            if ((int) names.size() >= limits.maxNames)
                return std::nullopt;

            const juce::Identifier identifier (juce::String::fromUTF8 (name, (int) length));
            names.emplace (std::move (key), identifier);
            return identifier;
        }

        bool countElement()
        {
            return ++elements <= limits.maxElements;
        }

        void openElement (const char* name, const char** attributes)
        {
            if (refused)
                return;

            flushText();

            const auto tag = identifierFor (name);

            if (! tag || (int) open.size() >= limits.maxDepth || ! countElement())
                return refuse();

            auto element = std::make_unique<juce::XmlElement> (*tag);

            if (! readAttributes (*element, attributes))
                return refuse();

            open.push_back ({ std::move (element), {} });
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

        /** Appends the attributes in document order. Each append walks the element's list (JUCE
            keeps no index), which is why an element holds at most maxAttributesPerElement. */
        bool readAttributes (juce::XmlElement& element, const char** attributes)
        {
            int count = 0;

            for (auto** a = attributes; *a != nullptr; a += 2)
            {
                const auto name = identifierFor (a[0]);
                const auto valueLength = std::strlen (a[1]);

                if (! name || valueLength > limits.maxTextBytes
                    || ++count > limits.maxAttributesPerElement || ++attributesRead > limits.maxAttributes)
                    return false;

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
        std::unordered_map<std::string, juce::Identifier> names;
        int elements = 0, attributesRead = 0;
        bool inCdata = false, refused = false;
    };
}

std::unique_ptr<juce::XmlElement> KovaXmlReader::parse (const char* utf8, size_t size, const KovaTextGate::Limits& limits)
{
    if (utf8 == nullptr)
        return {};

    // A declaration must open the text for expat; a paste or a hand-edited file may start with a
    // line break, which changes nothing of the document.
    const auto* end = utf8 + size;
    const auto* start = std::find_if_not (utf8, end, isXmlWhitespace);

    if (start == end || (size_t) (end - start) > (size_t) std::numeric_limits<int>::max())
        return {};

    // The text is UTF-8 whatever its declaration says: it has been checked as such.
    const ParserPtr parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr)
        return {};

    TreeBuilder builder (parser.get(), limits);

    // All of the text in one call: expat then reads each token once.
    if (XML_Parse (parser.get(), start, (int) (end - start), XML_TRUE) != XML_STATUS_OK)
        return {};

    return builder.takeTree();
}
