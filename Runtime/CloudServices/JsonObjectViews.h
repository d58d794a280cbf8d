// The two views through which the analytics code adds and reads members of a JSON object: the
// writer never replaces or duplicates a member (an add of an existing name answers false), the
// reader answers false and writes the default when a member is missing or has another type.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/CloudServices/CloudJson.h"

namespace VornaEngine::CloudWebService
{
class JsonObjectReader;

// Objects and arrays nested deeper than this make a parse error.
constexpr int32_t kMaxJsonDepth = 64;

class JsonObjectWriter
{
public:
    JsonObjectWriter(JsonAllocator& allocator, JsonValue& object) : m_Allocator(&allocator), m_Object(&object) {}
    // The reader's document allocator over another object value.
    JsonObjectWriter(JsonObjectReader& reader, JsonValue& object);

    bool AddString(const char* name, const char* value);
    bool AddInt(const char* name, int32_t value);
    bool AddUInt(const char* name, uint32_t value);
    bool AddUInt64(const char* name, uint64_t value);
    bool AddBool(const char* name, bool value);
    bool AddStringArray(const char* name, const std::vector<core::string>& values);
    // Moves the value in; the source becomes null.
    bool AddValue(const char* name, JsonValue& value);
    // The object's last member takes the removed one's place.
    bool RemoveMember(const char* name);
    bool HasMember(const char* name) const;
    void WriteText(core::string& out) const;

    JsonAllocator& GetAllocator() const { return *m_Allocator; }
    JsonValue& GetObject() const { return *m_Object; }

private:
    bool Add(const char* name, JsonValue& value);

    JsonAllocator* m_Allocator;
    JsonValue* m_Object;
};

class JsonObjectReader
{
public:
    // Views the document's root.
    explicit JsonObjectReader(JsonDocument& document) : m_Document(&document), m_Value(&document) {}
    JsonObjectReader(JsonDocument& document, JsonValue& value) : m_Document(&document), m_Value(&value) {}

    bool GetBool(const char* name, bool fallback, bool& out) const;
    bool GetString(const char* name, const char* fallback, core::string& out) const;
    bool GetInt(const char* name, int32_t fallback, int32_t& out) const;
    bool GetUInt(const char* name, uint32_t fallback, uint32_t& out) const;
    bool GetUInt64(const char* name, uint64_t fallback, uint64_t& out) const;
    // Moves the member's value out (the member is left null).
    bool TakeObject(const char* name, JsonValue& out);
    int32_t ArraySize() const;
    bool GetArrayInt(int32_t index, int32_t fallback, int32_t& out) const;
    // Parses into the reader's document (its root); false on a parse error or a text nested deeper
    // than kMaxJsonDepth (logged).
    bool Parse(const char* text);

    JsonDocument& GetDocument() const { return *m_Document; }
    JsonValue& GetValue() const { return *m_Value; }

private:
    const JsonValue* Find(const char* name) const;

    JsonDocument* m_Document;
    JsonValue* m_Value;
};
}
