#include "Runtime/CloudServices/JsonObjectViews.h"

#include <cstring>

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::CloudWebService
{
namespace
{
using JsonStringBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, EngineJsonAllocator<kMemCloudService>>;

// Names are compared by length and bytes.
JsonValue::ConstMemberIterator FindMember(const JsonValue& object, const char* name)
{
    const size_t length = std::strlen(name);
    for (JsonValue::ConstMemberIterator it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (it->name.GetStringLength() == length && std::memcmp(it->name.GetString(), name, length) == 0)
            return it;
    return object.MemberEnd();
}

// Hands the reader's events to the document and refuses a text nested deeper than kMaxJsonDepth:
// downloaded text must not decide how deep the engine's code recurses (the document's writers and
// readers walk it recursively).
class DepthBoundHandler
{
public:
    explicit DepthBoundHandler(JsonDocument& document) : m_Document(document) {}

    bool Null() { return m_Document.Null(); }
    bool Bool(bool value) { return m_Document.Bool(value); }
    bool Int(int value) { return m_Document.Int(value); }
    bool Uint(unsigned value) { return m_Document.Uint(value); }
    bool Int64(int64_t value) { return m_Document.Int64(value); }
    bool Uint64(uint64_t value) { return m_Document.Uint64(value); }
    bool Double(double value) { return m_Document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.RawNumber(text, length, copy); }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.String(text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.Key(text, length, copy); }
    bool StartObject() { return Enter() && m_Document.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --m_Depth;
        return m_Document.EndObject(count);
    }
    bool StartArray() { return Enter() && m_Document.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_Depth;
        return m_Document.EndArray(count);
    }

    bool TooDeep() const { return m_TooDeep; }

private:
    bool Enter()
    {
        m_TooDeep = ++m_Depth > kMaxJsonDepth;
        return !m_TooDeep;
    }

    JsonDocument& m_Document;
    int32_t m_Depth = 0;
    bool m_TooDeep = false;
};
}

template<class Value>
core::string WriteCompactJson(const Value& value)
{
    JsonStringBuffer buffer;
    rapidjson::Writer<JsonStringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, EngineJsonAllocator<kMemCloudService>> writer(buffer);
    value.Accept(writer);
    return core::string(buffer.GetString(), buffer.GetSize());
}

template core::string WriteCompactJson<JsonValue>(const JsonValue&);
template core::string WriteCompactJson<JsonDocument>(const JsonDocument&);

JsonObjectWriter::JsonObjectWriter(JsonObjectReader& reader, JsonValue& object)
    : m_Allocator(&reader.GetDocument().GetAllocator()), m_Object(&object)
{
}

bool JsonObjectWriter::HasMember(const char* name) const
{
    return m_Object->IsObject() && FindMember(*m_Object, name) != m_Object->MemberEnd();
}

bool JsonObjectWriter::Add(const char* name, JsonValue& value)
{
    if (!m_Object->IsObject() || HasMember(name))
        return false;
    JsonValue key(name, static_cast<rapidjson::SizeType>(std::strlen(name)), *m_Allocator);
    m_Object->AddMember(key, value, *m_Allocator);
    return true;
}

bool JsonObjectWriter::AddString(const char* name, const char* value)
{
    JsonValue text(value != nullptr ? value : "", *m_Allocator);
    return Add(name, text);
}

bool JsonObjectWriter::AddInt(const char* name, int32_t value)
{
    JsonValue number(value);
    return Add(name, number);
}

bool JsonObjectWriter::AddUInt(const char* name, uint32_t value)
{
    JsonValue number(value);
    return Add(name, number);
}

bool JsonObjectWriter::AddUInt64(const char* name, uint64_t value)
{
    JsonValue number(value);
    return Add(name, number);
}

bool JsonObjectWriter::AddBool(const char* name, bool value)
{
    JsonValue flag(value);
    return Add(name, flag);
}

bool JsonObjectWriter::AddStringArray(const char* name, const std::vector<core::string>& values)
{
    if (HasMember(name))
        return false;
    JsonValue array(rapidjson::kArrayType);
    for (const core::string& value : values)
        array.PushBack(JsonValue(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), *m_Allocator), *m_Allocator);
    return Add(name, array);
}

bool JsonObjectWriter::AddValue(const char* name, JsonValue& value)
{
    return Add(name, value);
}

bool JsonObjectWriter::RemoveMember(const char* name)
{
    if (!m_Object->IsObject())
        return false;
    JsonValue::ConstMemberIterator found = FindMember(*m_Object, name);
    if (found == m_Object->MemberEnd())
        return false;
    // RapidJSON's RemoveMember moves the last member into the gap.
    m_Object->RemoveMember(m_Object->MemberBegin() + (found - m_Object->MemberBegin()));
    return true;
}

void JsonObjectWriter::WriteText(core::string& out) const
{
    out = WriteCompactJson(*m_Object);
}

const JsonValue* JsonObjectReader::Find(const char* name) const
{
    if (!m_Value->IsObject())
        return nullptr;
    JsonValue::ConstMemberIterator found = FindMember(*m_Value, name);
    return found != m_Value->MemberEnd() ? &found->value : nullptr;
}

bool JsonObjectReader::GetBool(const char* name, bool fallback, bool& out) const
{
    const JsonValue* value = Find(name);
    const bool usable = value != nullptr && value->IsBool();
    out = usable ? value->GetBool() : fallback;
    return usable;
}

bool JsonObjectReader::GetString(const char* name, const char* fallback, core::string& out) const
{
    const JsonValue* value = Find(name);
    const bool usable = value != nullptr && value->IsString();
    out = usable ? core::string(value->GetString(), value->GetStringLength()) : core::string(fallback != nullptr ? fallback : "");
    return usable;
}

bool JsonObjectReader::GetInt(const char* name, int32_t fallback, int32_t& out) const
{
    const JsonValue* value = Find(name);
    const bool usable = value != nullptr && (value->IsInt64() || value->IsUint64());
    out = usable ? int32_t(value->IsInt64() ? value->GetInt64() : int64_t(value->GetUint64())) : fallback;
    return usable;
}

bool JsonObjectReader::GetUInt(const char* name, uint32_t fallback, uint32_t& out) const
{
    const JsonValue* value = Find(name);
    const bool usable = value != nullptr && (value->IsInt64() || value->IsUint64());
    out = usable ? uint32_t(value->IsUint64() ? value->GetUint64() : uint64_t(value->GetInt64())) : fallback;
    return usable;
}

bool JsonObjectReader::GetUInt64(const char* name, uint64_t fallback, uint64_t& out) const
{
    const JsonValue* value = Find(name);
    const bool usable = value != nullptr && (value->IsInt64() || value->IsUint64());
    out = usable ? (value->IsUint64() ? value->GetUint64() : uint64_t(value->GetInt64())) : fallback;
    return usable;
}

bool JsonObjectReader::TakeObject(const char* name, JsonValue& out)
{
    if (!m_Value->IsObject())
        return false;
    JsonValue::ConstMemberIterator found = FindMember(*m_Value, name);
    if (found == m_Value->MemberEnd())
        return false;
    JsonValue& member = (m_Value->MemberBegin() + (found - m_Value->MemberBegin()))->value;
    out = member;  // RapidJSON's assignment moves; the member is left null.
    return true;
}

int32_t JsonObjectReader::ArraySize() const
{
    return m_Value->IsArray() ? int32_t(m_Value->Size()) : 0;
}

bool JsonObjectReader::GetArrayInt(int32_t index, int32_t fallback, int32_t& out) const
{
    const bool usable = m_Value->IsArray() && index >= 0 && rapidjson::SizeType(index) < m_Value->Size() &&
                        ((*m_Value)[rapidjson::SizeType(index)].IsInt64() || (*m_Value)[rapidjson::SizeType(index)].IsUint64());
    if (!usable)
    {
        out = fallback;
        return false;
    }
    const JsonValue& element = (*m_Value)[rapidjson::SizeType(index)];
    out = int32_t(element.IsInt64() ? element.GetInt64() : int64_t(element.GetUint64()));
    return true;
}

bool JsonObjectReader::Parse(const char* text)
{
    rapidjson::StringStream stream(text != nullptr ? text : "");
    DepthBoundHandler handler(*m_Document);
    rapidjson::ParseResult result;
    // The iterative parse keeps the reader's own stack off the thread's.
    auto generator = [&](JsonDocument&) {
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        return !result.IsError();
    };
    m_Document->Populate(generator);
    if (result.IsError())
        m_Document->SetNull();
    m_Value = m_Document;
    if (handler.TooDeep())
        ErrorStringMsg("JSON text nested deeper than %d levels was refused.", int(kMaxJsonDepth));
    return !result.IsError();
}
}
