// The ids of the render command stream and what the table says of each (GfxCommandTable.inc).
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceCalls.h"

// The kind of a payload column (Args, Data(...), Array(...), Record(...), Custom, a stream
// command's None, or an entry's Direct or ByClient), for the expansions that choose by kind: GFX_COMMAND_CAT(PREFIX_,
// GFX_COMMAND_KIND(payload)).
#define GFX_COMMAND_KIND(payload) GFX_COMMAND_KIND_##payload
#define GFX_COMMAND_KIND_Args Args
#define GFX_COMMAND_KIND_Data(...) Data
#define GFX_COMMAND_KIND_Array(...) Array
#define GFX_COMMAND_KIND_Record(...) Record
#define GFX_COMMAND_KIND_Custom Custom
#define GFX_COMMAND_KIND_None None
#define GFX_COMMAND_KIND_Direct Direct
#define GFX_COMMAND_KIND_ByClient ByClient
#define GFX_COMMAND_CAT(a, b) GFX_COMMAND_CAT_PARTS(a, b)
#define GFX_COMMAND_CAT_PARTS(a, b) a##b

enum class GfxCommand : int32_t
{
#define GFX_COMMAND(id, name, target, flags, payload) name = id,
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
};

enum GfxCommandFlags : uint32_t
{
    // The writer publishes its position after the command.
    kGfxCommandPublishWrite = 1,
    // The writer waits until the worker has executed it.
    kGfxCommandSync = 2,
    // The reader publishes its position after executing it.
    kGfxCommandPublishRead = 4,
    // The client sends it only when a render thread runs.
    kGfxCommandThreadedOnly = 8,
};

// Not a command: where the writer ended the main ring's lap early. The reader starts the ring
// again and reads the next command there. No entry of the table has this id.
constexpr int32_t kGfxCommandRingRestartMark = 1;

struct GfxCommandInfo
{
    int32_t id;
    const char* name;
    uint32_t flags;
};

// The table's entry for the id, or null for an id the table does not assign.
const GfxCommandInfo* FindGfxCommandInfo(int32_t id);
// Every entry, in id order.
const GfxCommandInfo* GetGfxCommandInfos(uint32_t& count);

// An id the table does not assign: the bytes that follow cannot be read as commands, so the
// process stops with the fatal message instead of executing payload bytes.
[[noreturn]] void AbortOnUnhandledGfxCommand(int32_t id, int32_t lastCommand);
