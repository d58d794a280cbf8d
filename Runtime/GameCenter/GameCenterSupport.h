// The engine's Game Center layer over the local game-platform service (GameCenterKit.h): the
// process's support record (whether the service loaded, the local player's image, the kept
// scripting domain), the calls into the managed GameCenterPlatform by name, the queue of
// end-of-request signals that the player loop pops one per frame, and the textures of photos.
//
// The service completes on its own thread; what a completion does with engine objects
// (textures, managed records) is handed to the main thread and runs at the next pop, before
// that frame's queued signal, so the data of a request always reaches scripts before its end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

struct GameCenterSupport
{
    bool supported = false;
    // A strong handle on the local player's photo texture; 0 for none.
    ScriptingGCHandle userImage = 0;
    ScriptingDomainPtr domain = nullptr;
};

// Made on the first call (the service loads then), never freed.
GameCenterSupport& GetGameCenterSupport();
// Replaces the kept user image (the old handle is freed).
void SetGameCenterUserImage(ScriptingObjectPtr texture);

enum : int32_t
{
    kGameCenterNoArgument = -1000,
};

// From any thread.
void QueueGameCenterCallback(const char* method, int32_t code = kGameCenterNoArgument);
// A completion's work for the main thread, run at the next pop.
void PostGameCenterCompletion(std::function<void()> work);
// Runs the completions posted so far (those they post wait); how many ran.
size_t RunGameCenterCompletions();
// The player loop, once per frame: every posted completion, then at most one queued signal.
void PopGameCenterCallback();
// Tests: drop what is queued and posted; the first queued signal. RefreshGameCenterSupport asks
// again whether the service is supported and keeps the current domain (a player that starts
// again in the same process has a new one).
void ClearGameCenterQueues();
size_t GetGameCenterQueuedCount();
bool PeekGameCenterCallback(const char*& method, int32_t& code);
void RefreshGameCenterSupport();

// A static method of GameCenterPlatform by name, inside a thread attachment with the kept
// domain; a missing method or class does nothing.
void InvokeGameCenterCallback(const char* method);
void InvokeGameCenterCallback(const char* method, int32_t code);
void InvokeGameCenterCallback(const char* method, ScriptingArrayPtr array);
// A record goes by the address of its native copy (isRecord), an object as itself.
void InvokeGameCenterCallback(const char* method, void* objectOrRecord, bool isRecord, int32_t index);
// An instance method of the owner by name with one argument (a record's address, an object or
// none); false when the owner has no such method taking argumentCount arguments.
bool InvokeGameCenterOwner(ScriptingObjectPtr owner, const char* method, int32_t argumentCount, void* argument, bool isRecord);

// 76 x 76 ARGB32 without a mip chain, pixels not set: its managed object.
ScriptingObjectPtr NewPlaceholderUserTexture();
// A texture of the PNG's size loaded from it: its managed object.
ScriptingObjectPtr TextureFromPNG(const std::vector<uint8_t>& png, int32_t width, int32_t height);

// The per-item log lines carry player data: written only with "-gamecenter-debug-log".
bool GameCenterDebugLogEnabled();
