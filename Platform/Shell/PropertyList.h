// XML property lists (Info.plist, provisioning profiles) as data: dictionaries, arrays,
// strings, integers, reals, booleans, data and dates. Only the five predefined XML entities and
// character references are decoded; a document type is skipped without reading it, so no entity
// it declares is ever expanded. Nesting deeper than 64 levels is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PropertyListEntry;

struct PropertyListValue
{
    enum Type
    {
        kNone,
        kDictionary,
        kArray,
        kString,
        kInteger,
        kReal,
        kBoolean,
        kData,
        kDate,
    };

    Type type = kNone;
    // Strings, dates and the base64 text of data.
    std::string text;
    int64_t integer = 0;
    double real = 0.0;
    bool boolean = false;
    // A dictionary's keys and values in document order.
    std::vector<PropertyListEntry> entries;
    std::vector<PropertyListValue> elements;

    // A dictionary's value under the key; null when absent or not a dictionary.
    const PropertyListValue* Find(const char* key) const;
    bool IsTrue() const { return type == kBoolean && boolean; }
};

struct PropertyListEntry
{
    std::string key;
    PropertyListValue value;
};

// The document's top value; false (with why in error) for text that is not a property list.
bool ParsePropertyList(const std::string& text, PropertyListValue& value, std::string& error);
