/*
 * Keeps typed values in PlayerPrefs, which holds only simple ones: a bool becomes an int, a long
 * becomes two ints, and vectors and arrays become Base64 text. Numeric arrays share one path:
 * SetArray packs a type tag and the elements into a block and stores its text, and GetArray
 * decodes the text, checks size and tag, and unpacks it. Bool and text arrays have layouts of
 * their own. The byte converters share a static cursor, so Initialize must run before each block
 * and one block must be finished before the next is begun. The array readers answer unusable data
 * with a logged error and an empty array, the bool-returning writers a store failure with false.
 */
#include "Game/Progress/PrefsUtil.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

using Managed::Ref;
using System::Array;
using System::String;
using VornaEngine::PlayerPrefs;
namespace PrefsNames = GameNames::Prefs;

// Index offsets that let the 4-byte converters keep the block little-endian on either kind of
// machine: both 0 on a little-endian one, 3 and 1 on a big-endian one. Initialize sets them.
int32_t PrefsUtil::s_EndianDiff1 = 0;
int32_t PrefsUtil::s_EndianDiff2 = 0;
// The next position in the block to write or read. It starts at 1 because byte 0 holds the type
// tag.
int32_t PrefsUtil::s_Cursor = 1;
// Holds the bytes of the one value being converted, in the machine's own order.
uint8_t PrefsUtil::s_ByteBlock[4] = {};

namespace prefsutil
{
std::string Utf8(String* text)
{
    const core::string utf8 = String::ToUTF8(text);
    return std::string(utf8.data(), utf8.size());
}

Ref<String> Text(const std::string& utf8)
{
    return String::New(utf8.data(), utf8.size());
}

void LogError(const std::string& message)
{
    VornaEngine::Debug::LogErrorMessage(Text(message).Get());
}

void LogCorrupt(String* key)
{
    LogError(PrefsNames::kCorruptValue + Utf8(key));
}

// A character's position is its six-bit value, so the order is fixed by the format.
constexpr char kBase64Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Each character's six bits placed for the four positions of a quad, with a bit above the 24 a
// quad decodes to for a character outside the alphabet.
struct Base64Values
{
    uint32_t placed[4][256] = {};
    constexpr Base64Values()
    {
        for (int position = 0; position < 4; ++position)
        {
            // Every byte starts out as invalid, and the 64 characters of the alphabet then
            // overwrite their own entries. "=" stays invalid, which is how stray padding is found.
            for (int c = 0; c < 256; ++c)
                placed[position][c] = 1u << 24;
            // For "B", value 1, this gives 1 << 18 at position 0 and 1 at position 3, so the four
            // entries of a quad can simply be ORed together.
            for (int i = 0; i < 64; ++i)
                placed[position][uint8_t(kBase64Characters[i])] = uint32_t(i) << (18 - 6 * position);
        }
    }
};
constexpr Base64Values kBase64Values;

// The two characters of every 12 bits, so that a group of three bytes takes two lookups.
struct Base64Pairs
{
    char pair[4096][2] = {};
    constexpr Base64Pairs()
    {
        for (int v = 0; v < 4096; ++v)
        {
            // For v = 65 both halves are 1, so the pair is "BB".
            pair[v][0] = kBase64Characters[v >> 6];
            pair[v][1] = kBase64Characters[v & 63];
        }
    }
};
constexpr Base64Pairs kBase64Pairs;

// RFC 4648 with padding and no line breaks, into out's 4 * ((count + 2) / 3) units.
template<class Unit>
void Base64EncodeInto(const uint8_t* bytes, size_t count, Unit* out)
{
    // i runs over whole groups of three and is left at the first of the zero, one or two bytes
    // that remain.
    size_t i = 0;
    for (; i + 3 <= count; i += 3, out += 4)
    {
        // The bytes of "Man" make 0x4D616E: the high 12 bits, 0x4D6, give "TW" and the low 12,
        // 0x16E, give "Fu".
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        const char* high = kBase64Pairs.pair[v >> 12];
        const char* low = kBase64Pairs.pair[v & 4095];
        out[0] = Unit(high[0]);
        out[1] = Unit(high[1]);
        out[2] = Unit(low[0]);
        out[3] = Unit(low[1]);
    }
    if (i < count)
    {
        // One or two bytes are left here. A single "M" becomes "TQ==", and two bytes fill three
        // characters and take one "=".
        const bool two = i + 2 == count;
        const uint32_t v = uint32_t(bytes[i]) << 16 | (two ? uint32_t(bytes[i + 1]) << 8 : 0u);
        out[0] = Unit(kBase64Characters[v >> 18]);
        out[1] = Unit(kBase64Characters[(v >> 12) & 63]);
        out[2] = Unit(two ? kBase64Characters[(v >> 6) & 63] : '=');
        out[3] = Unit('=');
    }
}

std::string Base64Encode(const uint8_t* bytes, size_t count)
{
    // The count is rounded up to whole groups: 4 bytes make 2 groups and 8 characters, and 0 bytes
    // make an empty text.
    std::string text(4 * ((count + 2) / 3), '\0');
    Base64EncodeInto(bytes, count, text.data());
    return text;
}

// Whether the text has a unit outside ASCII, which no character of the alphabet is (narrowed to
// a byte, it could pass for one). Bytes need no check: the tables reject every byte above 0x7f.
inline bool Base64HasWideUnit(const char*, size_t)
{
    return false;
}
inline bool Base64HasWideUnit(const char16_t* text, size_t size)
{
    char16_t bits = 0;
    // The units are ORed together so that one test at the end covers them all. Without it U+0141,
    // cut down to the byte 0x41, would be taken for "A".
    for (size_t i = 0; i < size; ++i)
        bits |= text[i];
    return bits >= 0x80;
}

// Strict: whole quads of the alphabet, "=" only as the last one or two characters; the bits a
// padded quad leaves over are ignored. The text is bytes or a managed string's units.
template<class Unit>
bool Base64Decode(const Unit* text, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (size % 4 != 0 || Base64HasWideUnit(text, size))
        return false;
    // An empty text is a valid empty block. Returning here also keeps the lines below from reading
    // text[size - 1] of a text that may be null.
    if (size == 0)
        return true;
    // The size is at least 4 by now, so both reads are in range. "TWE=" gives 1 and "TQ==" gives
    // 2.
    const size_t padding = text[size - 1] != Unit('=') ? 0 : text[size - 2] == Unit('=') ? 2 : 1;
    // Room for three bytes per quad, padded or not, because the quad step writes three each time.
    // The surplus is cut off at the end.
    bytes.resize(size / 4 * 3);
    uint8_t* out = bytes.data();
    const Unit* in = text;
    const auto& placed = kBase64Values.placed;
    // Collects the bits of all quads, so the loop needs no branch per character and a bad one
    // shows up in the single test after it.
    uint32_t invalid = 0;
    const auto quad = [&](uint32_t v) {
        invalid |= v;
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
        out += 3;
    };
    // The last quad is kept out of the loop because only there may "=" stand. In an earlier quad
    // the table marks it as invalid.
    const Unit* last = in + size - 4;
    for (; in != last; in += 4)
        quad(placed[0][uint8_t(in[0])] | placed[1][uint8_t(in[1])] | placed[2][uint8_t(in[2])] | placed[3][uint8_t(in[3])]);
    // Padding counts as zero bits.
    quad(placed[0][uint8_t(in[0])] | placed[1][uint8_t(in[1])] | (padding == 2 ? 0u : placed[2][uint8_t(in[2])]) |
         (padding != 0 ? 0u : placed[3][uint8_t(in[3])]));
    // Six-bit values placed in a quad fill bits 0 to 23, so anything above them comes from a
    // character outside the alphabet. The bytes written so far are then dropped.
    if ((invalid >> 24) != 0)
    {
        bytes.clear();
        return false;
    }
    // For "TQ==" this leaves 3 - 2 = 1 byte.
    bytes.resize(bytes.size() - padding);
    return true;
}

// A stored text's units (none for a missing text).
size_t StoredLength(const String* stored)
{
    return stored != nullptr ? size_t(stored->GetLength()) : 0;
}

// The stored text of a block; false for a missing key (nothing logged) or, with the error logged,
// for a text that is not Base64. The text is read first: only an empty one needs the key asked
// for, to tell an empty block from none.
bool ReadBlock(String* key, std::vector<uint8_t>& bytes)
{
    const Ref<String> stored = PlayerPrefs::GetStringOrEmpty(key);
    const size_t length = StoredLength(stored.Get());
    if (length == 0 && !PlayerPrefs::HasKey(key))
        return false;
    // An existing key with an empty text succeeds with no bytes at all, so callers have to check
    // the size before they read the tag.
    if (Base64Decode(stored ? stored->GetChars() : nullptr, length, bytes))
        return true;
    LogCorrupt(key);
    return false;
}

void LogWrongType(String* key, uint8_t expected)
{
    LogError(Utf8(key) + PrefsNames::kNotArrayOf + PrefsUtil::ArrayTypeName(expected) + PrefsNames::kArrayEnd);
}

// A writer of vector-like elements: the elements' components as floats, all in one run (the
// elements lie one after another, each its components alone).
template<class T, int Components>
void WriteComponents(Array* source, uint8_t* block, int32_t count)
{
    // The cast below treats the elements as one run of floats; a type with padding or an extra
    // member would put the floats out of step.
    static_assert(sizeof(T) == Components * sizeof(float));
    // An empty array has no element 0 to take the address of. The count is in elements, so two
    // Vector3 values pass on 6 floats.
    if (count > 0)
        PrefsUtil::ConvertFloatsToBytes(reinterpret_cast<const float*>(&source->At<T>(0)), Components * count, block);
}

template<class T, int Components>
void ReadComponents(const uint8_t* block, void* elements, int32_t count)
{
    static_assert(sizeof(T) == Components * sizeof(float));
    PrefsUtil::ConvertBytesToFloats(block, static_cast<float*>(elements), Components * count);
}

void WriteInt(Array* source, uint8_t* block, int32_t count)
{
    // Each call moves the shared cursor on by four, so the elements land one after another behind
    // the tag.
    for (int32_t i = 0; i < count; ++i)
        PrefsUtil::ConvertInt32ToBytes(source->At<int32_t>(i), block);
}

void ReadInt(const uint8_t* block, void* elements, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        static_cast<int32_t*>(elements)[i] = PrefsUtil::ConvertBytesToInt32(block);
}

template<class T>
Ref<Array> FilledArray(T value, int32_t size)
{
    // A negative size gives an empty array.
    Ref<Array> array = Array::NewOf<T>(size > 0 ? size : 0);
    for (int32_t i = 0; i < array->GetLength(); ++i)
        array->At<T>(i) = value;
    return array;
}

// Any exception of a bool-returning writer makes it answer false.
template<class Write>
bool WriteOrFalse(Write write)
{
    // Only managed exceptions turn into false; any other C++ exception passes through to the
    // caller.
    try
    {
        return write();
    }
    catch (const Managed::ManagedException&)
    {
        return false;
    }
}

std::string LongKey(String* key, const char* suffix)
{
    return Utf8(key) + suffix;
}
}


const char* PrefsUtil::ArrayTypeName(int32_t type)
{
    // The position in this list is the tag number written to the store, so reordering it would
    // misname existing data.
    static const char* const kNames[] = {"Float", "Int32", "Bool", "String", "Vector2", "Vector3", "Quaternion", "Color"};
    // The range check matters because ShowArrayType passes a byte straight from the store, which
    // can be anything up to 255.
    return type >= 0 && type < 8 ? kNames[type] : "Unknown";
}

// --- Scalars ---

bool PrefsUtil::SetBool(String* key, bool value)
{
    return prefsutil::WriteOrFalse([&] {
        PlayerPrefs::SetIntChecked(key, value ? 1 : 0);
        return true;
    });
}

bool PrefsUtil::GetBool(String* key)
{
    // Only a stored 1 is true; a missing key or any other number reads as false.
    return PlayerPrefs::GetInt(key, 0) == 1;
}

bool PrefsUtil::GetBoolOrDefault(String* key, bool defaultValue)
{
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Cuts the value into its lower and upper 32 bits. 4294967301, which is 2^32 + 5, gives low 5 and
// high 1, while -1 gives -1 for both.
void PrefsUtil::SplitLong(int64_t value, int32_t& low, int32_t& high)
{
    low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
    high = static_cast<int32_t>(value >> 32);
}

void PrefsUtil::SetLong(String* key, int64_t value)
{
    int32_t low, high;
    SplitLong(value, low, high);
    const Ref<String> lowKey = prefsutil::Text(prefsutil::LongKey(key, PrefsNames::kLongLowSuffix));
    const Ref<String> highKey = prefsutil::Text(prefsutil::LongKey(key, PrefsNames::kLongHighSuffix));
    // Taken before anything is written, since the undo below needs the old state. The flag tells a
    // stored 0 from a key that did not exist.
    const bool hadLow = PlayerPrefs::HasKey(lowKey.Get());
    const int32_t previousLow = PlayerPrefs::GetInt(lowKey.Get(), 0);
    // Outside the try: if this write raises, the high half has not been touched and there is
    // nothing to put back.
    PlayerPrefs::SetIntChecked(lowKey.Get(), low);
    try
    {
        PlayerPrefs::SetIntChecked(highKey.Get(), high);
    }
    catch (const Managed::Thrown<VornaEngine::PreferenceStoreException>&)
    {
        // Never half a value: the low half goes back to what it was.
        if (hadLow)
            PlayerPrefs::TrySetInt(lowKey.Get(), previousLow);
        else
            PlayerPrefs::DeleteKey(lowKey.Get());
        // Passed on after the undo, so unlike the bool-returning writers this one reports a store
        // failure by exception.
        throw;
    }
}

int64_t PrefsUtil::GetLongOrDefault(String* key, int64_t defaultValue)
{
    int32_t defaultLow, defaultHigh;
    // The default is split in the same way as a stored value, so with both keys missing the halves
    // join up to the default again.
    SplitLong(defaultValue, defaultLow, defaultHigh);
    // Made unsigned so that a low half with its top bit set isn't sign-extended over the high
    // half: high 1 and low -1 give 8589934591.
    const uint32_t low = static_cast<uint32_t>(PlayerPrefs::GetInt(prefsutil::Text(prefsutil::LongKey(key, PrefsNames::kLongLowSuffix)).Get(), defaultLow));
    const int32_t high = PlayerPrefs::GetInt(prefsutil::Text(prefsutil::LongKey(key, PrefsNames::kLongHighSuffix)).Get(), defaultHigh);
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(high)) << 32 | low);
}

int64_t PrefsUtil::GetLong(String* key)
{
    return GetLongOrDefault(key, 0);
}

// Copies the components into a managed array and stores that as a float array. A vector therefore
// carries the Float tag, and GetVector3Array on a key written by SetVector3 logs a wrong type and
// gives an empty array. A Vector3 takes 1 + 3 * 4 = 13 bytes, or 20 characters of text.
bool PrefsUtil::SetFloats(String* key, const float* values, int32_t count)
{
    Ref<Array> array = Array::NewOf<float>(count);
    for (int32_t i = 0; i < count; ++i)
        array->At<float>(i) = values[i];
    return SetFloatArray(key, array.Get());
}

bool PrefsUtil::SetVector2(String* key, VornaEngine::Vector2 value)
{
    // Passes the address of the first component and relies on the others following it directly in
    // memory, as do the three setters below.
    return SetFloats(key, &value.x, 2);
}

bool PrefsUtil::SetVector3(String* key, VornaEngine::Vector3 value)
{
    return SetFloats(key, &value.x, 3);
}

bool PrefsUtil::SetQuaternion(String* key, VornaEngine::Quaternion value)
{
    return SetFloats(key, &value.x, 4);
}

bool PrefsUtil::SetColor(String* key, VornaEngine::Color value)
{
    return SetFloats(key, &value.r, 4);
}

namespace prefsutil
{
// The first Components floats of the stored float array into the value, when there are enough.
template<class T, int Components>
T FloatsOr(String* key, T fallback)
{
    Ref<Array> floats = PrefsUtil::GetFloatArray(key);
    // GetFloatArray answers a missing or damaged value with an empty array, so this one test
    // covers those cases as well as too few floats. Extra floats are ignored.
    if (floats->GetLength() < Components)
        return fallback;
    T value = fallback;
    float* components = reinterpret_cast<float*>(&value);
    for (int c = 0; c < Components; ++c)
        components[c] = floats->At<float>(c);
    return value;
}
}

VornaEngine::Vector2 PrefsUtil::GetVector2(String* key)
{
    return prefsutil::FloatsOr<VornaEngine::Vector2, 2>(key, VornaEngine::Vector2 {0.0f, 0.0f});
}

VornaEngine::Vector3 PrefsUtil::GetVector3(String* key)
{
    return prefsutil::FloatsOr<VornaEngine::Vector3, 3>(key, VornaEngine::Vector3 {0.0f, 0.0f, 0.0f});
}

VornaEngine::Quaternion PrefsUtil::GetQuaternion(String* key)
{
    // The fallback is the identity because four zeros would not be a rotation.
    return prefsutil::FloatsOr<VornaEngine::Quaternion, 4>(key, VornaEngine::Quaternion::GetIdentity());
}

VornaEngine::Color PrefsUtil::GetColor(String* key)
{
    return prefsutil::FloatsOr<VornaEngine::Color, 4>(key, VornaEngine::Color {0.0f, 0.0f, 0.0f, 0.0f});
}

VornaEngine::Vector2 PrefsUtil::GetVector2OrDefault(String* key, VornaEngine::Vector2 defaultValue)
{
    // The default stands in for a missing key only. A key that exists but can't be read gives the
    // plain getter's fallback, here the zero vector; the three methods below work alike.
    return PlayerPrefs::HasKey(key) ? GetVector2(key) : defaultValue;
}

VornaEngine::Vector3 PrefsUtil::GetVector3OrDefault(String* key, VornaEngine::Vector3 defaultValue)
{
    return PlayerPrefs::HasKey(key) ? GetVector3(key) : defaultValue;
}

VornaEngine::Quaternion PrefsUtil::GetQuaternionOrDefault(String* key, VornaEngine::Quaternion defaultValue)
{
    return PlayerPrefs::HasKey(key) ? GetQuaternion(key) : defaultValue;
}

VornaEngine::Color PrefsUtil::GetColorOrDefault(String* key, VornaEngine::Color defaultValue)
{
    return PlayerPrefs::HasKey(key) ? GetColor(key) : defaultValue;
}

// --- The conversion state ---

void PrefsUtil::Initialize()
{
    // On a little-endian machine the first byte in memory of the number 1 is 1, on a big-endian
    // one it is 0.
    uint32_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    const bool littleEndian = first == 1;
    s_EndianDiff1 = littleEndian ? 0 : 3;
    s_EndianDiff2 = littleEndian ? 0 : 1;
    s_Cursor = 1;
}

// Appends the byte block at the cursor in little-endian order. On a big-endian machine the offsets
// 3 and 1 pick bytes 3, 2, 1, 0. The block must have four bytes left, as nothing is checked here.
void PrefsUtil::ConvertTo4Bytes(uint8_t* block)
{
    block[s_Cursor] = s_ByteBlock[s_EndianDiff1];
    block[s_Cursor + 1] = s_ByteBlock[1 + s_EndianDiff2];
    block[s_Cursor + 2] = s_ByteBlock[2 - s_EndianDiff2];
    block[s_Cursor + 3] = s_ByteBlock[3 - s_EndianDiff1];
    s_Cursor += 4;
}

// The mirror image of ConvertTo4Bytes: the same offsets, applied to the target instead of the
// source.
void PrefsUtil::ConvertFrom4Bytes(const uint8_t* block)
{
    s_ByteBlock[s_EndianDiff1] = block[s_Cursor];
    s_ByteBlock[1 + s_EndianDiff2] = block[s_Cursor + 1];
    s_ByteBlock[2 - s_EndianDiff2] = block[s_Cursor + 2];
    s_ByteBlock[3 - s_EndianDiff1] = block[s_Cursor + 3];
    s_Cursor += 4;
}

void PrefsUtil::ConvertInt32ToBytes(int32_t value, uint8_t* block)
{
    std::memcpy(s_ByteBlock, &value, 4);
    ConvertTo4Bytes(block);
}

void PrefsUtil::ConvertFloatToBytes(float value, uint8_t* block)
{
    std::memcpy(s_ByteBlock, &value, 4);
    ConvertTo4Bytes(block);
}

void PrefsUtil::ConvertFloatsToBytes(const float* values, int32_t count, uint8_t* block)
{
    // Needed for the fast path, where values + count - 1 would point before the first value if the
    // count were 0.
    if (count <= 0)
        return;
    // In the machine's own (little-endian) order the bytes go across as they are; the byte
    // block keeps the last value, as a single conversion leaves it.
    if (s_EndianDiff1 == 0 && s_EndianDiff2 == 0)
    {
        std::memcpy(block + s_Cursor, values, size_t(count) * 4);
        std::memcpy(s_ByteBlock, values + count - 1, 4);
        s_Cursor += count * 4;
        return;
    }
    // A big-endian machine has to turn each value's bytes round, so they go one by one.
    for (int32_t i = 0; i < count; ++i)
        ConvertFloatToBytes(values[i], block);
}

void PrefsUtil::ConvertBytesToFloats(const uint8_t* block, float* values, int32_t count)
{
    if (count <= 0)
        return;
    if (s_EndianDiff1 == 0 && s_EndianDiff2 == 0)
    {
        // Copied rather than read through a float pointer, since the floats start at offset 1 of
        // the block and so aren't aligned.
        std::memcpy(values, block + s_Cursor, size_t(count) * 4);
        std::memcpy(s_ByteBlock, block + s_Cursor + (count - 1) * 4, 4);
        s_Cursor += count * 4;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        values[i] = ConvertBytesToFloat(block);
}

int32_t PrefsUtil::ConvertBytesToInt32(const uint8_t* block)
{
    ConvertFrom4Bytes(block);
    int32_t value;
    std::memcpy(&value, s_ByteBlock, 4);
    return value;
}

float PrefsUtil::ConvertBytesToFloat(const uint8_t* block)
{
    ConvertFrom4Bytes(block);
    float value;
    std::memcpy(&value, s_ByteBlock, 4);
    return value;
}

// --- Blocks ---

namespace prefsutil
{
// Stores Base64 of the bytes; false for the preferences exception only (others pass on).
bool SaveBlock(String* key, const uint8_t* data, size_t count)
{
    // The text of a block up to a kilobyte (as SetArray packs on the stack) is encoded on the
    // stack too; a longer one on the heap.
    char16_t local[4 * ((1024 + 2) / 3)];
    std::u16string heap;
    // 1024 bytes need 342 groups and so 1368 units, exactly the size of the stack buffer.
    const size_t units = 4 * ((count + 2) / 3);
    char16_t* text = local;
    if (units > std::size(local))
    {
        heap.resize(units);
        text = heap.data();
    }
    // With a count of 0 nothing is read, so data may be null, and an empty text is stored.
    Base64EncodeInto(data, count, text);
    try
    {
        PlayerPrefs::SetStringChecked(key, String::New(text, static_cast<int32_t>(units)).Get());
        return true;
    }
    catch (const Managed::Thrown<VornaEngine::PreferenceStoreException>&)
    {
        return false;
    }
}
}

bool PrefsUtil::SaveBytes(String* key, Array* bytes)
{
    const int32_t count = bytes != nullptr ? bytes->GetLength() : 0;
    // A null or empty array still writes the key, with an empty text. ReadBlock can then tell this
    // empty block from a missing one.
    return prefsutil::SaveBlock(key, count > 0 ? &bytes->At<uint8_t>(0) : nullptr, static_cast<size_t>(count));
}

// Packs the tag and the converted elements into one block and stores it. valuesPerElement counts
// the four-byte values of an element and must match what the converter writes, because the block's
// size is worked out from it alone.
bool PrefsUtil::SetArray(String* key, Array* values, uint8_t type, int32_t valuesPerElement, WriteConverter convert)
{
    const int32_t count = values != nullptr ? values->GetLength() : 0;
    // Worked out in 64 bits: 200 million colours would need 3.2 billion bytes, more than an int32
    // can hold. The extra byte is the tag.
    const int64_t size = int64_t(4) * valuesPerElement * count + 1;
    // A block of up to a kilobyte is packed on the stack; a larger one in a managed array, whose
    // allocation raises what the managed layer raises for a size it cannot have.
    uint8_t local[1024];
    Ref<Array> block;
    uint8_t* bytes = local;
    // 255 floats take 1021 bytes and stay on the stack; 256 take 1025 and go to a managed array,
    // which the block reference keeps alive until the text is stored.
    if (size > int64_t(sizeof(local)))
    {
        block = Array::NewOf<uint8_t>(size);
        bytes = &block->At<uint8_t>(0);
    }
    else
        std::memset(local, 0, size_t(size));
    bytes[0] = type;
    // Must come before the converter, which writes from the cursor on and would otherwise go on
    // where the last block ended.
    Initialize();
    convert(values, bytes, count);
    return prefsutil::SaveBlock(key, bytes, static_cast<size_t>(size));
}

Ref<Array> PrefsUtil::GetArray(String* key, const Managed::Class& elementClass, uint8_t type, int32_t valuesPerElement,
                               ReadConverter convert)
{
    std::vector<uint8_t> bytes;
    if (!prefsutil::ReadBlock(key, bytes))
        return Array::New(elementClass, 0);
    const size_t elementBytes = size_t(4) * valuesPerElement;
    // The empty test comes first because size() - 1 would wrap round for no bytes. The size is
    // checked before the tag, so a single Vector3 (12 bytes behind the tag) read as Vector2
    // elements of 8 bytes is logged as corrupt, not as a wrong type.
    if (bytes.empty() || (bytes.size() - 1) % elementBytes != 0)
    {
        prefsutil::LogCorrupt(key);
        return Array::New(elementClass, 0);
    }
    if (bytes[0] != type)
    {
        prefsutil::LogWrongType(key, type);
        return Array::New(elementClass, 0);
    }
    const int32_t count = static_cast<int32_t>((bytes.size() - 1) / elementBytes);
    Ref<Array> result = Array::New(elementClass, count);
    Initialize();
    // An empty array has no first element whose address could be taken.
    if (count > 0)
        convert(bytes.data(), result->GetElementAddress(0, static_cast<uint32_t>(elementBytes)), count);
    return result;
}

void PrefsUtil::ShowArrayType(String* key)
{
    std::vector<uint8_t> bytes;
    const Ref<String> stored = PlayerPrefs::GetStringOrEmpty(key);
    // A diagnostic aid that stays silent when there is no tag to show: for a missing key, an empty
    // text or one that isn't Base64.
    if (!prefsutil::Base64Decode(stored ? stored->GetChars() : nullptr, prefsutil::StoredLength(stored.Get()), bytes) || bytes.empty())
        return;
    VornaEngine::Debug::LogMessage(prefsutil::Text(prefsutil::Utf8(key) + PrefsNames::kShowArrayType + ArrayTypeName(bytes[0]) + PrefsNames::kArrayEnd).Get());
}

// --- Numeric and vector arrays ---

#define PREFS_UTIL_ARRAY(Name, Element, Type, Components, Write, Read)                                                             \
    bool PrefsUtil::Set##Name##Array(String* key, Array* values)                                                                    \
    {                                                                                                                               \
        return prefsutil::WriteOrFalse([&] { return SetArray(key, values, Type, Components, Write); });                                        \
    }                                                                                                                               \
    Ref<Array> PrefsUtil::Get##Name##Array(String* key)                                                                             \
    {                                                                                                                               \
        return GetArray(key, Managed::ClassOf<Element>::Get(), Type, Components, Read);                                            \
    }                                                                                                                               \
    Ref<Array> PrefsUtil::Get##Name##ArrayOrDefault(String* key, Element defaultValue, int32_t defaultSize)                         \
    {                                                                                                                               \
        return PlayerPrefs::HasKey(key) ? Get##Name##Array(key) : prefsutil::FilledArray<Element>(defaultValue, defaultSize);                 \
    }
// Each use makes the setter, the getter and the getter with a default for one element type. The
// component count appears both as the macro argument, which sizes the block, and in the converter
// templates, and the two must agree. The converters are in brackets because the comma in their
// template arguments would otherwise split the macro's.
PREFS_UTIL_ARRAY(Float, float, kArrayFloat, 1, (prefsutil::WriteComponents<float, 1>), (prefsutil::ReadComponents<float, 1>))
PREFS_UTIL_ARRAY(Int, int32_t, kArrayInt32, 1, prefsutil::WriteInt, prefsutil::ReadInt)
PREFS_UTIL_ARRAY(Vector2, VornaEngine::Vector2, kArrayVector2, 2, (prefsutil::WriteComponents<VornaEngine::Vector2, 2>),
                 (prefsutil::ReadComponents<VornaEngine::Vector2, 2>))
PREFS_UTIL_ARRAY(Vector3, VornaEngine::Vector3, kArrayVector3, 3, (prefsutil::WriteComponents<VornaEngine::Vector3, 3>),
                 (prefsutil::ReadComponents<VornaEngine::Vector3, 3>))
PREFS_UTIL_ARRAY(Quaternion, VornaEngine::Quaternion, kArrayQuaternion, 4, (prefsutil::WriteComponents<VornaEngine::Quaternion, 4>),
                 (prefsutil::ReadComponents<VornaEngine::Quaternion, 4>))
PREFS_UTIL_ARRAY(Color, VornaEngine::Color, kArrayColor, 4, (prefsutil::WriteComponents<VornaEngine::Color, 4>), (prefsutil::ReadComponents<VornaEngine::Color, 4>))
#undef PREFS_UTIL_ARRAY

// --- Bool arrays: the count at bytes 1–4, then one bit per element ---

bool PrefsUtil::SetBoolArray(String* key, Array* values)
{
    return prefsutil::WriteOrFalse([&] {
        const int32_t count = values != nullptr ? values->GetLength() : 0;
        // One byte for the tag, four for the count and the bits rounded up to whole bytes: 10
        // elements take 2 + 5 = 7 bytes.
        Ref<Array> block = Array::NewOf<uint8_t>((int64_t(count) + 7) / 8 + 5);
        uint8_t* bytes = &block->At<uint8_t>(0);
        bytes[0] = kArrayBool;
        for (int32_t i = 0; i < count; ++i)
        {
            // Element 9 is bit 1 of byte 6. Only true elements are written, as the new array
            // starts out zeroed.
            if (values->At<bool>(i))
                bytes[5 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
        // Puts the cursor at 1, so the count lands in bytes 1 to 4, between the tag and the bits.
        Initialize();
        ConvertInt32ToBytes(count, bytes);
        return SaveBytes(key, block.Get());
    });
}

Ref<Array> PrefsUtil::GetBoolArray(String* key)
{
    std::vector<uint8_t> bytes;
    if (!prefsutil::ReadBlock(key, bytes))
        return Array::NewOf<bool>(0);
    // Tag and count alone take five bytes. The test also keeps the subtraction of 5 further down
    // from wrapping round.
    if (bytes.size() < 5)
    {
        prefsutil::LogCorrupt(key);
        return Array::NewOf<bool>(0);
    }
    if (bytes[0] != kArrayBool)
    {
        prefsutil::LogError(prefsutil::Utf8(key) + PrefsNames::kNotBoolArray);
        return Array::NewOf<bool>(0);
    }
    Initialize();
    const int32_t count = ConvertBytesToInt32(bytes.data());
    // A negative count, or more elements than the block has bits, is a damaged block (and no
    // stored count may make the reader allocate what the block never held).
    const int64_t storedBits = int64_t(bytes.size() - 5) * 8;
    // A block of 7 bytes has 16 bits, so a count of 10 passes and one of 17 doesn't. The unused
    // bits of the last byte can't be told from elements, which is why the count is stored.
    if (count < 0 || count > storedBits)
    {
        prefsutil::LogCorrupt(key);
        return Array::NewOf<bool>(0);
    }
    Ref<Array> result = Array::NewOf<bool>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        result->At<bool>(i) = ((bytes[5 + static_cast<size_t>(i) / 8] >> (i % 8)) & 1u) != 0;
    }
    return result;
}

Ref<Array> PrefsUtil::GetBoolArrayOrDefault(String* key, bool defaultValue, int32_t defaultSize)
{
    return PlayerPrefs::HasKey(key) ? GetBoolArray(key) : prefsutil::FilledArray<bool>(defaultValue, defaultSize);
}

// --- Text arrays: Base64 of (3, one length byte per text), the separator, then the texts ---

bool PrefsUtil::SetStringArray(String* key, Array* values)
{
    return prefsutil::WriteOrFalse([&] {
        const int32_t count = values != nullptr ? values->GetLength() : 0;
        // The tag plus one length byte per text; an empty array still has the tag.
        std::vector<uint8_t> header(static_cast<size_t>(count) + 1);
        header[0] = kArrayString;
        Initialize();
        std::u16string texts;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* text = static_cast<String*>(values->GetRef(i));
            // A null or overlong text ends the call before the store is touched, so the key keeps
            // its earlier value.
            if (text == nullptr)
            {
                prefsutil::LogError(PrefsNames::kNullString + prefsutil::Utf8(key));
                return false;
            }
            // 255 UTF-16 units is the most a single length byte can tell.
            if (text->GetLength() >= 256)
            {
                prefsutil::LogError(PrefsNames::kLongString + prefsutil::Utf8(key));
                return false;
            }
            header[static_cast<size_t>(s_Cursor)] = static_cast<uint8_t>(text->GetLength());
            ++s_Cursor;
            texts.append(text->GetChars(), static_cast<size_t>(text->GetLength()));
        }
        // The texts "ab" and "c" give the header bytes 3, 2, 1 and so "AwIB", followed by the
        // separator and then "abc" with nothing in between.
        const std::string encoded = prefsutil::Base64Encode(header.data(), header.size()) + PrefsNames::kStringArraySeparator;
        // Base64 is plain ASCII, so each byte widens to one unit. The texts themselves are
        // appended unencoded.
        std::u16string stored(encoded.begin(), encoded.end());
        stored += texts;
        PlayerPrefs::SetStringChecked(key, String::New(stored.data(), static_cast<int32_t>(stored.size())).Get());
        return true;
    });
}

Ref<Array> PrefsUtil::GetStringArray(String* key)
{
    if (!PlayerPrefs::HasKey(key))
        return Array::NewOf<Ref<String>>(0);
    const Ref<String> stored = PlayerPrefs::GetStringOrEmpty(key);
    const char16_t* units = stored->GetChars();
    const int32_t length = stored->GetLength();
    int32_t separator = -1;
    // Stops at the first separator, so the same character inside one of the texts does no harm.
    for (int32_t i = 0; i < length && separator < 0; ++i)
    {
        if (units[i] == char16_t(PrefsNames::kStringArraySeparator))
            separator = i;
    }
    std::vector<uint8_t> header;
    // Even an empty array has a one-byte header, which takes 4 characters, so a separator before
    // position 4, or none at all (-1), means damage.
    if (separator < 4 || !prefsutil::Base64Decode(units, size_t(separator), header) || header.empty())
    {
        prefsutil::LogCorrupt(key);
        return Array::NewOf<Ref<String>>(0);
    }
    if (header[0] != kArrayString)
    {
        prefsutil::LogError(prefsutil::Utf8(key) + PrefsNames::kNotStringArray);
        return Array::NewOf<Ref<String>>(0);
    }
    // The cursor walks over the length bytes here, starting at 1 behind the tag.
    Initialize();
    const int32_t count = static_cast<int32_t>(header.size()) - 1;
    Ref<Array> result = Array::NewOf<Ref<String>>(count);
    int32_t at = separator + 1;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t textLength = header[static_cast<size_t>(s_Cursor)];
        ++s_Cursor;
        // Tested before the units are read. If the lengths promise more than the text holds, the
        // whole result is dropped and not just the last text. Units left over after the last text
        // are not looked at.
        if (length < at + textLength)
        {
            prefsutil::LogCorrupt(key);
            return Array::NewOf<Ref<String>>(0);
        }
        result->SetRef(i, String::New(units + at, textLength).Get());
        at += textLength;
    }
    return result;
}

Ref<Array> PrefsUtil::GetStringArrayOrDefault(String* key, String* defaultValue, int32_t defaultSize)
{
    // As with the other getters, an existing but damaged value gives an empty array, not the
    // defaults.
    if (PlayerPrefs::HasKey(key))
        return GetStringArray(key);
    Ref<Array> array = Array::NewOf<Ref<String>>(defaultSize > 0 ? defaultSize : 0);
    // All slots refer to the same string object.
    for (int32_t i = 0; i < array->GetLength(); ++i)
        array->SetRef(i, defaultValue);
    return array;
}

VORNA_CLASS_BEGIN(PrefsUtil, "", "PrefsUtil", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(SetBool);
    VORNA_METHOD(GetBool);
    // The managed side knows both getters as GetBool and tells them apart by their parameters;
    // GetLong below is registered the same way.
    VORNA_NAMED_METHOD("GetBool", GetBoolOrDefault);
    VORNA_METHOD(SetLong);
    VORNA_METHOD(GetLong);
    VORNA_NAMED_METHOD("GetLong", GetLongOrDefault);
    VORNA_METHOD(SetVector2);
    VORNA_METHOD(SetVector3);
    VORNA_METHOD(SetQuaternion);
    VORNA_METHOD(SetColor);
    VORNA_METHOD(GetVector2);
    VORNA_METHOD(GetVector3);
    VORNA_METHOD(GetQuaternion);
    VORNA_METHOD(GetColor);
    VORNA_METHOD(SetFloatArray);
    VORNA_METHOD(SetIntArray);
    VORNA_METHOD(SetBoolArray);
    VORNA_METHOD(SetStringArray);
    VORNA_METHOD(SetVector2Array);
    VORNA_METHOD(SetVector3Array);
    VORNA_METHOD(SetQuaternionArray);
    VORNA_METHOD(SetColorArray);
    VORNA_METHOD(GetFloatArray);
    VORNA_METHOD(GetIntArray);
    VORNA_METHOD(GetBoolArray);
    VORNA_METHOD(GetStringArray);
    VORNA_METHOD(GetVector2Array);
    VORNA_METHOD(GetVector3Array);
    VORNA_METHOD(GetQuaternionArray);
    VORNA_METHOD(GetColorArray);
    VORNA_METHOD(SaveBytes);
    VORNA_METHOD(ShowArrayType);
    VORNA_METHOD(Initialize);
VORNA_CLASS_END
