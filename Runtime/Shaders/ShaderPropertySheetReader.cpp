#include "Runtime/Shaders/ShaderPropertySheetReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
// The property's index, value bytes and position within its type's range, or -1.
inline int32_t Locate(const ShaderPropertySheet& sheet, ShaderPropertyType type, int32_t id, const uint8_t** bytes,
               int32_t* position)
{
    const int32_t index = sheet.FindIndex(type, id);
    if (index < 0)
        return -1;
    const uint32_t descriptor = sheet.GetDescriptors()[size_t(index)];
    *bytes = sheet.GetValueBytes(descriptor & kShaderPropOffsetMask);
    if (position != nullptr)
        *position = index - sheet.GetRangeStart(type);
    return index;
}

// Where the sheet holds a requested value: its bytes' offset in the value block, where they go
// and how many bytes are copied.
struct ResolvedCopy
{
    uint32_t from;
    uint32_t to;
    uint32_t bytes;
};

// A run of requests resolved in one sheet layout, its copies cut into pieces of 64, 16 or 4
// bytes. A run of more pieces than this is looked up every time.
constexpr uint32_t kResolvedPieces = 32;
struct ResolvedRun
{
    uint64_t runKey;
    uint64_t stamp;
    uint64_t held;
    uint32_t pieceCount;
    ResolvedCopy pieces[kResolvedPieces];
};

// Per thread, since values are prepared on job threads: a few runs, placed by key and stamp.
constexpr size_t kResolvedRunSlots = 16;
thread_local constinit ResolvedRun t_ResolvedRuns[kResolvedRunSlots] = {};

ResolvedRun& ResolvedRunSlot(uint64_t runKey, uint64_t stamp)
{
    static_assert(kResolvedRunSlots == 16, "the slot is the hash's top four bits");
    return t_ResolvedRuns[((runKey ^ (stamp << 7)) * 0x9E3779B97F4A7C15ull) >> 60];
}

// Where the sheet holds the request, or false when it does not (ids -1 and built-ins never).
inline bool ResolveRequest(const ShaderPropertySheet& sheet, const ShaderValueRequest& request, ResolvedCopy* copy)
{
    static_assert(int32_t(kShaderPropFloat) == kShaderValueFloat && int32_t(kShaderPropVector) == kShaderValueVector &&
                      int32_t(kShaderPropMatrix) == kShaderValueMatrix,
                  "a value kind is its property type");
    static constexpr uint32_t kElementBytes[3] = {4, 16, 64};
    if (request.nameId == -1 || IsBuiltinShaderPropertyId(request.nameId))
        return false;
    const int32_t* ids = sheet.GetIds().data();
    int32_t index = sheet.GetRangeStart(request.kind);
    const int32_t end = sheet.GetRangeStart(request.kind + 1);
    while (index < end && ids[index] != request.nameId)
        ++index;
    if (index == end)
        return false;
    const uint32_t descriptor = sheet.GetDescriptors()[size_t(index)];
    const uint32_t arraySize = (descriptor >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask;
    // One element (a request takes at least one), or the run the sheet holds.
    const uint32_t elements =
        request.count == 1 || arraySize <= 1 ? 1u : std::min(uint32_t(request.count), arraySize);
    *copy = ResolvedCopy{descriptor & kShaderPropOffsetMask, request.offset, kElementBytes[request.kind] * elements};
    return true;
}

// Appends the copy (whole elements: a multiple of 4 bytes) to the run as pieces; false when they
// do not all fit.
bool AddPieces(ResolvedRun& run, ResolvedCopy copy)
{
    for (const uint32_t piece : {64u, 16u, 4u})
    {
        for (; copy.bytes >= piece; copy.bytes -= piece, copy.from += piece, copy.to += piece)
        {
            if (run.pieceCount == kResolvedPieces)
                return false;
            run.pieces[run.pieceCount++] = ResolvedCopy{copy.from, copy.to, piece};
        }
    }
    return true;
}

// A piece as a fixed-size copy: no call on the copying path.
inline void CopyPiece(uint8_t* out, const uint8_t* values, const ResolvedCopy& piece)
{
    uint8_t* to = out + piece.to;
    const uint8_t* from = values + piece.from;
    if (piece.bytes == 16)
        std::memcpy(to, from, 16);
    else if (piece.bytes == 4)
        std::memcpy(to, from, 4);
    else
        std::memcpy(to, from, 64);
}

// Looks the run up request by request and copies it; with a key, keeps where the values were
// found when they make few enough pieces. Kept out of the copying path's way.
__attribute__((noinline)) uint64_t ResolveAndCopy(const ShaderPropertySheet& sheet, const ShaderValueRequest* requests,
                                                  size_t count, uint8_t* out, uint64_t runKey)
{
    ResolvedRun* run = nullptr;
    uint64_t stamp = 0;
    if (runKey != 0)
    {
        stamp = sheet.GetLayoutStamp();
        run = &ResolvedRunSlot(runKey, stamp);
        run->runKey = 0;
        run->pieceCount = 0;
    }
    const uint8_t* values = sheet.GetValues().data();
    uint64_t held = 0;
    bool kept = run != nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        ResolvedCopy copy;
        if (!ResolveRequest(sheet, requests[i], &copy))
            continue;
        std::memcpy(out + copy.to, values + copy.from, copy.bytes);
        held |= uint64_t(1) << i;
        kept = kept && AddPieces(*run, copy);
    }
    if (kept)
    {
        run->stamp = stamp;
        run->held = held;
        run->runKey = runKey;
    }
    return held;
}
}

bool ShaderPropertySheetReader::FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                                          int32_t* position) const
{
    const ShaderPropertyType type =
        kind == kShaderValueMatrix ? kShaderPropMatrix : (kind == kShaderValueVector ? kShaderPropVector : kShaderPropFloat);
    const uint8_t* bytes = nullptr;
    const int32_t index = Locate(m_Sheet, type, nameId, &bytes, position);
    if (index < 0)
        return false;
    const uint32_t arraySize = (m_Sheet.GetDescriptors()[size_t(index)] >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask;
    *values = reinterpret_cast<const float*>(bytes);
    *count = arraySize == 0 ? 1 : int32_t(arraySize);
    return true;
}

// Every draw takes its values here: a run seen before in this sheet layout is copied from where
// it was found, without a search.
uint64_t ShaderPropertySheetReader::CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out,
                                               uint64_t runKey) const
{
    const uint64_t stamp = m_Sheet.GetLayoutStampIfAssigned();
    if (runKey != 0 && stamp != 0)
    {
        const ResolvedRun& run = ResolvedRunSlot(runKey, stamp);
        if (run.runKey == runKey && run.stamp == stamp)
        {
            const uint8_t* values = m_Sheet.GetValues().data();
            for (const ResolvedCopy *piece = run.pieces, *end = piece + run.pieceCount; piece != end; ++piece)
                CopyPiece(out, values, *piece);
            return run.held;
        }
    }
    return ResolveAndCopy(m_Sheet, requests, count, out, runKey);
}

bool ShaderPropertySheetReader::FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension,
                                            int32_t* position) const
{
    const uint8_t* bytes = nullptr;
    if (Locate(m_Sheet, kShaderPropTexture, nameId, &bytes, position) < 0)
        return false;
    TextureProperty record;
    std::memcpy(&record, bytes, sizeof(record));
    *texture = record.textureID;
    *dimension = record.dimension;
    return true;
}

bool ShaderPropertySheetReader::FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const
{
    const uint8_t* bytes = nullptr;
    if (Locate(m_Sheet, kShaderPropBuffer, nameId, &bytes, position) < 0)
        return false;
    std::memcpy(handle, bytes, sizeof(int32_t));
    return true;
}

namespace shaderpropertysheetreader
{
bool ReadSheetForDevice(const ShaderPropertySheet& sheet, ShaderPropertySheetReadFunction use, void* user)
{
    if (sheet.GetPropertyCount() == 0)
        return false;
    use(ShaderPropertySheetReader(sheet), user);
    return true;
}

void InstallDeviceReader(void*)
{
    SetShaderPropertySheetReaderHook(&ReadSheetForDevice);
}

void RemoveDeviceReader(void*)
{
    SetShaderPropertySheetReaderHook(nullptr);
}

// The devices read sheets from engine start to clean-up.
const InitCleanupPairRegistrar s_DeviceReaderLifetime(&InstallDeviceReader, &RemoveDeviceReader, 0);
} // namespace shaderpropertysheetreader
