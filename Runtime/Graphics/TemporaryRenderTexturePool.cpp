/*
 * Hands out short-lived render textures and keeps released ones for reuse. Acquire turns a request
 * into a description, looks for a free texture with an equal one and otherwise builds a new
 * texture; either way its instance ID enters the in-use map. Release moves the ID to the tail of a
 * linked free list, stamped with the frame counter, and Update destroys entries that have waited
 * too long. IDs are kept instead of pointers, so a texture destroyed elsewhere is noticed at
 * lookup. Engine callbacks drive the aging and Cleanup.
 */
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"

#include <cstring>
#include <map>

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/PoolAllocator.h"
#include "Runtime/Utilities/PoolNodeAllocator.h"

namespace temprtpool
{
constexpr int32_t kChunkBytes = 32 * 1024;
constexpr uint32_t kHideFlagsBuiltin = 61;

// One released texture in a doubly linked list that runs from the oldest release at the head to
// the newest at the tail.
struct FreeEntry
{
    FreeEntry* previous;
    FreeEntry* next;
    int32_t stamp;
    int32_t instanceID;
    TempRenderTextureDesc desc;
};

// The size of one in-use map node, to size its block pool.
using InUseValue = std::pair<const int32_t, TempRenderTextureDesc>;
// The stored pair plus room for the links a tree node carries. With 8-byte pointers that is 4 + 36
// bytes of pair and 32 of links, 72 in all.
constexpr int32_t kMapNodeBytes = int32_t(sizeof(InUseValue) + 4 * sizeof(void*));
using InUseMap = std::map<int32_t, TempRenderTextureDesc, std::less<int32_t>, PoolNodeAllocator<InUseValue>>;

TemporaryRenderTexturePool* s_Pool = nullptr;

void UpdateEveryFrame()
{
    // The pointer is tested directly because GetTemporaryRenderTexturePool would create a pool
    // just to age it.
    if (s_Pool != nullptr)
        s_Pool->Update(15);
}

void UpdateAfterSceneLoad()
{
    // Update raises the counter before comparing, so a free entry is at least one frame old and a
    // maximum of 0 empties the free list. Textures in use stay.
    if (s_Pool != nullptr)
        s_Pool->Update(0);
}

void CleanupBeforeObjectsGo()
{
    if (s_Pool != nullptr)
        s_Pool->Cleanup();
}

void DestroyTexture(int32_t instanceID)
{
    if (Object* object = Object::IDToPointer(instanceID))
        DestroySingleObject(object);
}
} // namespace temprtpool

class TemporaryRenderTexturePoolState
{
public:
    TemporaryRenderTexturePoolState()
        : entryPool("mempoolalloc", int32_t(sizeof(temprtpool::FreeEntry)), temprtpool::kChunkBytes, kMemPoolAlloc),
          nodePool("mempoolalloc", temprtpool::kMapNodeBytes, temprtpool::kChunkBytes, kMemPoolAlloc),
          inUse(std::less<int32_t>(), PoolNodeAllocator<temprtpool::InUseValue>(&nodePool))
    {
    }

    temprtpool::FreeEntry* Append(int32_t stamp, int32_t instanceID, const TempRenderTextureDesc& desc)
    {
        auto* entry = static_cast<temprtpool::FreeEntry*>(entryPool.Allocate());
        *entry = temprtpool::FreeEntry{tail, nullptr, stamp, instanceID, desc};
        (tail != nullptr ? tail->next : head) = entry;
        tail = entry;
        ++freeCount;
        return entry;
    }
    // The entry after the removed one.
    temprtpool::FreeEntry* Remove(temprtpool::FreeEntry* entry)
    {
        // Read before the block goes back to the pool, so callers can remove while walking. With
        // A, B, C in the list, removing B links A and C; at either end, head or tail stands in for
        // the missing neighbour.
        temprtpool::FreeEntry* next = entry->next;
        (entry->previous != nullptr ? entry->previous->next : head) = next;
        (next != nullptr ? next->previous : tail) = entry->previous;
        entryPool.Deallocate(entry);
        --freeCount;
        return next;
    }

    PoolAllocator entryPool;
    // Must stay declared before inUse: the map's allocator points here, and members are destroyed
    // in reverse order, so the map returns its nodes while this pool still exists.
    PoolAllocator nodePool;
    temprtpool::FreeEntry* head = nullptr;
    temprtpool::FreeEntry* tail = nullptr;
    size_t freeCount = 0;
    temprtpool::InUseMap inUse;
};

// Goes member by member, so the padding bytes have no say in a match.
bool TempRenderTextureDesc::operator==(const TempRenderTextureDesc& other) const
{
    return depthFormat == other.depthFormat && colorFormat == other.colorFormat && dimension == other.dimension &&
           sRGB == other.sRGB && vrUsage == other.vrUsage && antiAliasing == other.antiAliasing &&
           depthSurfaceOption == other.depthSurfaceOption && width == other.width && height == other.height;
}

TemporaryRenderTexturePool::TemporaryRenderTexturePool()
    : m_State(VORNA_NEW(TemporaryRenderTexturePoolState, kMemPoolAlloc)())
{
}

TemporaryRenderTexturePool::~TemporaryRenderTexturePool()
{
    while (m_State->head != nullptr)
        m_State->Remove(m_State->head);
    m_State->inUse.clear();
    VORNA_DELETE(m_State, kMemPoolAlloc);
}

size_t TemporaryRenderTexturePool::GetFreeCount() const
{
    return m_State->freeCount;
}

size_t TemporaryRenderTexturePool::GetInUseCount() const
{
    return m_State->inUse.size();
}

RenderTexture* TemporaryRenderTexturePool::Acquire(int32_t width, int32_t height, int32_t depthFormat,
                                                   int32_t colorFormat, uint32_t flags, int32_t readWrite,
                                                   int32_t vrUsage, int32_t antiAliasing)
{
    // Resolved before the description is filled, so requests whose formats resolve alike can share
    // a texture.
    colorFormat = ResolveRenderTextureFormat(colorFormat);
    const bool sRGB = readWrite != 1 && IsShaderColorSpaceLinear() &&
                      colorFormat != ResolveRenderTextureFormat(kRTFormatDefaultHDR);
    const bool cube = (flags & kTempRTFlagCube) != 0;
    if (width < 1 || height < 1)
    {
        CurrentCameraInfo camera;
        if (cube || !GetCurrentCameraInfo(camera))
            return nullptr;
        // With a camera 1920 pixels wide, a width of -2 gives 960 and 0 gives 1920. One side below
        // 1 is enough for both to be worked out here, so a positive height beside it is replaced
        // too.
        width = width < 0 ? camera.targetPixelRect.width / -width : camera.targetPixelRect.width;
        height = height < 0 ? camera.targetPixelRect.height / -height : camera.targetPixelRect.height;
    }
    const bool validSamples = antiAliasing == 1 || antiAliasing == 2 || antiAliasing == 4 || antiAliasing == 8;
    // A 256 by 256 cube passes; 256 by 128 and 300 by 300 do not. Refusing before the search
    // leaves the pool unchanged.
    if (!validSamples || (cube && (width != height || !IsPowerOfTwo(width))))
        return nullptr;

    TempRenderTextureDesc desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.depthFormat = depthFormat;
    desc.colorFormat = colorFormat;
    desc.dimension = cube ? kTexDimCUBE : kTexDim2D;
    desc.sRGB = sRGB;
    desc.vrUsage = vrUsage;
    desc.antiAliasing = antiAliasing;
    desc.depthSurfaceOption = (flags & kTempRTFlagDepthSurfaceOption) != 0;
    desc.width = width;
    desc.height = height;
    // Kept out of the description, so lazy and ordinary requests draw on the same free textures.
    const bool lazy = (flags & kTempRTFlagLazyDiscard) != 0;

    for (temprtpool::FreeEntry* entry = m_State->head; entry != nullptr; entry = entry->next)
    {
        if (!(entry->desc == desc))
            continue;
        // The object can be gone while its entry remains. Such an entry is passed over here and
        // leaves the list through aging or Cleanup.
        auto* texture = static_cast<RenderTexture*>(Object::IDToPointer(entry->instanceID));
        if (texture == nullptr)
            continue;
        // Must precede Remove, which recycles the block that holds the ID.
        m_State->inUse.emplace(entry->instanceID, desc);
        m_State->Remove(entry);
        // The previous user may have changed the sampling, so it is reset and pushed to the device
        // before the texture is handed on.
        texture->GetSettings().Reset();
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->GetSettings().m_Aniso = 0;
        texture->PushSamplingSettings();
        texture->SetCreatedFromScript(lazy);
        if (lazy)
            texture->DiscardContents(true, true);
        texture->SetTexelSizeFlip(true);
        return texture;
    }

    // Counts builds, not requests, since reuse has returned above. The seventh, at 256 by 128, is
    // named "TempBuffer 7 256x128".
    ++m_NameCounter;
    auto* texture = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(temprtpool::kHideFlagsBuiltin);
    texture->SetName(FormatString("TempBuffer %d %ix%i", m_NameCounter, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(desc.dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetVRUsage(vrUsage);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceOption(desc.depthSurfaceOption);
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    if (!lazy)
        texture->Create();
    // Release files the texture under this stored description and does not read the texture's own
    // values again.
    m_State->inUse.emplace(texture->GetInstanceID(), desc);
    return texture;
}

void TemporaryRenderTexturePool::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A second release of the same texture ends in the error below, because the first one took its
    // ID out of the map.
    const auto found = m_State->inUse.find(texture->GetInstanceID());
    if (found == m_State->inUse.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    // Append copies the ID and description out of the map node, so the erase has to come after it.
    m_State->Append(m_FrameCounter, found->first, found->second);
    m_State->inUse.erase(found);
}

void TemporaryRenderTexturePool::Update(int32_t maximumAge)
{
    // With a maximum age of 15, a texture released at counter 100 survives up to 115 and is
    // destroyed by the call that makes it 116.
    ++m_FrameCounter;
    for (temprtpool::FreeEntry* entry = m_State->head; entry != nullptr;)
    {
        // A wrapped counter gives a negative age: the entry goes too.
        const int32_t age = int32_t(uint32_t(m_FrameCounter) - uint32_t(entry->stamp));
        if (age <= maximumAge && age >= 0)
        {
            entry = entry->next;
            continue;
        }
        const int32_t instanceID = entry->instanceID;
        entry = m_State->Remove(entry);
        temprtpool::DestroyTexture(instanceID);
    }
}

void TemporaryRenderTexturePool::Cleanup()
{
    // Taken out first: destroying a texture must not meet a half-emptied pool.
    temprtpool::InUseMap inUse(std::move(m_State->inUse));
    // A moved-from map is valid but its contents are unspecified, hence the explicit clear.
    m_State->inUse.clear();
    for (const auto& [instanceID, desc] : inUse)
        temprtpool::DestroyTexture(instanceID);
    inUse.clear();
    while (m_State->head != nullptr)
    {
        const int32_t instanceID = m_State->head->instanceID;
        m_State->Remove(m_State->head);
        temprtpool::DestroyTexture(instanceID);
    }
}

TemporaryRenderTexturePool& GetTemporaryRenderTexturePool()
{
    // This also makes a new pool after DestroyTemporaryRenderTexturePool; teardown code that must
    // not do so asks GetTemporaryRenderTexturePoolForCleanup.
    if (temprtpool::s_Pool == nullptr)
        CreateTemporaryRenderTexturePool();
    return *temprtpool::s_Pool;
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePoolForCleanup()
{
    return temprtpool::s_Pool;
}

void CreateTemporaryRenderTexturePool()
{
    if (temprtpool::s_Pool == nullptr)
        temprtpool::s_Pool = VORNA_NEW(TemporaryRenderTexturePool, kMemPoolAlloc)();
}

void DestroyTemporaryRenderTexturePool()
{
    VORNA_DELETE(temprtpool::s_Pool, kMemPoolAlloc);
    temprtpool::s_Pool = nullptr;
}

void InstallTemporaryRenderTexturePoolCallbacks()
{
    GetPlayerLoopHooks().TemporaryRenderTexturesUpdate = &temprtpool::UpdateEveryFrame;
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // The test keeps a repeated installation from registering the callback twice. The player
    // loop's hook above is a single slot, so setting it again does no harm.
    if (!callbacks.afterSceneLoad.IsRegistered(&temprtpool::UpdateAfterSceneLoad))
        callbacks.afterSceneLoad.Register(&temprtpool::UpdateAfterSceneLoad);
    if (!callbacks.willCleanupObjects.IsRegistered(&temprtpool::CleanupBeforeObjectsGo))
        callbacks.willCleanupObjects.Register(&temprtpool::CleanupBeforeObjectsGo);
}

void RemoveTemporaryRenderTexturePoolCallbacks()
{
    // Cleared only while it still holds this function, so a hook installed by others stays.
    if (GetPlayerLoopHooks().TemporaryRenderTexturesUpdate == &temprtpool::UpdateEveryFrame)
        GetPlayerLoopHooks().TemporaryRenderTexturesUpdate = nullptr;
    GetEngineCallbackRegistry().afterSceneLoad.Unregister(&temprtpool::UpdateAfterSceneLoad);
    GetEngineCallbackRegistry().willCleanupObjects.Unregister(&temprtpool::CleanupBeforeObjectsGo);
}
