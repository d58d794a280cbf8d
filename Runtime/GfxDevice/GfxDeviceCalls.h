// The vocabulary of the device-call list (GfxDeviceCalls.inc): how each call may run behind a
// recording client, and the two implementation marks the interface's expansion turns into a
// pure or a base-answered virtual operation.
#pragma once

#include <cstdint>

enum class GfxDeviceCallKind : uint8_t
{
    // No result: recorded, then replayed in order on the real device.
    Queued,
    // Answers at once with what the calling side made (a handle, a record, success); the replay
    // makes the real object behind it.
    Handle,
    // Answered on the calling side from its own state or the base's behaviour; never recorded.
    Local,
    // Runs on the real device before it returns: waits for the replay, or calls the device directly.
    Sync,
};

#define GFX_DEVICE_CALL_Pure = 0
#define GFX_DEVICE_CALL_Base

// For an expansion that leaves a group of the list out.
#define GFX_DEVICE_IGNORE_CALL(...)
