#include "Runtime/Network/BitstreamPacker.h"

#include <cmath>
#include <cstring>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"

BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, bool reading)
    : m_Stream(stream)
    , m_Reading(reading)
{
}

BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newState,
                                 const uint8_t* previousState, int32_t previousSize, bool reading)
    : m_Stream(stream)
    , m_PreviousState(previousState)
    , m_PreviousSize(previousState != nullptr && previousSize > 0 ? previousSize : 0)
    , m_NewState(newState)
    , m_Reading(reading)
{
}

template<class T>
T BitstreamPacker::ReadPrior()
{
    T prior{};
    if (m_ReadPosition >= 0 && int64_t(m_ReadPosition) + int64_t(sizeof(T)) <= m_PreviousSize)
        std::memcpy(&prior, m_PreviousState + m_ReadPosition, sizeof(T));
    m_ReadPosition += int32_t(sizeof(T));
    return prior;
}

void BitstreamPacker::Append(const void* bytes, size_t count)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    m_NewState->insert(m_NewState->end(), data, data + count);
    m_WritePosition += int32_t(count);
}

void BitstreamPacker::AppendLengthPrefixed(const std::string& bytes)
{
    int32_t length = int32_t(bytes.size());
    Append(&length, sizeof(length));
    Append(bytes.data(), bytes.size());
}

// A length-prefixed prior. Fewer than 4 bytes left: empty, in place. A length that is negative or
// runs past the end leaves the previous state exhausted from there.
void BitstreamPacker::ReadPriorBytes(std::string& prior)
{
    prior.clear();
    int32_t remaining = m_PreviousSize - m_ReadPosition;
    if (remaining < 4)
        return;
    int32_t length = 0;
    std::memcpy(&length, m_PreviousState + m_ReadPosition, sizeof(length));
    m_ReadPosition += 4;
    if (length < 0 || length > remaining - 4)
    {
        m_ReadPosition = m_PreviousSize;
        return;
    }
    prior.assign(reinterpret_cast<const char*>(m_PreviousState + m_ReadPosition), size_t(length));
    m_ReadPosition += length;
}

bool BitstreamPacker::ReadChangedBit(bool& changed)
{
    if (m_Stream.ReadBit(changed))
        return true;
    m_NoErrors = false;
    return false;
}

template<class T, class Read, class Write>
void BitstreamPacker::SerializePlain(T& value, Read read, Write write)
{
    if (m_Reading)
    {
        T received{};
        if (read(received))
            value = received;
        else
            m_NoErrors = false;
        return;
    }
    write(value);
    m_Changed = true;
}

template<class T>
void BitstreamPacker::SerializeNumber(T& value)
{
    if (!IsDelta())
        return SerializePlain(value, [this](T& read) { return m_Stream.Read(read); }, [this](const T& v) { m_Stream.Write(v); });
    T prior = ReadPrior<T>();
    if (m_Reading)
    {
        bool changed = false;
        value = prior;
        if (ReadChangedBit(changed) && changed)
        {
            T read{};
            if (m_Stream.Read(read))
                value = read;
            else
                m_NoErrors = false;
        }
        Append(&value, sizeof(T));
        return;
    }
    if (std::memcmp(&value, &prior, sizeof(T)) == 0)
    {
        m_Stream.Write0();
        Append(&prior, sizeof(T));
        return;
    }
    m_Stream.Write1();
    m_Stream.Write(value);
    Append(&value, sizeof(T));
    m_Changed = true;
}

void BitstreamPacker::Serialize(char& value)
{
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(int16_t& value)
{
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(int32_t& value)
{
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(uint8_t& value)
{
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(uint32_t& value)
{
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(float& value, float maxDelta)
{
    // Within the tolerance a float is sent as unchanged, and the last value sent stays the reference.
    if (IsDelta() && !m_Reading)
    {
        int32_t start = m_ReadPosition;
        float prior = ReadPrior<float>();
        if (std::fabs(value - prior) <= maxDelta)
        {
            m_Stream.Write0();
            Append(&prior, sizeof(prior));
            return;
        }
        m_ReadPosition = start;
    }
    SerializeNumber(value);
}

void BitstreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    for (int i = 0; i < 3; ++i)
        Serialize(value[i], maxDelta);
}

void BitstreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    for (int i = 0; i < 4; ++i)
        Serialize(value[i], maxDelta);
}

void BitstreamPacker::Serialize(bool& value)
{
    if (!IsDelta())
        return SerializePlain(value, [this](bool& read) { return m_Stream.ReadBit(read); }, [this](bool v) { m_Stream.WriteBit(v); });
    uint8_t prior = ReadPrior<uint8_t>();
    if (m_Reading)
    {
        bool read = false;
        if (m_Stream.ReadBit(read))
            value = read;
        else
            m_NoErrors = false;
    }
    else
    {
        m_Stream.WriteBit(value);
        if (uint8_t(value) != prior)
            m_Changed = true;
    }
    uint8_t stored = value ? 1 : 0;
    Append(&stored, 1);
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    if (!IsDelta())
        return SerializePlain(value, [this](NetworkViewID& read) { return read.Read(m_Stream); },
                              [this](const NetworkViewID& v) { v.Write(m_Stream); });
    NetworkViewID prior;
    prior.levelPrefix = ReadPrior<uint32_t>();
    prior.id = ReadPrior<uint32_t>();
    prior.type = ReadPrior<uint32_t>();
    bool changed = false;
    if (m_Reading)
    {
        value = prior;
        if (ReadChangedBit(changed) && changed)
        {
            NetworkViewID read;
            if (read.Read(m_Stream))
                value = read;
            else
                m_NoErrors = false;
        }
    }
    else if (value == prior)
        m_Stream.Write0();
    else
    {
        m_Stream.Write1();
        value.Write(m_Stream);
        m_Changed = true;
    }
    uint32_t words[3] = {value.levelPrefix, value.id, value.type};
    Append(words, sizeof(words));
}

void BitstreamPacker::Serialize(std::string& value)
{
    RakNet::StringCompressor& compressor = *RakNet::StringCompressor::Instance();
    if (!IsDelta())
    {
        if (m_Reading)
        {
            char buffer[kMaxStringLength];
            value.clear();
            if (compressor.DecodeString(buffer, kMaxStringLength, &m_Stream))
                value = buffer;
            else
                m_NoErrors = false;
        }
        else
        {
            compressor.EncodeString(value.c_str(), kMaxStringLength, &m_Stream);
            m_Changed = true;
        }
        return;
    }
    std::string prior;
    ReadPriorBytes(prior);
    if (m_Reading)
    {
        bool changed = false;
        value = prior;
        if (ReadChangedBit(changed) && changed)
        {
            char buffer[kMaxStringLength];
            if (compressor.DecodeString(buffer, kMaxStringLength, &m_Stream))
                value = buffer;
            else
                m_NoErrors = false;
        }
        AppendLengthPrefixed(value);
        return;
    }
    if (value == prior)
    {
        m_Stream.Write0();
        AppendLengthPrefixed(prior);
        return;
    }
    m_Stream.Write1();
    compressor.EncodeString(value.c_str(), kMaxStringLength, &m_Stream);
    AppendLengthPrefixed(value);
    m_Changed = true;
}

void BitstreamPacker::Serialize(uint8_t* bytes, int32_t length)
{
    if (length <= 0)
        return;
    if (IsDelta())
    {
        // Kept like a string in the state buffer; on the wire a changed bit and, when set, the bytes.
        std::string prior;
        ReadPriorBytes(prior);
        std::string current(reinterpret_cast<const char*>(bytes), size_t(length));
        bool changed = false;
        if (m_Reading)
        {
            if (ReadChangedBit(changed) && changed)
            {
                if (!m_Stream.ReadBytes(bytes, size_t(length)))
                    m_NoErrors = false;
            }
            else if (prior.size() == size_t(length))
                std::memcpy(bytes, prior.data(), size_t(length));
            AppendLengthPrefixed(std::string(reinterpret_cast<const char*>(bytes), size_t(length)));
            return;
        }
        changed = current != prior;
        m_Stream.WriteBit(changed);
        if (changed)
        {
            m_Stream.WriteBytes(bytes, size_t(length));
            m_Changed = true;
        }
        AppendLengthPrefixed(current);
        return;
    }
    if (m_Reading)
        m_NoErrors &= m_Stream.ReadBytes(bytes, size_t(length));
    else
    {
        m_Stream.WriteBytes(bytes, size_t(length));
        m_Changed = true;
    }
}
