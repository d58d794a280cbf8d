// What materials ask of the substance system (renders and links, with their merge rules; the
// animated list; the users of kit handles), the memory budget, and the substance thread's side of
// links and renders: results posted back, outputs filed from the kit's callback, input images
// fetched through the main thread.
#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace substancerequests
{
constexpr int32_t kCPUUse = 9;
constexpr int32_t kCPUDoNotUse = 1;
// 64 MiB, which SetMemoryBudget puts in place of a budget of 1 when the linked data is active.
constexpr uint64_t kDefaultActiveBudget = 0x4000000;

bool IsDeferredBehavior(int32_t behavior)
{
    return behavior == kProceduralLoadingDoNothing || behavior == kProceduralLoadingDoNothingCached;
}
} // namespace substancerequests

// --- Requests ---

void SubstanceSystem::QueueSubstance(ProceduralMaterial& material, bool update)
{
    using namespace substancerequests;
    // A failed or frozen material is turned away before anything is queued, so its pending
    // generation is left as it was.
    if ((material.GetFlags() & kProceduralFailed) != 0 || !material.CheckNotFrozen("QueueSubstance"))
        return;
    ProceduralMaterialData& data = material.GetRuntimeData();
    if (ProceduralHandle* handle = material.GetSubstanceHandle())
    {
        if (update)
        {
            // The handle may serve several materials, so the input images of every loaded user are
            // released, not just those of the one asking. GetHandleUsers returns a copy, so the
            // loop runs without holding the mutex.
            for (const int32_t user : GetHandleUsers(handle))
                if (ProceduralMaterial* other = PPtr<ProceduralMaterial>(user).GetIfLoaded())
                    other->GetRuntimeData().ReleaseInputImages();
            // Budget updates merge by linked data, not by material: if two materials share one
            // package, the second update finds the first one's command and queues nothing.
            for (size_t i = 0; i < m_Outgoing.Size(); ++i)
                if (m_Outgoing[i].type == kSubstanceUpdateBudget && m_Outgoing[i].snapshot->linkedData == data.linkedData)
                    return;
        }
        else if (SubstanceCommand* queued = FindOutgoingForMaterial(kSubstanceRender, material.GetInstanceID()))
        {
            // Renders merge by material: the waiting command keeps its place in the queue and its
            // snapshot is refreshed, so the one render uses the latest values. Two requests now
            // share one command, hence one pending generation is taken back.
            queued->snapshot->TakeFrom(material);
            material.RemovePendingGeneration();
            return;
        }
        SubstanceCommand command;
        command.type = update ? kSubstanceUpdateBudget : kSubstanceRender;
        command.snapshot = NewSnapshot(material);
        PostOutgoing(command);
        return;
    }
    // Without a kit handle nothing can be rendered yet, so the request becomes a link request.
    const bool playing = IsWorldPlaying();
    // Set before QueueLink takes its snapshot: ProcessPendingLinks tests this flag in the
    // snapshot, and during play a deferred material without it is sent back with no further
    // generation.
    if (playing && IsDeferredBehavior(data.loadingBehavior))
        data.flags |= kProceduralGenerationRequested;
    // True means an earlier link request already stands for this one, so the extra pending
    // generation is taken back, except for a bake-and-discard material during play.
    if (QueueLink(material) && !(playing && data.loadingBehavior == kProceduralLoadingBakeAndDiscard))
        material.RemovePendingGeneration();
}

// Keeps at most one link request per material in the outgoing queue. False covers two cases: a
// request was just queued, or none was needed because the material has failed or already has a
// handle.
bool SubstanceSystem::QueueLink(ProceduralMaterial& material)
{
    if ((material.GetFlags() & kProceduralFailed) != 0 || material.GetSubstanceHandle() != nullptr)
        return false;
    if (FindOutgoingForMaterial(kSubstanceQueueForLink, material.GetInstanceID()) != nullptr)
        return true;
    SubstanceCommand command;
    command.type = kSubstanceQueueForLink;
    command.snapshot = NewSnapshot(material);
    PostOutgoing(command);
    m_NewLinks.fetch_add(1);
    return false;
}

// The list holds instance IDs without duplicates; the linear search makes repeated calls harmless.
// A material whose animated flag is not set is ignored.
void SubstanceSystem::AddAnimatedMaterial(ProceduralMaterial& material)
{
    const int32_t id = material.GetInstanceID();
    if ((material.GetFlags() & kProceduralAnimated) != 0 &&
        std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), id) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(id);
}

void SubstanceSystem::RemoveAnimatedMaterial(int32_t materialID)
{
    m_AnimatedMaterials.erase(std::remove(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), materialID), m_AnimatedMaterials.end());
}

// Returns a copy made under the mutex, so callers can walk it while the other thread changes the
// map. An unknown handle gives an empty set and adds no entry.
std::set<int32_t> SubstanceSystem::GetHandleUsers(ProceduralHandle* handle)
{
    Mutex::AutoLock lock(m_HandleUsersMutex);
    const auto found = m_HandleUsers.find(handle);
    return found != m_HandleUsers.end() ? found->second : std::set<int32_t>();
}

// Removes the user only. The handle's entry stays, even with an empty set, until ForgetHandle
// erases it.
void SubstanceSystem::UnregisterMaterialHandle(ProceduralHandle* handle, int32_t materialID)
{
    Mutex::AutoLock lock(m_HandleUsersMutex);
    const auto found = m_HandleUsers.find(handle);
    if (found != m_HandleUsers.end())
        found->second.erase(materialID);
}

void SubstanceSystem::ForgetHandle(SubstanceLinkedData* linkedData)
{
    {
        Mutex::AutoLock lock(m_HandleUsersMutex);
        m_HandleUsers.erase(linkedData->handle);
    }
    // The exchange clears the budget owner only if it is still this linked data; another package
    // that has become the owner in the meantime is left alone.
    SubstanceLinkedData* owner = linkedData;
    m_BudgetOwner.compare_exchange_strong(owner, nullptr);
}

// While the substance thread is busy, the main thread must not free a handle that may be in use,
// so the release is queued behind the commands already posted. In other cases the handle is
// released at once.
void SubstanceSystem::ReleaseHandle(ProceduralHandle* handle)
{
    if (Thread::CurrentThreadIsMainThread() && m_Busy.load() != 0)
    {
        SubstanceCommand command;
        command.type = kSubstanceReleaseHandle;
        command.handle = handle;
        PostOutgoing(command);
        return;
    }
    SubstanceHandleRelease(handle);
}

// --- The memory budget ---

void FillSubstanceCPUTable(int32_t level, int32_t processorCount, uint8_t table[32])
{
    using namespace substancerequests;
    // At least 1, so that entry 0 stays usable on a single processor. With 8 processors, level 2
    // gives 9 to entries 0 to 3 and 1 to entries 4 to 31; level 1 gives 9 to entry 0 alone; any
    // other level gives 9 to all 32.
    const int32_t half = std::max(processorCount / 2, 1);
    for (int32_t i = 0; i < 32; ++i)
        table[i] = uint8_t((level == 2 && i >= half) || (level == 1 && i > 0) ? kCPUDoNotUse : kCPUUse);
}

// Makes one package the holder of the active budget. The previous owner is first put back on its
// inactive budget; if it is the same package, that step is skipped and the active budget is just
// applied again.
void SubstanceSystem::ActivatePackageBudget(SubstanceLinkedData* linkedData)
{
    SubstanceLinkedData* owner = m_BudgetOwner.exchange(nullptr);
    if (owner != nullptr && owner != linkedData)
        SetMemoryBudget(owner, false, false);
    SetMemoryBudget(linkedData, true, false);
    m_BudgetOwner.store(linkedData);
}

// Level 0 of budgetLevels serves the active state and level 1 the inactive one. Does nothing for
// linked data that is null or has no handle.
void SubstanceSystem::SetMemoryBudget(SubstanceLinkedData* linkedData, bool active, bool bump)
{
    if (linkedData == nullptr || linkedData->handle == nullptr)
        return;
    ProceduralHardwareResources resources;
    FillSubstanceCPUTable(m_BudgetLevel, Thread::GetProcessorCount(), resources.cpuUsage);
    // Raised before the budget is computed, so an active call already gets the amount of the new
    // level.
    if (bump)
        ++linkedData->budgetLevels[0];
    if (active)
    {
        const uint64_t bytes = GetMemoryBudgetBytes(linkedData->budgetLevels[0]);
        resources.memoryBudget = bytes == 1 ? substancerequests::kDefaultActiveBudget : bytes;
    }
    else
        resources.memoryBudget = GetMemoryBudgetBytes(linkedData->budgetLevels[1]);
    // The kit is started to take up the new resources only if they were accepted and this is not a
    // bump; a bump sets them and leaves the start out.
    if (SubstanceHandleSetResources(linkedData->handle, 0, &resources, nullptr, 0) != 0)
        ErrorString("Failed to set substance memory budget");
    else if (!bump && SubstanceHandleStart(linkedData->handle, 0) != 0)
        ErrorString("Failed to update substance memory budget");
}

void* OnMalloc(size_t size, size_t alignment)
{
    // The alignment is never below 16: a request for 4 gets 16, one for 64 keeps 64. The option
    // makes exhausted memory come back as null, which is logged below and passed on to the caller.
    void* memory = AllocateWithLabelEx(size, int32_t(std::max<size_t>(alignment, 16)), kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                                       __FILE__, __LINE__);
    if (memory == nullptr)
        ErrorString(FormatString("Could not allocate %d bytes in OnMalloc (SubstanceSystem)", int32_t(size)).c_str());
    return memory;
}

void FreeSubstanceOutput(SubstanceGeneratedOutput& output)
{
    if (output.pixels != nullptr)
        VORNA_FREE(kMemSubstance, output.pixels);
    // Nulled so that a second call on the same output does nothing.
    output.pixels = nullptr;
}

// --- The substance thread's side ---

void SubstanceSystem::ProcessPendingLinks()
{
    if (m_PendingLinks.empty())
        return;
    // The linking is done before the results lock is taken, so the main thread can still drain
    // results meanwhile.
    PackSubstances(m_PendingLinks);
    const bool playing = IsWorldPlaying();
    bool requeue = false;
    // Held over the whole batch, so the main thread sees the results of all these links together.
    LockResults();
    for (ProceduralMaterialData* snapshot : m_PendingLinks)
    {
        // Posted ahead of the snapshot's own command, so the material is announced as a user of
        // the handle before its link result. Failed links announce no user.
        if (snapshot->linkedData != nullptr && (snapshot->flags & kProceduralFailed) == 0)
        {
            SubstanceCommand user;
            user.type = kSubstanceAddHandleUser;
            user.handle = snapshot->linkedData->handle;
            user.extra = snapshot->materialID;
            PostIncomingLocked(user);
        }
        SubstanceCommand command;
        command.snapshot = snapshot;
        const bool deferred = substancerequests::IsDeferredBehavior(snapshot->loadingBehavior);
        // During play, a do-nothing material without the generation flag gets type 11 and is
        // finished; with the flag it gets type 9. Outside play it gets type 9 either way. A failed
        // one always gets type 11.
        if ((snapshot->flags & kProceduralFailed) != 0 || ((snapshot->flags & kProceduralGenerationRequested) == 0 && playing && deferred))
            command.type = kSubstanceApplyResult;
        else
        {
            command.type = kSubstanceApplyLinked;
            // One material that is not deferred is enough to ask for the queue-again command,
            // which is posted once per batch, after all the snapshots.
            requeue = requeue || !deferred;
        }
        PostIncomingLocked(command);
    }
    if (requeue)
    {
        SubstanceCommand again;
        again.type = kSubstanceQueueAgain;
        // The snapshots now belong to the incoming queue; reading one here is sound because the
        // lock still keeps the main thread from draining it.
        again.instanceID = m_PendingLinks.back()->materialID;
        PostIncomingLocked(again);
    }
    UnlockResults();
    // Drops the pointers only, since ownership went with the posted commands.
    m_PendingLinks.clear();
}

void SubstanceSystem::RenderSnapshot(ProceduralMaterialData* snapshot)
{
    // With rendering not enabled, only the material's ID is sent back. No command carries the
    // snapshot, so it must be destroyed here.
    if (m_RenderingEnabled.load() <= 0)
    {
        SubstanceCommand skipped;
        skipped.type = kSubstanceRenderSkipped;
        skipped.instanceID = snapshot->materialID;
        LockResults();
        PostIncomingLocked(skipped);
        UnlockResults();
        DestroySnapshot(snapshot);
        return;
    }
    m_CurrentSnapshot = snapshot;
    for (auto& entry : m_RenderOutputs)
        FreeSubstanceOutput(entry.second);
    m_RenderOutputs.clear();
    // Runs without the results lock, as a render can take long. Outputs reach m_RenderOutputs
    // through the map passed here and through OnOutputComputed.
    const bool rendered = snapshot->Render(m_RenderOutputs);
    LockResults();
    // The snapshot goes back whether or not the render succeeded, and ahead of its outputs, all
    // under one lock.
    SubstanceCommand result;
    result.type = kSubstanceApplyResult;
    result.snapshot = snapshot;
    PostIncomingLocked(result);
    if (rendered)
    {
        for (const auto& [textureID, output] : m_RenderOutputs)
        {
            SubstanceCommand finished;
            finished.type = kSubstanceOutputFinished;
            finished.instanceID = snapshot->materialID;
            finished.extra = textureID;
            finished.output = output;
            PostIncomingLocked(finished);
        }
    }
    else
    {
        // A failed render may have left some outputs behind; none is posted, so their pixels are
        // freed here.
        SubstanceCommand skipped;
        skipped.type = kSubstanceRenderSkipped;
        skipped.instanceID = snapshot->materialID;
        PostIncomingLocked(skipped);
        for (auto& entry : m_RenderOutputs)
            FreeSubstanceOutput(entry.second);
    }
    UnlockResults();
    // The posted commands own the pixels now.
    m_RenderOutputs.clear();
    m_CurrentSnapshot = nullptr;
}

void SubstanceSystem::SetCurrentOutputs(const SubstanceOutputMap& outputs)
{
    // An old entry keeps its pixels only if the new map has the same texture ID with the same
    // pointer; otherwise nothing would refer to them after the assignment.
    for (auto& entry : m_RenderOutputs)
        if (outputs.count(entry.first) == 0 || outputs.at(entry.first).pixels != entry.second.pixels)
            FreeSubstanceOutput(entry.second);
    m_RenderOutputs = outputs;
}

void SubstanceSystem::OnOutputComputed(ProceduralHandle*, uint32_t uid, const SubstanceGeneratedOutput& output, void* self)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(self);
    SubstanceGeneratedOutput computed = output;
    // The kit reports by linked UID, while results are filed by texture ID. Pixels for a UID that
    // was not asked for have no taker and are freed.
    const auto found = system.m_OutputsBeingComputed.find(uid);
    if (found == system.m_OutputsBeingComputed.end())
    {
        FreeSubstanceOutput(computed);
        return;
    }
    SubstanceGeneratedOutput& slot = system.m_RenderOutputs[found->second.textureInstanceID];
    // If an output is computed twice in a render, the later pixels replace the earlier ones, which
    // are freed first. A new slot starts with null pixels.
    FreeSubstanceOutput(slot);
    slot = computed;
}

// --- Input images ---

void SubstanceSystem::RequestInputImage(int32_t materialID, int32_t textureID, Image& destination)
{
    m_ImageRequest.materialID = materialID;
    m_ImageRequest.textureID = textureID;
    m_ImageRequest.destination = &destination;
    // Stored last: state 1 publishes the request, so the fields above must be complete by then.
    m_ImageRequest.state.store(1);
    // The main thread is the one that serves requests, so waiting here would never end; it serves
    // its own directly.
    if (Thread::CurrentThreadIsMainThread())
    {
        ServiceInputImageRequest();
        return;
    }
    // The state is checked again after each signal, since a wake-up alone does not prove the image
    // is there. Quitting also ends the wait, and then the destination may be unfilled.
    while (m_ImageRequest.state.load() != 0 && !m_Quit.load())
        m_Results.WaitForSignal();
}

void SubstanceSystem::ServiceInputImageRequest()
{
    // Only the step from 1 to 2 takes the request, so it is served once, and a call with nothing
    // asked returns at once.
    int32_t asked = 1;
    if (!m_ImageRequest.state.compare_exchange_strong(asked, 2))
        return;
    Image& destination = *m_ImageRequest.destination;
    Object* object = Object::IDToPointer(m_ImageRequest.textureID);
    Texture* texture = object != nullptr && object->IsDerivedFromClassID(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
    if (texture != nullptr)
    {
        destination.ReformatFrom(std::max(texture->GetDataWidth(), 1), std::max(texture->GetDataHeight(), 1), kTexFormatRGBA32, true);
        if (texture->CopyToImage(destination, kImageBlitBilinear, false, 0))
        {
            // Unpacked before the flip, on the RGBA32 copy, so the texture itself is unchanged.
            if (texture->GetLightmapFormat() == 3)
                DecodePackedNormalMap(destination);
            ImageView::FlipImageY(destination);
            // The state goes to 0 before the signal; in the reverse order the waiter could wake,
            // still see 2 and sleep again.
            m_ImageRequest.state.store(0);
            m_Results.Signal();
            return;
        }
        Object* material = Object::IDToPointer(m_ImageRequest.materialID);
        const char* name = material != nullptr ? material->GetName() : "INVALID";
        const SharedTextureData* pixels = texture->GetTextureData();
        if (pixels == nullptr || pixels->GetData() == nullptr)
            ErrorStringObject(FormatString("ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport", name).c_str(),
                              texture->GetInstanceID());
        else
            ErrorStringObject(FormatString("ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you should "
                                           "switch it to RAW, then reimport the material",
                                           name)
                                  .c_str(),
                              texture->GetInstanceID());
    }
    else
        destination.ReformatFrom(1, 1, kTexFormatRGBA32, true);
    // Reached by each failure, so the render still gets a valid image: red at the texture's size
    // if its pixels could not be read, or a single red pixel if the ID names no texture.
    ImageView::ClearImage(destination, ColorRGBA32(255, 0, 0, 255), kImageClearAll);
    m_ImageRequest.state.store(0);
    m_Results.Signal();
}
