// What the script-field tests share: the started runtime with a script manager over the
// test assembly, byte builders for expected streams, one-call transfers of a managed object,
// and a log recorder.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// Expected bytes in either byte order; Raw appends bytes as they are (packed colours).
class ByteBuilder
{
public:
    explicit ByteBuilder(bool bigEndian = false) : m_BigEndian(bigEndian) {}

    template<class T>
    ByteBuilder& Value(T value)
    {
        if (m_BigEndian)
            value = SwapEndianBytes(value);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        return *this;
    }
    ByteBuilder& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    ByteBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    ByteBuilder& String(const std::string& text)
    {
        Value(int32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Align();
    }
    ByteBuilder& Reference(int32_t fileID) { return Value(fileID).Value(int64_t(0)); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    bool m_BigEndian;
};

std::vector<uint8_t> WriteScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, uint32_t flags = 0);
// The reader's end position; corrupted reports whether the reader recorded an error.
size_t ReadScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes, uint32_t flags = 0,
                        bool* corrupted = nullptr);
size_t ReadSwappedScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes,
                               uint32_t flags = 0, bool* corrupted = nullptr);

ScriptingObjectPtr ScriptingObjectNewConstructedForTests(ScriptingClassPtr klass);
template<class T>
Managed::Ref<T> NewScriptObject()
{
    return Managed::Ref<T>(reinterpret_cast<T*>(ScriptingObjectNewConstructedForTests(&T::StaticClass())));
}

// An engine object with a managed wrapper of class Texture2D; destroyed with DestroyTestObject.
Object* NewTestEngineObject(ScriptingObjectPtr* wrapper);
void DestroyTestObject(Object* object);

class ScriptFieldLog
{
public:
    ScriptFieldLog();
    ~ScriptFieldLog();
    ScriptFieldLog(const ScriptFieldLog&) = delete;
    ScriptFieldLog& operator=(const ScriptFieldLog&) = delete;

    const std::vector<std::string>& Messages() const { return m_Messages; }
    int Count(const std::string& text) const;

private:
    static void Record(const void* self, const char* message, const char* stripped, LogType type, bool);
    std::vector<std::string> m_Messages;
};
