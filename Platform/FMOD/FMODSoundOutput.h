#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <string>
#include <vector>

namespace FMOD
{
// Where the mixed blocks go: an OpenAL Soft device fed by a mixer thread, nothing on a real-time
// clock (no sound), or an OpenAL Soft loopback device rendered only when asked.
class SoundOutput
{
public:
    virtual ~SoundOutput();
    virtual Result RenderBlocks(uint32_t blockCount, std::vector<float>* samples);

    static Result Create(System* system, int32_t type, const std::string& deviceName, SoundOutput** output);
    // The OpenAL Soft devices that really open, in enumeration order.
    static std::vector<std::string> ListDevices();
    // The names OpenAL Soft enumerates, without opening them: cheap enough to poll.
    static std::vector<std::string> EnumerateDeviceNames();
    static GUID MakeDriverGUID(const std::string& name);
};
} // namespace FMOD
