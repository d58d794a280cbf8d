// The linker: packages pushed into one assembly, every output UID and input identifier kept
// unique across them (a repeated one is renamed and reported through the context's callback),
// constants, shuffled outputs and the output selection, written as a linked assembly.
#include <algorithm>
#include <atomic>
#include <set>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"

using namespace proceduralkit;

namespace
{
// Shared by every linker handle in the process, hence atomic.
std::atomic<uint64_t> s_PushedPackages{0};
}

struct ProceduralLinkerContext
{
    // Null means that renames happen without a report.
    ProceduralUIDCollisionCallback collision = nullptr;
};

struct ProceduralLinkerHandle
{
    // Borrowed: Report reads through it unchecked, so the context must stay open while packages
    // are pushed.
    ProceduralLinkerContext* context = nullptr;
    Assembly assembly;
    // Holds graph outputs and shuffled outputs alike, and values are only added. NextFree goes
    // above the largest and leaves gaps alone: with 3 and 10 used, it gives 11.
    std::set<uint32_t> usedUIDs;
    std::set<uint32_t> usedIdentifiers;
    // Backs the pointer that substanceLinkerHandleLink gives out.
    std::vector<uint8_t> linked;

    // The next value above every one used.
    static uint32_t NextFree(const std::set<uint32_t>& used) { return used.empty() ? 1 : *used.rbegin() + 1; }

    void Report(uint32_t kind, uint32_t previous, uint32_t renamed) const
    {
        if (context->collision != nullptr)
            context->collision(kind, previous, renamed);
    }

    // Counts shuffled outputs too, because they can be selected like those of a graph.
    bool HasOutput(uint32_t uid) const
    {
        for (const GraphDef& graph : assembly.graphs)
            for (const OutputDef& output : graph.outputs)
                if (output.uid == uid)
                    return true;
        return std::any_of(assembly.shuffles.begin(), assembly.shuffles.end(), [&](const ShuffleDef& s) { return s.uid == uid; });
    }
    // Leaves shuffled outputs out, so a shuffle can't take its channels from another shuffle;
    // ReadAssembly enforces the same rule.
    bool IsGraphOutput(uint32_t uid) const
    {
        for (const GraphDef& graph : assembly.graphs)
            for (const OutputDef& output : graph.outputs)
                if (output.uid == uid)
                    return true;
        return false;
    }
};

uint32_t SubstanceLinkerOpen(ProceduralLinkerContext** context, uint32_t version, uint32_t)
{
    if (context == nullptr)
        return kProceduralKitInvalidArgument;
    *context = nullptr;
    // The caller's pointer is already null here, so a wrong version doesn't leave an old context
    // in it.
    if (version != kProceduralLinkerVersion)
        return kProceduralKitWrongVersion;
    *context = new ProceduralLinkerContext();
    return kProceduralKitOk;
}

uint32_t SubstanceLinkerSetCallback(ProceduralLinkerContext* context, uint32_t kind, ProceduralUIDCollisionCallback callback)
{
    if (context == nullptr || kind != kProceduralLinkerCallbackUIDCollision)
        return kProceduralKitInvalidArgument;
    context->collision = callback;
    return kProceduralKitOk;
}

uint32_t SubstanceLinkerCreateHandle(ProceduralLinkerHandle** handle, ProceduralLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kProceduralKitInvalidArgument;
    *handle = new ProceduralLinkerHandle();
    (*handle)->context = context;
    return kProceduralKitOk;
}

uint32_t substanceLinkerHandlePushAssemblyMemory(ProceduralLinkerHandle* handle, const void* bytes, size_t size)
{
    if (handle == nullptr)
        return kProceduralKitInvalidArgument;
    // Parsed into a local first: invalid bytes return before the handle's graphs or used sets
    // change.
    Assembly package;
    if (!ReadPackage(bytes, size, package))
        return kProceduralKitInvalidData;
    for (GraphDef& graph : package.graphs)
    {
        for (InputDef& input : graph.inputs)
        {
            if (handle->usedIdentifiers.count(input.identifier) != 0)
            {
                const uint32_t renamed = ProceduralLinkerHandle::NextFree(handle->usedIdentifiers);
                handle->Report(kProceduralCollisionInput, input.identifier, renamed);
                // The graph's parameters follow the input to its new identifier.
                for (OutputDef& output : graph.outputs)
                    for (Parameter& parameter : output.parameters)
                        if (parameter.source == kParameterInput && parameter.identifier == input.identifier)
                            parameter.identifier = renamed;
                input.identifier = renamed;
            }
            handle->usedIdentifiers.insert(input.identifier);
        }
        for (OutputDef& output : graph.outputs)
        {
            if (handle->usedUIDs.count(output.uid) != 0)
            {
                // The first holder of a UID keeps it and the later one moves, so the order in
                // which packages are pushed decides which UIDs survive.
                const uint32_t renamed = ProceduralLinkerHandle::NextFree(handle->usedUIDs);
                handle->Report(kProceduralCollisionOutput, output.uid, renamed);
                output.uid = renamed;
            }
            // Inserted at once rather than after the loop, so a UID repeated within the same
            // package is caught as well.
            handle->usedUIDs.insert(output.uid);
        }
        // Moved only when its inputs and outputs have their final numbers, since the local graph
        // is empty of use afterwards.
        handle->assembly.graphs.push_back(std::move(graph));
    }
    // Only packages that parsed are counted. Relaxed order is enough because no other data depends
    // on the counter.
    s_PushedPackages.fetch_add(1, std::memory_order_relaxed);
    return kProceduralKitOk;
}

uint64_t ProceduralKitPushedPackageCount()
{
    return s_PushedPackages.load(std::memory_order_relaxed);
}

// Searches the graphs pushed so far, so the package must come first, and an input that was renamed
// is found by its new identifier. A second call for the same input overwrites the first.
uint32_t SubstanceLinkerSetConstant(ProceduralLinkerHandle* handle, uint32_t inputIdentifier, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kProceduralKitInvalidArgument;
    for (GraphDef& graph : handle->assembly.graphs)
        for (InputDef& input : graph.inputs)
            if (input.identifier == inputIdentifier)
            {
                // An image can't be expressed in four 32-bit values.
                if (input.type == kProceduralInputImage)
                    return kProceduralKitUnsupported;
                input.constant = true;
                // Stored as they come, with no conversion for the input's type.
                std::copy(values, values + 4, input.constantValue);
                return kProceduralKitOk;
            }
    return kProceduralKitNotFound;
}

uint32_t substanceLinkerHandleSelectOutputs(ProceduralLinkerHandle* handle, int32_t mode, uint32_t uid)
{
    if (handle == nullptr)
        return kProceduralKitInvalidArgument;
    std::vector<uint32_t>& selected = handle->assembly.selected;
    if (mode == kProceduralSelectNone)
    {
        selected.clear();
        return kProceduralKitOk;
    }
    if (mode != kProceduralSelectOne)
        return kProceduralKitInvalidArgument;
    if (!handle->HasOutput(uid))
        return kProceduralKitNotFound;
    // Selecting an output twice succeeds but lists it once, and it doesn't count against the limit
    // again.
    if (std::find(selected.begin(), selected.end(), uid) == selected.end())
    {
        if (selected.size() >= kMaxSelected)
            return kProceduralKitUnsupported;
        selected.push_back(uid);
    }
    return kProceduralKitOk;
}

uint32_t SubstanceLinkerCreateShuffledOutput(ProceduralLinkerHandle* handle, uint32_t* newUID, int32_t formatCode, int32_t mipCount,
                                             int32_t kind, const ProceduralShuffleDesc& channels)
{
    // All checks come before the first change, so a refused call leaves the handle and the
    // caller's UID as they were. The mip count range, 0 to 16, is the one ReadAssembly accepts.
    if (handle == nullptr || newUID == nullptr || kind != 2 || mipCount < 0 || mipCount > 16)
        return kProceduralKitInvalidArgument;
    // The kit makes RGBA32 only.
    if (formatCode != 0 || handle->assembly.shuffles.size() >= kMaxShuffles)
        return kProceduralKitUnsupported;
    for (const ProceduralShuffleChannel& channel : channels.channels)
    {
        if (channel.channel < 0 || channel.channel > 3)
            return kProceduralKitInvalidArgument;
        // The sources must already be pushed, and are named by their UIDs after any renaming.
        if (!handle->IsGraphOutput(channel.sourceUID))
            return kProceduralKitNotFound;
    }
    ShuffleDef shuffle;
    shuffle.uid = ProceduralLinkerHandle::NextFree(handle->usedUIDs);
    shuffle.formatCode = formatCode;
    shuffle.mipCount = mipCount;
    shuffle.channels = channels;
    // Reserves the UID, so a package pushed later that brings the same one has its own output
    // renamed.
    handle->usedUIDs.insert(shuffle.uid);
    handle->assembly.shuffles.push_back(shuffle);
    *newUID = shuffle.uid;
    return kProceduralKitOk;
}

uint32_t substanceLinkerHandleLink(ProceduralLinkerHandle* handle, const uint8_t** bytes, size_t* size)
{
    if (handle == nullptr || bytes == nullptr || size == nullptr)
        return kProceduralKitInvalidArgument;
    // Shuffles need graph outputs, so without graphs there is nothing to link.
    if (handle->assembly.graphs.empty())
        return kProceduralKitNotFound;
    // The assembly itself is kept, so more can be pushed and linked again. Each link replaces the
    // buffer, which ends the life of the pointer given out by the one before.
    handle->linked = WriteAssembly(handle->assembly);
    *bytes = handle->linked.data();
    *size = handle->linked.size();
    return kProceduralKitOk;
}

uint32_t SubstanceLinkerClose(ProceduralLinkerHandle* handle, ProceduralLinkerContext* context)
{
    // Deleting null does nothing, so either can be closed alone. Closing the handle also frees its
    // linked bytes.
    delete handle;
    delete context;
    return kProceduralKitOk;
}
