// Small transfer functors for the math tests: one records field names and types in order, one
// writes the binary form, one reads it back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Utilities/dynamic_array.h"

// Gives the type name that RecordingTransfer writes after a field's colon. The match is on the
// exact type, so a scalar outside the five listed here has no name and does not compile; a class
// type must offer a static GetTypeString().
template<class T>
const char* TestTypeName()
{
    if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "unsigned int";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "UInt16";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "UInt8";
    else
        return T::GetTypeString();
}

// Chooses the array branch of the transfers at compile time. Only dynamic_array matches, so a
// std::vector field would be treated as a class with its own Transfer.
template<class T>
struct IsDynamicArray : std::false_type {};
template<class T>
struct IsDynamicArray<dynamic_array<T>> : std::true_type {};

// Records "name:type" for every field, nested fields indented by two spaces per level, with
// " flags=N" for meta flags and " v=N" for a version other than 1.
struct RecordingTransfer
{
    std::vector<std::string> fields;
    // Nesting level of the field being recorded; Transfer raises it around a nested visit and
    // lowers it again, so siblings line up.
    int depth = 0;

    bool IsReading() const { return false; }
    bool ConvertEndianess() const { return false; }
    void Align() { fields.push_back(std::string(depth * 2, ' ') + "<align>"); }
    // Appends to the newest entry, so a type has to set its version before it transfers its first
    // field; then that entry is the type's own line, as in "v:Rectf v=2".
    void SetVersion(int version) { fields.back() += " v=" + std::to_string(version); }

    template<class T>
    void Transfer(T& value, const char* name, uint32_t metaFlags = 0)
    {
        const std::string flags = metaFlags != 0 ? " flags=" + std::to_string(metaFlags) : std::string();
        if constexpr (IsDynamicArray<T>::value)
        {
            fields.push_back(std::string(depth * 2, ' ') + name + ":vector" + flags);
            // Records one default-constructed element in place of the array's contents, so an
            // empty array still shows its element layout.
            typename T::value_type element;
            ++depth;
            Transfer(element, "data");
            --depth;
        }
        else
        {
            // Pushed before the visit below, because SetVersion called from there edits the last
            // entry.
            fields.push_back(std::string(depth * 2, ' ') + name + ":" + TestTypeName<T>() + flags);
            if constexpr (std::is_class_v<T>)
            {
                ++depth;
                value.Transfer(*this);
                --depth;
            }
        }
    }
};

// Binary write: arithmetic fields as their bytes, arrays as an i32 count then the elements.
struct BinaryWriteTestTransfer
{
    std::vector<uint8_t> bytes;

    bool IsReading() const { return false; }
    bool ConvertEndianess() const { return false; }
    void Align()
    {
        // Pads with zeros to a multiple of four: 5 bytes become 8, while 8 stay 8.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }

    void SetVersion(int) {}

    template<class T>
    void Transfer(T& value, const char*, uint32_t = 0)
    {
        if constexpr (IsDynamicArray<T>::value)
        {
            // A named copy, since Transfer binds a non-const reference and size() returns a
            // temporary.
            int32_t count = static_cast<int32_t>(value.size());
            Transfer(count, "size");
            for (auto& element : value)
                Transfer(element, "data");
        }
        else if constexpr (std::is_class_v<T>)
            value.Transfer(*this);
        else
        {
            // Takes the bytes in the host's order, with no padding between fields unless Align is
            // called.
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
            bytes.insert(bytes.end(), p, p + sizeof(T));
        }
    }
};

struct BinaryReadTestTransfer
{
    // Held by reference, so the vector has to outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t position = 0;

    explicit BinaryReadTestTransfer(const std::vector<uint8_t>& data) : bytes(data) {}

    bool IsReading() const { return true; }
    bool ConvertEndianess() const { return false; }
    // Rounds up as the writer's padding does: 5 + 3 = 8 stays 8 after masking, and 8 + 3 = 11
    // falls back to 8.
    void Align() { position = (position + 3) & ~size_t(3); }

    void SetVersion(int) {}

    template<class T>
    void Transfer(T& value, const char*, uint32_t = 0)
    {
        if constexpr (IsDynamicArray<T>::value)
        {
            int32_t count = 0;
            Transfer(count, "size");
            // Sized first, so that the loop below visits exactly the stored number of elements.
            value.resize(static_cast<size_t>(count));
            for (auto& element : value)
                Transfer(element, "data");
        }
        else if constexpr (std::is_class_v<T>)
            value.Transfer(*this);
        else
        {
            // Copied rather than read through a cast pointer, as the position need not be aligned
            // for T. The reads must mirror the writes, so that sizeof(T) bytes remain here.
            std::memcpy(&value, bytes.data() + position, sizeof(T));
            position += sizeof(T);
        }
    }
};
