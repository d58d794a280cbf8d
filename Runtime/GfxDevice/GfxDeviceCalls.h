// The vocabulary of the device-call list (GfxDeviceCalls.inc): how each call may run behind a
// recording client, its command column, the two implementation marks the interface's expansion
// turns into a pure or a base-answered virtual operation, and the override lists a device declares
// its implementations with.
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

// An entry's command column as its three parts: id, flags, payload. A call without a command of its
// own has the payload Direct (the client runs it on the calling side or the real device at once)
// or ByClient (the client's own implementation writes other commands); expand with
// GFX_DEVICE_CALL_COMMAND_##command.
#define GFX_DEVICE_CALL_COMMAND_Command(id, flags, payload) id, flags, payload
#define GFX_DEVICE_CALL_COMMAND_NoCommand 0, 0, Direct
#define GFX_DEVICE_CALL_COMMAND_ByClient 0, 0, ByClient

// GFX_DEVICE_OVERRIDES(name, ...), in the class of a device: declares the device calls it
// implements, each with its entry's signature (GfxDeviceCallType in GfxDevice.h), so that every
// name listed needs its definition (a missing one fails the link) and nothing else can be declared
// for it (a device's compute declares every compute call: GfxDeviceComputeOverrides.inc). GCC
// takes no `override` on a member declared by its function type; the declaration overrides all the
// same, being the interface's own.
#if defined(__clang__)
#define GFX_DEVICE_OVERRIDE_SPECIFIER override
#else
#define GFX_DEVICE_OVERRIDE_SPECIFIER
#endif
#define GFX_DEVICE_OVERRIDE(name) GfxDeviceCallType::name name GFX_DEVICE_OVERRIDE_SPECIFIER;
#define GFX_DEVICE_OVERRIDES(...) GFX_DEVICE_FOR_EACH(GFX_DEVICE_OVERRIDE, __VA_ARGS__)

// GFX_DEVICE_FOR_EACH(macro, a, b, ...) is macro(a) macro(b) ..., for up to 256 names: each
// rescan of GFX_DEVICE_RESCAN takes one more name.
#define GFX_DEVICE_FOR_EACH(macro, ...) __VA_OPT__(GFX_DEVICE_RESCAN(GFX_DEVICE_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define GFX_DEVICE_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(GFX_DEVICE_FOR_EACH_AGAIN GFX_DEVICE_PARENTHESES(macro, __VA_ARGS__))
#define GFX_DEVICE_FOR_EACH_AGAIN() GFX_DEVICE_FOR_EACH_STEP
#define GFX_DEVICE_PARENTHESES ()
#define GFX_DEVICE_RESCAN(...) GFX_DEVICE_RESCAN4(GFX_DEVICE_RESCAN4(GFX_DEVICE_RESCAN4(GFX_DEVICE_RESCAN4(__VA_ARGS__))))
#define GFX_DEVICE_RESCAN4(...) GFX_DEVICE_RESCAN3(GFX_DEVICE_RESCAN3(GFX_DEVICE_RESCAN3(GFX_DEVICE_RESCAN3(__VA_ARGS__))))
#define GFX_DEVICE_RESCAN3(...) GFX_DEVICE_RESCAN2(GFX_DEVICE_RESCAN2(GFX_DEVICE_RESCAN2(GFX_DEVICE_RESCAN2(__VA_ARGS__))))
#define GFX_DEVICE_RESCAN2(...) GFX_DEVICE_RESCAN1(GFX_DEVICE_RESCAN1(GFX_DEVICE_RESCAN1(GFX_DEVICE_RESCAN1(__VA_ARGS__))))
#define GFX_DEVICE_RESCAN1(...) __VA_ARGS__
