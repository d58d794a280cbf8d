#include "Runtime/GfxDevice/threaded/GfxCommand.h"

#include "Runtime/GfxDevice/threaded/GfxCommandPayloads.h"
#include <cstdlib>

#include "Runtime/Utilities/Logging.h"

namespace
{
#define W kGfxCommandPublishWrite
#define S kGfxCommandSync
#define R kGfxCommandPublishRead
#define T kGfxCommandThreadedOnly
const GfxCommandInfo kInfos[] = {
#define GFX_COMMAND(id, name, target, flags, payload) {id, #name, (flags)},
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
};
#undef W
#undef S
#undef R
#undef T
}

const GfxCommandInfo* FindGfxCommandInfo(int32_t id)
{
    for (const GfxCommandInfo& info : kInfos)
        if (info.id == id)
            return &info;
    return nullptr;
}

const GfxCommandInfo* GetGfxCommandInfos(uint32_t& count)
{
    count = static_cast<uint32_t>(sizeof(kInfos) / sizeof(kInfos[0]));
    return kInfos;
}

bool GfxCommandFitsStream(const CommandStreamBuffer& stream, uint32_t stretch, int32_t id)
{
    if (stretch <= stream.GetChunkLimit())
        return true;
    ErrorStringMsg("GfxDevice: command %d needs %u bytes of the command stream at once, more than half of its %u; "
                   "the command is not sent",
                   id, stretch, stream.GetChunkLimit() * 2);
    return false;
}

void AbortOnUnhandledGfxCommand(int32_t id, int32_t lastCommand)
{
    LogMessage(FormatString("Gfx command not handled: %d (Last command: %d)", id, lastCommand).c_str(), 0, __FILE__,
               __LINE__, kLogModeFatalError);
    std::abort();
}
