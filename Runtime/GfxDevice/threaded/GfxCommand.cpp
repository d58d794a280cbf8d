/*
 * Builds the command descriptions at compile time from the shared command list, sorts them by id
 * and indexes them, so that FindGfxCommandInfo costs a range check and two array reads. The last
 * two functions report commands that are too long or not handled.
 */
#include "Runtime/GfxDevice/threaded/GfxCommand.h"

#include "Runtime/GfxDevice/threaded/GfxCommandPayloads.h"
#include <algorithm>
#include <array>
#include <cstdlib>

#include "Runtime/Utilities/Logging.h"

namespace
{
#define W kGfxCommandPublishWrite
#define S kGfxCommandSync
#define R kGfxCommandPublishRead
#define T kGfxCommandThreadedOnly
// Each line of the included list becomes one entry; its target and payload columns are dropped
// here. The one-letter macros serve the flags column and are undefined right after.
constexpr GfxCommandInfo kTableInfos[] = {
#define GFX_COMMAND(id, name, target, flags, payload) {id, #name, (flags)},
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
};
#undef W
#undef S
#undef R
#undef T
constexpr size_t kInfoCount = sizeof(kTableInfos) / sizeof(kTableInfos[0]);

// The entries in id order (the device calls' commands come in the list's order, the stream's own
// after them).
constexpr std::array<GfxCommandInfo, kInfoCount> SortById()
{
    std::array<GfxCommandInfo, kInfoCount> infos{};
    for (size_t i = 0; i < kInfoCount; ++i)
        infos[i] = kTableInfos[i];
    // The first and last ids give the index its range, so it relies on this order.
    std::sort(infos.begin(), infos.end(), [](const GfxCommandInfo& a, const GfxCommandInfo& b) { return a.id < b.id; });
    return infos;
}
constexpr std::array<GfxCommandInfo, kInfoCount> kInfos = SortById();

// The table's entry of each id from the first one on (-1: none), looked up once per command.
constexpr int32_t kFirstId = kInfos.front().id;
constexpr int32_t kIdRange = kInfos.back().id - kFirstId + 1;
struct InfoIndex
{
    int16_t entries[kIdRange];
    constexpr InfoIndex() : entries()
    {
        // Ids may have gaps, and -1 marks them. With a first id of 10, id 13 uses slot 3.
        for (int32_t i = 0; i < kIdRange; ++i)
            entries[i] = -1;
        for (int32_t i = 0; i < int32_t(kInfoCount); ++i)
            entries[kInfos[i].id - kFirstId] = int16_t(i);
    }
};
constexpr InfoIndex kInfoIndex;

constexpr bool TableAssigns(int32_t id)
{
    for (const GfxCommandInfo& info : kInfos)
        if (info.id == id)
            return true;
    return false;
}
static_assert(!TableAssigns(kGfxCommandRingRestartMark), "the ring's restart mark is no command");
} // namespace

const GfxCommandInfo* FindGfxCommandInfo(int32_t id)
{
    // The range is checked first, since the subtraction below would otherwise index outside the
    // array.
    if (id < kFirstId || id >= kFirstId + kIdRange)
        return nullptr;
    const int16_t entry = kInfoIndex.entries[id - kFirstId];
    return entry >= 0 ? &kInfos[entry] : nullptr;
}

const GfxCommandInfo* GetGfxCommandInfos(uint32_t& count)
{
    count = static_cast<uint32_t>(kInfoCount);
    return kInfos.data();
}

// Always returns false, so a caller can pass the refusal straight on. The chunk limit is half the
// stream, hence the doubling in the message.
bool RefuseGfxCommandTooLong(const CommandStreamBuffer& stream, uint32_t stretch, int32_t id)
{
    ErrorStringMsg("GfxDevice: command %d needs %u bytes of the command stream at once, more than half of its %u; "
                   "the command is not sent",
                   id, stretch, stream.GetChunkLimit() * 2);
    return false;
}

void AbortOnUnhandledGfxCommand(int32_t id, int32_t lastCommand)
{
    LogMessage(FormatString("Gfx command not handled: %d (Last command: %d)", id, lastCommand).c_str(), 0, __FILE__,
               __LINE__, kLogModeFatalError);
    // Ends the process even if the fatal log call returns.
    std::abort();
}
