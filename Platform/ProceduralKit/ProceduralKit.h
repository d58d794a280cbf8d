// Our procedural-texture kit: plain C++ on the CPU. A package (ProceduralPackage.h) holds graphs by
// prototype name, each with typed inputs and outputs whose pixels a generator makes from the
// inputs. The linker takes packages, constants, output selections and shuffled outputs (channels
// taken from outputs, with levels) and links them into an assembly of ours; a render handle made
// from an assembly takes input values and output requests and computes the outputs on the calling
// thread, handing each to the context's output callback.
//
// Every entry point answers 0 on success or one of the error codes below. Outputs are RGBA32
// (format code 0) with the mip chain asked for, rows bottom first; image inputs arrive with their
// rows top first. The special inputs, recognised by name: "$outputsize" (integer2: the log2 of
// width and height, 0 to 12), "$randomseed" (integer: the noise seed) and "$time" (float: seconds
// that move the patterns).
#pragma once

#include <cstddef>
#include <cstdint>

struct ProceduralLinkerContext;
struct ProceduralLinkerHandle;
struct ProceduralContext;
struct ProceduralHandle;

enum : uint32_t
{
    kProceduralKitOk = 0,
    kProceduralKitInvalidArgument = 1,
    kProceduralKitInvalidData = 2,
    kProceduralKitNotFound = 3,
    kProceduralKitUnsupported = 4,
    kProceduralKitOutOfMemory = 5,
    kProceduralKitWrongVersion = 6,
};

// The linker version and the one callback kind the kit knows.
enum : uint32_t
{
    kProceduralLinkerVersion = 0x10001,
    kProceduralLinkerCallbackUIDCollision = 4,
};

// What an identifier collision renamed: 0 an output UID, 1 an input identifier.
enum : uint32_t
{
    kProceduralCollisionOutput = 0,
    kProceduralCollisionInput = 1,
};
using ProceduralUIDCollisionCallback = void (*)(uint32_t kind, uint32_t previousUID, uint32_t newUID);

// substanceLinkerHandleSelectOutputs modes.
enum : int32_t
{
    kProceduralSelectOne = 1,
    kProceduralSelectNone = 2,
};

// One channel of a shuffled output, in the output's memory order: the source output, its channel
// (0 red, 1 green, 2 blue, 3 alpha) and the levels that map it (0, 1 copies, 1, 0 inverts).
struct ProceduralShuffleChannel
{
    uint32_t sourceUID = 0;
    int32_t channel = 0;
    float levelLow = 0.0f;
    float levelHigh = 1.0f;
};
struct ProceduralShuffleDesc
{
    ProceduralShuffleChannel channels[4];
    // 0: the channels are copied, the levels unused.
    int32_t useLevels = 0;
};

// Input value types (the engine's internal types).
enum : int32_t
{
    kProceduralInputFloat = 0,
    kProceduralInputFloat2 = 1,
    kProceduralInputFloat3 = 2,
    kProceduralInputFloat4 = 3,
    kProceduralInputInteger = 4,
    kProceduralInputImage = 5,
    kProceduralInputInteger2 = 8,
    kProceduralInputInteger3 = 9,
    kProceduralInputInteger4 = 10,
};

// An image input's pixels: RGBA32, rows top first, each width x 4 bytes.
struct ProceduralImageInput
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct ProceduralInputDesc
{
    uint32_t identifier = 0;
    int32_t type = 0;
    // Four floats, four int32 or a ProceduralImageInput by type.
    const void* value = nullptr;
};

// SubstanceHandlePushInput and SubstanceHandlePushOutputs flags.
enum : uint32_t
{
    kProceduralPushHint = 0x800,
    kProceduralPushOutputsByUID = 0x2,
};

// One computed output: pixels of every level, level 0 first, from the context's allocator.
struct ProceduralTextureOutput
{
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format = 0;
    uint8_t secondFormat = 0;
    uint8_t mipCount = 0;
};

// The context's callbacks: where computed outputs go (the receiver owns the pixels) and how their
// memory is allocated (null on failure).
struct ProceduralContextCallbacks
{
    void (*outputComputed)(ProceduralHandle* handle, uint32_t uid, const ProceduralTextureOutput& output, void* userData) = nullptr;
    void* (*allocate)(size_t size, size_t alignment) = nullptr;
    void* userData = nullptr;
};

// The resources a handle may use: per CPU 9 (use) or 1 (do not use), and a memory budget.
struct ProceduralHardwareResources
{
    uint8_t cpuUsage[32] = {};
    uint64_t memoryBudget = 0;
};

// --- Linker ---
uint32_t SubstanceLinkerOpen(ProceduralLinkerContext** context, uint32_t version, uint32_t engineCode);
uint32_t SubstanceLinkerSetCallback(ProceduralLinkerContext* context, uint32_t kind, ProceduralUIDCollisionCallback callback);
uint32_t SubstanceLinkerCreateHandle(ProceduralLinkerHandle** handle, ProceduralLinkerContext* context);
uint32_t substanceLinkerHandlePushAssemblyMemory(ProceduralLinkerHandle* handle, const void* bytes, size_t size);
uint32_t SubstanceLinkerSetConstant(ProceduralLinkerHandle* handle, uint32_t inputIdentifier, const int32_t values[4]);
uint32_t substanceLinkerHandleSelectOutputs(ProceduralLinkerHandle* handle, int32_t mode, uint32_t uid);
uint32_t SubstanceLinkerCreateShuffledOutput(ProceduralLinkerHandle* handle, uint32_t* newUID, int32_t formatCode, int32_t mipCount,
                                             int32_t kind, const ProceduralShuffleDesc& channels);
// The linked bytes stay the handle's until it is closed.
uint32_t substanceLinkerHandleLink(ProceduralLinkerHandle* handle, const uint8_t** bytes, size_t* size);
// Either may be null.
uint32_t SubstanceLinkerClose(ProceduralLinkerHandle* handle, ProceduralLinkerContext* context);

// --- Renderer ---
uint32_t ProceduralContextCreate(ProceduralContext** context, const ProceduralContextCallbacks& callbacks);
void ProceduralContextRelease(ProceduralContext* context);
uint32_t substanceHandleInit(ProceduralHandle** handle, ProceduralContext* context, const void* bytes, size_t size, void* budget);
// Non-zero past the last input (constants of the assembly are not inputs).
uint32_t SubstanceHandleGetInputDesc(ProceduralHandle* handle, uint32_t index, ProceduralInputDesc* description);
uint32_t SubstanceHandlePushInput(ProceduralHandle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value, void* reserved);
uint32_t SubstanceHandlePushOutputs(ProceduralHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t reserved);
// Computes the outputs pushed since the last finish, on the calling thread.
uint32_t SubstanceHandleStart(ProceduralHandle* handle, uint32_t flags);
// Ends a computation: pending outputs are dropped and pushed images forgotten (their pixels were lent).
uint32_t SubstanceHandleFinish(ProceduralHandle* handle);
uint32_t SubstanceHandleSetResources(ProceduralHandle* handle, uint32_t flags, const ProceduralHardwareResources* resources,
                                     void* reserved, uint32_t reservedCount);
// The resources last set (tests).
const ProceduralHardwareResources* ProceduralHandleGetResources(const ProceduralHandle* handle);
uint32_t SubstanceHandleRelease(ProceduralHandle* handle);

// Outputs computed by every handle since the program started.
uint64_t ProceduralKitComputedOutputCount();
// Packages pushed into every linker since the program started.
uint64_t ProceduralKitPushedPackageCount();
