/*
 * Reads an XML property list in one forward pass and builds a tree of PropertyListValue.
 * ParsePropertyList resets the caller's value and hands it to a parser whose cursor moves ahead as
 * literals match. ParseValue picks the kind by the opening tag and alternates with ParseDictionary
 * and ParseArray for nested values. The first failure reason recorded is the one the caller gets,
 * and a failed parse leaves an empty value, not a half-built tree.
 */
#include "Platform/Shell/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
// Bounds the recursion between ParseValue and the two container parsers, so hostile or broken
// nesting cannot exhaust the stack. The top value is depth 0: a value at depth 64 still reads, one
// at 65 is refused.
const int kPropertyListMaxDepth = 64;

class PropertyListParser
{
public:
    explicit PropertyListParser(const std::string& text) : m_Text(text) {}

    bool ParseDocument(PropertyListValue& value)
    {
        SkipMisc();
        if (!Expect("<plist"))
            return Fail("no <plist> element");
        if (!SkipToTagEnd())
            return Fail("unterminated <plist> tag");
        SkipMisc();
        if (!ParseValue(value, 0))
            return false;
        SkipMisc();
        if (!Expect("</plist>"))
            return Fail("no </plist> after the value");
        return true;
    }
    const std::string& Error() const { return m_Error; }

private:
    // Keeps the first reason only. An inner failure is usually followed by a vaguer one from its
    // callers, which must not replace it. Returns false so that callers can return the call
    // itself.
    bool Fail(const char* why)
    {
        if (m_Error.empty())
            m_Error = why;
        return false;
    }
    bool AtEnd() const { return m_At >= m_Text.size(); }
    // At the end of the text the compared part is empty, so a literal does not match and no
    // separate end check is needed.
    bool LooksAt(const char* literal) const { return m_Text.compare(m_At, strlen(literal), literal) == 0; }
    bool Expect(const char* literal)
    {
        if (!LooksAt(literal))
            return false;
        m_At += strlen(literal);
        return true;
    }
    void SkipSpace()
    {
        while (!AtEnd() && (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\n' || m_Text[m_At] == '\r'))
            ++m_At;
    }
    bool SkipToTagEnd()
    {
        const size_t end = m_Text.find('>', m_At);
        if (end == std::string::npos)
            return false;
        m_At = end + 1;
        return true;
    }
    // Spaces, the XML declaration, comments and a document type (skipped with any internal
    // subset, whose declarations are never read).
    void SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (LooksAt("<?"))
            {
                const size_t end = m_Text.find("?>", m_At);
                // An unterminated declaration or comment moves the cursor to the end of the text;
                // the loop then stops and the caller's next Expect fails.
                m_At = end == std::string::npos ? m_Text.size() : end + 2;
            }
            else if (LooksAt("<!--"))
            {
                const size_t end = m_Text.find("-->", m_At);
                m_At = end == std::string::npos ? m_Text.size() : end + 3;
            }
            else if (LooksAt("<!DOCTYPE"))
            {
                // A '>' ends the document type only outside square brackets. In <!DOCTYPE plist
                // [<!ENTITY a "b">]> the '[' raises the count to 1, the entity's '>' is passed
                // over, ']' brings it back to 0 and the last '>' ends it.
                int brackets = 0;
                while (!AtEnd() && !(m_Text[m_At] == '>' && brackets == 0))
                {
                    brackets += m_Text[m_At] == '[' ? 1 : m_Text[m_At] == ']' ? -1 : 0;
                    ++m_At;
                }
                if (!AtEnd())
                    ++m_At;
            }
            else
                return;
        }
    }
    // Text up to the closing tag, with the predefined entities and character references decoded.
    bool ReadText(const char* closing, std::string& out)
    {
        // The cursor moves only on success. After a failure it still stands just behind the
        // opening tag, which ParseValue has to allow for.
        const size_t end = m_Text.find(closing, m_At);
        if (end == std::string::npos)
            return Fail("an element is not closed");
        out.clear();
        for (size_t i = m_At; i < end; ++i)
        {
            if (m_Text[i] == '<')
                return Fail("markup inside a text element");
            if (m_Text[i] != '&')
            {
                out += m_Text[i];
                continue;
            }
            // A semicolon found beyond the closing tag belongs to later text, so the reference
            // counts as unterminated.
            const size_t semicolon = m_Text.find(';', i);
            if (semicolon == std::string::npos || semicolon > end)
                return Fail("an unterminated entity reference");
            const std::string name = m_Text.substr(i + 1, semicolon - i - 1);
            if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "amp")
                out += '&';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.size() > 1 && name[0] == '#')
            {
                // "&#65;" and "&#x41;" both give 'A'. A reference without digits, such as "&#x;",
                // converts to 0 and is refused along with an explicit zero.
                const bool hex = name[1] == 'x';
                char* stop = nullptr;
                const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
                if (*stop != '\0' || code == 0 || code > 0x10FFFF)
                    return Fail("a bad character reference");
                AppendUTF8((uint32_t)code, out);
            }
            else
                return Fail("an entity that is not one of XML's own (entities are never expanded)");
            // Continues behind the semicolon, so decoded text is not decoded again: "&amp;lt;"
            // becomes "&lt;", not "<".
            i = semicolon;
        }
        m_At = end + strlen(closing);
        return true;
    }
    // The lead byte carries the top bits and the bytes after it six bits each. U+20AC takes the
    // three-byte branch and gives E2 82 AC.
    static void AppendUTF8(uint32_t code, std::string& out)
    {
        if (code < 0x80)
            out += (char)code;
        else if (code < 0x800)
        {
            out += (char)(0xC0 | (code >> 6));
            out += (char)(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += (char)(0xE0 | (code >> 12));
            out += (char)(0x80 | ((code >> 6) & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        }
        else
        {
            out += (char)(0xF0 | (code >> 18));
            out += (char)(0x80 | ((code >> 12) & 0x3F));
            out += (char)(0x80 | ((code >> 6) & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        }
    }
    // False has two meanings: the opening tag is not here (no error recorded, cursor unmoved), or
    // the element began but its text is bad (error recorded). Callers tell them apart through
    // m_Error.
    bool ParseTextElement(const char* open, const char* close, std::string& out)
    {
        if (Expect(open))
            return ReadText(close, out);
        return false;
    }
    // Expects a freshly constructed value, since some branches set only the type and rely on the
    // defaults for the rest.
    bool ParseValue(PropertyListValue& value, int depth)
    {
        if (depth > kPropertyListMaxDepth)
            return Fail("the property list nests too deeply");
        SkipMisc();
        std::string text;
        if (Expect("<dict/>"))
            value.type = PropertyListValue::kDictionary;
        else if (Expect("<array/>"))
            value.type = PropertyListValue::kArray;
        else if (Expect("<string/>"))
            value.type = PropertyListValue::kString;
        else if (Expect("<true/>"))
        {
            value.type = PropertyListValue::kBoolean;
            value.boolean = true;
        }
        else if (Expect("<false/>"))
            value.type = PropertyListValue::kBoolean;
        else if (Expect("<dict>"))
            return ParseDictionary(value, depth);
        else if (Expect("<array>"))
            return ParseArray(value, depth);
        else if (ParseTextElement("<string>", "</string>", value.text))
            value.type = PropertyListValue::kString;
        else if (ParseTextElement("<date>", "</date>", value.text))
            value.type = PropertyListValue::kDate;
        else if (ParseTextElement("<data>", "</data>", value.text))
            value.type = PropertyListValue::kData;
        else if (ParseTextElement("<integer>", "</integer>", text))
        {
            // strtoll reports an out-of-range number only through errno, which it does not clear
            // on success, so it is zeroed first. The end checks refuse empty text and trailing
            // characters such as "12a".
            errno = 0;
            char* end = nullptr;
            value.integer = std::strtoll(text.c_str(), &end, 10);
            if (errno != 0 || end == text.c_str() || *end != '\0')
                return Fail("an integer that does not read");
            value.type = PropertyListValue::kInteger;
        }
        else if (ParseTextElement("<real>", "</real>", text))
        {
            char* end = nullptr;
            value.real = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0')
                return Fail("a real that does not read");
            value.type = PropertyListValue::kReal;
        }
        else
            return Fail("an element that is not a property-list value");
        // A matched branch is not proof of success. For <string><real>1</real></string> the string
        // branch fails on the inner markup with the cursor behind <string>, then the real branch
        // matches and reads 1; the recorded error still makes the result false.
        return m_Error.empty();
    }
    bool ParseDictionary(PropertyListValue& value, int depth)
    {
        value.type = PropertyListValue::kDictionary;
        for (;;)
        {
            SkipMisc();
            if (Expect("</dict>"))
                return true;
            std::string key;
            // When the key was found but its text was bad, ReadText's reason was recorded first
            // and stays.
            if (!ParseTextElement("<key>", "</key>", key))
                return Fail("a dictionary entry without its key");
            PropertyListValue entry;
            if (!ParseValue(entry, depth + 1))
                return false;
            // Duplicate keys are all kept, in document order; Find answers the first of them.
            value.entries.push_back({std::move(key), std::move(entry)});
        }
    }
    bool ParseArray(PropertyListValue& value, int depth)
    {
        value.type = PropertyListValue::kArray;
        for (;;)
        {
            SkipMisc();
            if (Expect("</array>"))
                return true;
            PropertyListValue element;
            if (!ParseValue(element, depth + 1))
                return false;
            value.elements.push_back(std::move(element));
        }
    }

    // A reference, not a copy: the text must outlive the parser.
    const std::string& m_Text;
    // Must not pass the text's size, because std::string::compare throws for a start beyond it.
    size_t m_At = 0;
    std::string m_Error;
};
}

// A linear search. The pointer leads into entries, so it is good only while this value lives and
// its entries are not changed.
const PropertyListValue* PropertyListValue::Find(const char* key) const
{
    if (type != kDictionary)
        return nullptr;
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

bool ParsePropertyList(const std::string& text, PropertyListValue& value, std::string& error)
{
    value = PropertyListValue {};
    PropertyListParser parser(text);
    if (parser.ParseDocument(value))
        return true;
    error = parser.Error();
    // Drops whatever was read before the failure. The error text is written on this path only, so
    // a success leaves the caller's string as it was.
    value = PropertyListValue {};
    return false;
}
