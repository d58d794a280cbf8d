// Reads or writes synchronised values and RPC arguments on a bit stream. Plain mode moves each
// value directly. Delta mode compares against the bytes of the previous state: an unchanged value
// costs one bit, and every value is appended to the new-state buffer (host byte order, back to
// back) for the next pass to compare against. Failed reads clear NoErrors and keep the prior value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

namespace RakNet
{
class BitStream;
}

class BitstreamPacker
{
public:
    static constexpr int32_t kMaxStringLength = 4096;

    BitstreamPacker(RakNet::BitStream& stream, bool reading);
    // previousState may be null with size 0: every prior is zero or empty.
    BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousState,
                    int32_t previousSize, bool reading);

    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    void Serialize(uint8_t& value);
    void Serialize(uint32_t& value);
    void Serialize(float& value, float maxDelta = 0.0f);
    void Serialize(Vector3f& value, float maxDelta = 0.0f);
    void Serialize(Quaternionf& value, float maxDelta = 0.0f);
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);
    // A byte array whose length both sides know.
    void Serialize(uint8_t* bytes, int32_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool NoErrors() const { return m_NoErrors; }
    int32_t GetReadPosition() const { return m_ReadPosition; }
    int32_t GetWritePosition() const { return m_WritePosition; }

private:
    bool IsDelta() const { return m_NewState != nullptr; }
    // Plain mode: a failed read keeps the value and clears NoErrors; a write marks a change.
    template<class T, class Read, class Write>
    void SerializePlain(T& value, Read read, Write write);
    template<class T>
    void SerializeNumber(T& value);
    template<class T>
    T ReadPrior();
    void ReadPriorBytes(std::string& prior);
    void Append(const void* bytes, size_t count);
    void AppendLengthPrefixed(const std::string& bytes);
    bool ReadChangedBit(bool& changed);

    RakNet::BitStream& m_Stream;
    const uint8_t* m_PreviousState = nullptr;
    int32_t m_PreviousSize = 0;
    int32_t m_ReadPosition = 0;
    std::vector<uint8_t>* m_NewState = nullptr;
    int32_t m_WritePosition = 0;
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_NoErrors = true;
};
