// PrefsUtil: typed values in the engine's preferences, which hold only integers, floats and
// texts. Booleans are integers 1/0; 64-bit integers two integer halves; vectors, rotations and
// colours float arrays; arrays a byte block (a type byte, then little-endian 32-bit values, or
// bits for booleans) stored as Base64 text; text arrays a Base64 header of lengths, a separator
// and the texts. Readers check the block and log an error (never raise) when it is not what the
// caller asks for. Main thread only: the conversion state is one shared static set.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
class String;
}
namespace Managed
{
class Class;
}

class PrefsUtil : public System::Object
{
    VORNA_CLASS(PrefsUtil, System::Object)
public:
    // The type byte of a block; each member's name is the word errors use for the type.
    enum ArrayType : uint8_t
    {
        kArrayFloat = 0,
        kArrayInt32 = 1,
        kArrayBool = 2,
        kArrayString = 3,
        kArrayVector2 = 4,
        kArrayVector3 = 5,
        kArrayQuaternion = 6,
        kArrayColor = 7,
    };
    static const char* ArrayTypeName(int32_t type);

    // --- Scalars ---
    static bool SetBool(System::String* key, bool value);
    static bool GetBool(System::String* key);
    static bool GetBoolOrDefault(System::String* key, bool defaultValue);
    // Low half first; when the high half fails the low half is put back as it was, then the
    // preferences exception is raised again.
    static void SetLong(System::String* key, int64_t value);
    static int64_t GetLong(System::String* key);
    static int64_t GetLongOrDefault(System::String* key, int64_t defaultValue);
    static void SplitLong(int64_t value, int32_t& low, int32_t& high);
    static bool SetVector2(System::String* key, VornaEngine::Vector2 value);
    static bool SetVector3(System::String* key, VornaEngine::Vector3 value);
    static bool SetQuaternion(System::String* key, VornaEngine::Quaternion value);
    static bool SetColor(System::String* key, VornaEngine::Color value);
    static VornaEngine::Vector2 GetVector2(System::String* key);
    static VornaEngine::Vector3 GetVector3(System::String* key);
    static VornaEngine::Quaternion GetQuaternion(System::String* key);
    static VornaEngine::Color GetColor(System::String* key);
    static VornaEngine::Vector2 GetVector2OrDefault(System::String* key, VornaEngine::Vector2 defaultValue);
    static VornaEngine::Vector3 GetVector3OrDefault(System::String* key, VornaEngine::Vector3 defaultValue);
    static VornaEngine::Quaternion GetQuaternionOrDefault(System::String* key, VornaEngine::Quaternion defaultValue);
    static VornaEngine::Color GetColorOrDefault(System::String* key, VornaEngine::Color defaultValue);

    // --- Arrays: writers return false when refused or the store throws; readers answer an empty
    // array for an absent, corrupt or other-typed value; readers with a default answer size
    // copies of it when the key is absent (none for a size <= 0). ---
    static bool SetFloatArray(System::String* key, System::Array* values);
    static bool SetIntArray(System::String* key, System::Array* values);
    static bool SetBoolArray(System::String* key, System::Array* values);
    static bool SetStringArray(System::String* key, System::Array* values);
    static bool SetVector2Array(System::String* key, System::Array* values);
    static bool SetVector3Array(System::String* key, System::Array* values);
    static bool SetQuaternionArray(System::String* key, System::Array* values);
    static bool SetColorArray(System::String* key, System::Array* values);
    static Managed::Ref<System::Array> GetFloatArray(System::String* key);
    static Managed::Ref<System::Array> GetIntArray(System::String* key);
    static Managed::Ref<System::Array> GetBoolArray(System::String* key);
    static Managed::Ref<System::Array> GetStringArray(System::String* key);
    static Managed::Ref<System::Array> GetVector2Array(System::String* key);
    static Managed::Ref<System::Array> GetVector3Array(System::String* key);
    static Managed::Ref<System::Array> GetQuaternionArray(System::String* key);
    static Managed::Ref<System::Array> GetColorArray(System::String* key);
    static Managed::Ref<System::Array> GetFloatArrayOrDefault(System::String* key, float defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetIntArrayOrDefault(System::String* key, int32_t defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetBoolArrayOrDefault(System::String* key, bool defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetStringArrayOrDefault(System::String* key, System::String* defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetVector2ArrayOrDefault(System::String* key, VornaEngine::Vector2 defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetVector3ArrayOrDefault(System::String* key, VornaEngine::Vector3 defaultValue, int32_t defaultSize);
    static Managed::Ref<System::Array> GetQuaternionArrayOrDefault(System::String* key, VornaEngine::Quaternion defaultValue,
                                                                   int32_t defaultSize);
    static Managed::Ref<System::Array> GetColorArrayOrDefault(System::String* key, VornaEngine::Color defaultValue, int32_t defaultSize);

    // --- Blocks ---
    // Stores Base64 of the bytes; false for the preferences exception only (others pass on).
    static bool SaveBytes(System::String* key, System::Array* bytes);
    // Logs "<key> is a <type> array" for a stored block.
    static void ShowArrayType(System::String* key);
    // Resets the conversion state before a block is packed or unpacked.
    static void Initialize();
    static int32_t GetCursor() { return s_Cursor; }

    // One element's 32-bit values at the shared cursor, in the stored (little-endian) order.
    static void ConvertInt32ToBytes(int32_t value, uint8_t* block);
    static void ConvertFloatToBytes(float value, uint8_t* block);
    static int32_t ConvertBytesToInt32(const uint8_t* block);
    static float ConvertBytesToFloat(const uint8_t* block);
    // count of them in a row, exactly as count single conversions leave the block and the state.
    static void ConvertFloatsToBytes(const float* values, int32_t count, uint8_t* block);
    static void ConvertBytesToFloats(const uint8_t* block, float* values, int32_t count);

    // The generic pair of the numeric and vector arrays: values-per-element 32-bit values per
    // element, written and read by the converter at the shared cursor, count elements in a row
    // (exactly as that many single conversions leave the block and the state).
    using WriteConverter = void (*)(System::Array* source, uint8_t* block, int32_t count);
    using ReadConverter = void (*)(const uint8_t* block, void* elements, int32_t count);
    // False for the preferences exception only (others pass on).
    static bool SetArray(System::String* key, System::Array* values, uint8_t type, int32_t valuesPerElement, WriteConverter convert);
    // The elements (of elementClass) of a fitting block, else an empty array with the error logged.
    static Managed::Ref<System::Array> GetArray(System::String* key, const Managed::Class& elementClass, uint8_t type,
                                                int32_t valuesPerElement, ReadConverter convert);

private:
    static void ConvertTo4Bytes(uint8_t* block);
    static void ConvertFrom4Bytes(const uint8_t* block);
    static bool SetFloats(System::String* key, const float* values, int32_t count);

    static int32_t s_EndianDiff1;
    static int32_t s_EndianDiff2;
    static int32_t s_Cursor;
    static uint8_t s_ByteBlock[4];
};
