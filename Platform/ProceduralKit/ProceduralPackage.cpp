/*
 * Converts packages and linked assemblies to and from little-endian bytes. Both formats start with
 * a magic number and a version, followed by the graphs, which ReadGraphs and WriteGraphs handle
 * for both; the linked flag adds the constants, and an assembly goes on with shuffles and selected
 * UIDs. Reading and writing must visit the fields in the same order, as nothing in the bytes names
 * them. The readers build a local Assembly and hand it over only after every check has passed, so
 * a failed read leaves the caller's object alone.
 */
#include "Platform/ProceduralKit/ProceduralPackage.h"

#include <cmath>
#include <cstring>
#include <set>

namespace proceduralkit
{
namespace
{
// Reads little-endian values from a byte range; past the end it fails and stays failed.
class ByteReader
{
public:
    // Null bytes count as an empty range, so the first read fails instead of touching the pointer.
    // The range is borrowed and must outlive the reader.
    ByteReader(const void* bytes, size_t size) : m_Bytes(static_cast<const uint8_t*>(bytes)), m_Size(bytes != nullptr ? size : 0) {}

    bool Ok() const { return m_Ok; }
    bool AtEnd() const { return m_At == m_Size; }

    uint32_t U32()
    {
        // Zeroed so that a failed read yields 0; callers can read on and check Ok later.
        uint8_t b[4] = {};
        Read(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t I32() { return int32_t(U32()); }
    float F32()
    {
        // Copies the bit pattern, so a value survives writing and reading unchanged; infinities
        // and not-a-number also pass.
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A count no larger than the limit and than the bytes left can hold at minimumBytes each.
    uint32_t Count(uint32_t limit, size_t minimumBytes)
    {
        const uint32_t count = U32();
        // Stops a forged count before the caller's resize allocates for it: 100 outputs at 104
        // bytes need 10400 bytes left. The 64-bit product can't overflow, and m_At never exceeds
        // m_Size, so the subtraction can't wrap.
        if (count > limit || uint64_t(count) * minimumBytes > m_Size - m_At)
            m_Ok = false;
        return m_Ok ? count : 0;
    }
    std::string Text()
    {
        // The length counts bytes, with no terminator stored.
        const uint32_t length = Count(kMaxTextLength, 1);
        std::string text;
        if (m_Ok && length > 0)
        {
            text.assign(reinterpret_cast<const char*>(m_Bytes + m_At), length);
            m_At += length;
        }
        return text;
    }

private:
    void Read(uint8_t* out, size_t count)
    {
        // Compared as bytes left, since m_At + count could overflow. A short read consumes
        // nothing.
        if (!m_Ok || m_Size - m_At < count)
        {
            m_Ok = false;
            return;
        }
        std::memcpy(out, m_Bytes + m_At, count);
        m_At += count;
    }

    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_At = 0;
    // Never set back to true, so one check after a run of reads covers them all.
    bool m_Ok = true;
};

class ByteWriter
{
public:
    void U32(uint32_t value)
    {
        // Lowest byte first whatever the host's order: 0x10001 is written as 01 00 01 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(uint32_t(value)); }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Text(const std::string& text)
    {
        U32(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    std::vector<uint8_t> bytes;
};

// The smallest stored input, output and shuffle.
constexpr size_t kMinimumInputBytes = 28;
// UID and generator, then four parameters of 24 bytes: source, identifier and four floats. These
// sizes feed Count, so they must change with the stored fields; one set too large would refuse
// valid data.
constexpr size_t kMinimumOutputBytes = 8 + 4 * 24;
// Three counts of 4 bytes: an empty prototype's length, no inputs and no outputs.
constexpr size_t kMinimumGraphBytes = 12;
// 12 bytes of UID, format and mip count, four channels of 16, and the levels flag: 80 in all.
constexpr size_t kShuffleBytes = 12 + 4 * 16 + 4;

bool ReadGraphs(ByteReader& in, bool linked, std::vector<GraphDef>& graphs)
{
    const uint32_t graphCount = in.Count(kMaxGraphs, kMinimumGraphBytes);
    graphs.resize(graphCount);
    for (GraphDef& graph : graphs)
    {
        graph.prototype = in.Text();
        // A linked input carries 20 bytes more: the constant flag and four int32. The unlinked
        // minimum of 28 is identifier, type, four floats and a text length.
        graph.inputs.resize(in.Count(kMaxInputs, kMinimumInputBytes + (linked ? 20 : 0)));
        for (InputDef& input : graph.inputs)
        {
            input.identifier = in.U32();
            input.type = in.I32();
            for (float& value : input.defaultValue)
                value = in.F32();
            input.name = in.Text();
            if (linked)
            {
                input.constant = in.U32() != 0;
                for (int32_t& value : input.constantValue)
                    value = in.I32();
            }
            if (!IsValidInputType(input.type))
                return false;
        }
        graph.outputs.resize(in.Count(kMaxOutputs, kMinimumOutputBytes));
        for (OutputDef& output : graph.outputs)
        {
            output.uid = in.U32();
            output.generator = in.U32();
            for (Parameter& parameter : output.parameters)
            {
                parameter.source = in.U32();
                parameter.identifier = in.U32();
                for (float& value : parameter.value)
                    value = in.F32();
                if (parameter.source != kParameterValue && parameter.source != kParameterInput)
                    return false;
            }
            // Rejected here, so generator codes in a graph that was read are always below
            // kGeneratorCount.
            if (output.generator >= kGeneratorCount)
                return false;
        }
        // After a failure every value reads as 0 and may look valid, so this ends the loop rather
        // than filling the remaining graphs with zeros.
        if (!in.Ok())
            return false;
    }
    return in.Ok();
}

void WriteGraphs(ByteWriter& out, bool linked, const std::vector<GraphDef>& graphs)
{
    out.U32(uint32_t(graphs.size()));
    for (const GraphDef& graph : graphs)
    {
        out.Text(graph.prototype);
        out.U32(uint32_t(graph.inputs.size()));
        for (const InputDef& input : graph.inputs)
        {
            out.U32(input.identifier);
            out.I32(input.type);
            for (const float value : input.defaultValue)
                out.F32(value);
            out.Text(input.name);
            // Must match the flag given to ReadGraphs, or every later field is read from the wrong
            // place.
            if (linked)
            {
                out.U32(input.constant ? 1 : 0);
                for (const int32_t value : input.constantValue)
                    out.I32(value);
            }
        }
        out.U32(uint32_t(graph.outputs.size()));
        for (const OutputDef& output : graph.outputs)
        {
            out.U32(output.uid);
            out.U32(output.generator);
            for (const Parameter& parameter : output.parameters)
            {
                out.U32(parameter.source);
                out.U32(parameter.identifier);
                for (const float value : parameter.value)
                    out.F32(value);
            }
        }
    }
}

bool ReadHeader(ByteReader& in, uint32_t magic)
{
    // The reads run left to right, magic first. Ok is asked as well because a range that is too
    // short yields zeros rather than an error.
    return in.U32() == magic && in.U32() == kFormatVersion && in.Ok();
}
} // namespace

bool IsValidInputType(int32_t type)
{
    // 6 and 7 lie between the two ranges and are refused.
    return (type >= kProceduralInputFloat && type <= kProceduralInputImage) ||
           (type >= kProceduralInputInteger2 && type <= kProceduralInputInteger4);
}

bool ReadPackage(const void* bytes, size_t size, Assembly& package)
{
    ByteReader in(bytes, size);
    Assembly read;
    // Bytes left over after the graphs make the package invalid too.
    if (!ReadHeader(in, kPackageMagic) || !ReadGraphs(in, false, read.graphs) || !in.AtEnd())
        return false;
    package = std::move(read);
    return true;
}

std::vector<uint8_t> WritePackage(const Assembly& package)
{
    ByteWriter out;
    out.U32(kPackageMagic);
    out.U32(kFormatVersion);
    // Only the graphs are stored: constants, shuffles and the selection belong to an assembly and
    // are dropped here.
    WriteGraphs(out, false, package.graphs);
    // A member isn't moved implicitly on return, so without the move the whole buffer would be
    // copied.
    return std::move(out.bytes);
}

bool ReadAssembly(const void* bytes, size_t size, Assembly& assembly)
{
    ByteReader in(bytes, size);
    Assembly read;
    if (!ReadHeader(in, kAssemblyMagic) || !ReadGraphs(in, true, read.graphs))
        return false;
    // If the count fails this is 0, and the failure is reported by the Ok check further down.
    read.shuffles.resize(in.Count(kMaxShuffles, kShuffleBytes));
    for (ShuffleDef& shuffle : read.shuffles)
    {
        shuffle.uid = in.U32();
        shuffle.formatCode = in.I32();
        shuffle.mipCount = in.I32();
        for (ProceduralShuffleChannel& channel : shuffle.channels.channels)
        {
            channel.sourceUID = in.U32();
            channel.channel = in.I32();
            channel.levelLow = in.F32();
            channel.levelHigh = in.F32();
            // ShuffleChannels uses the channel as an offset into a texel without checking it, so 0
            // to 3 has to be ensured here.
            if (channel.channel < 0 || channel.channel > 3 || !std::isfinite(channel.levelLow) || !std::isfinite(channel.levelHigh))
                return false;
        }
        shuffle.channels.useLevels = in.I32();
        if (shuffle.formatCode != 0 || shuffle.mipCount < 0 || shuffle.mipCount > 16)
            return false;
    }
    read.selected.resize(in.Count(kMaxSelected, 4));
    for (uint32_t& uid : read.selected)
        uid = in.U32();
    if (!in.Ok() || !in.AtEnd())
        return false;
    // Every shuffle reads outputs of the graphs; every selected UID names an output.
    std::set<uint32_t> graphOutputs;
    // Gathered before the shuffles are checked, so a shuffle may name an output of any graph.
    for (const GraphDef& graph : read.graphs)
        for (const OutputDef& output : graph.outputs)
            graphOutputs.insert(output.uid);
    // Kept apart from graphOutputs: shuffles add their UIDs here for the selection check, but must
    // not become sources for one another.
    std::set<uint32_t> all = graphOutputs;
    for (const ShuffleDef& shuffle : read.shuffles)
    {
        for (const ProceduralShuffleChannel& channel : shuffle.channels.channels)
            if (graphOutputs.count(channel.sourceUID) == 0)
                return false;
        all.insert(shuffle.uid);
    }
    for (const uint32_t uid : read.selected)
        if (all.count(uid) == 0)
            return false;
    assembly = std::move(read);
    return true;
}

std::vector<uint8_t> WriteAssembly(const Assembly& assembly)
{
    ByteWriter out;
    out.U32(kAssemblyMagic);
    out.U32(kFormatVersion);
    WriteGraphs(out, true, assembly.graphs);
    out.U32(uint32_t(assembly.shuffles.size()));
    for (const ShuffleDef& shuffle : assembly.shuffles)
    {
        out.U32(shuffle.uid);
        out.I32(shuffle.formatCode);
        out.I32(shuffle.mipCount);
        for (const ProceduralShuffleChannel& channel : shuffle.channels.channels)
        {
            out.U32(channel.sourceUID);
            out.I32(channel.channel);
            out.F32(channel.levelLow);
            out.F32(channel.levelHigh);
        }
        out.I32(shuffle.channels.useLevels);
    }
    // The selection comes last, and ReadAssembly expects the data to end right after it.
    out.U32(uint32_t(assembly.selected.size()));
    for (const uint32_t uid : assembly.selected)
        out.U32(uid);
    return std::move(out.bytes);
}
} // namespace proceduralkit
