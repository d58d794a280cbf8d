/*
 * Turns a batch of material snapshots into one linked assembly and one kit handle. PackSubstances
 * resets the per-link identifiers of a snapshot, pushes its package, shuffles its outputs, then
 * selects outputs, links, and matches inputs to the indexes of the new handle. Renames reported by
 * the kit during this arrive in OnLinkerUIDCollision, which finds the snapshot through
 * s_PackingSnapshot. A snapshot that fails is flagged and left out while the others go on; a
 * failure of a shared step flags the snapshots still taking part.
 */
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"

#include <cmath>
#include <cstring>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstancePackageData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace substancelinking
{
constexpr uint32_t kEngineCode = 27;
constexpr int32_t kShuffleKind = 2;

// The snapshot the kit's rename callback changes.
ProceduralMaterialData* s_PackingSnapshot = nullptr;

// Names of the inputs that PackSubstances may turn into constants. The same test later excuses
// them when the linked assembly no longer lists them.
bool IsSpecialName(const core::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

void Fail(ProceduralMaterialData& snapshot, const char* message)
{
    ErrorStringObject(message, snapshot.materialID);
    snapshot.flags |= kProceduralFailed;
}

// Logs once, against a single material, but flags each snapshot, so a shared failure doesn't
// repeat its message per material.
void FailAll(std::vector<ProceduralMaterialData*>& snapshots, const char* message, int32_t materialID)
{
    ErrorStringObject(message, materialID);
    for (ProceduralMaterialData* snapshot : snapshots)
        snapshot->flags |= kProceduralFailed;
}

// Truncation toward zero into the integer range (not-a-number gives 0).
int32_t TruncateToInt(float value)
{
    // Written as a negated comparison so that not-a-number, which compares false with everything,
    // also enters this branch and is told apart by value != value.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    // 2147483520 is the largest float below 2 to the 31st, so what passes the test converts
    // without overflow. For example 9.7 gives 9, -0.5 gives 0 and 3e9 gives INT32_MAX.
    return value < 2147483520.0f ? int32_t(value) : INT32_MAX;
}

// Data stored without input identifiers: a link of the package alone gives them by index.
bool RecoverInputIdentifiers(ProceduralMaterialData& snapshot, SubstanceSystem* system)
{
    ProceduralLinkerContext* context = nullptr;
    ProceduralLinkerHandle* linker = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    const SubstancePackageData* package = snapshot.packageData;
    // The steps stop at the first failure, and the close further down receives whatever was made
    // by then, possibly two null pointers.
    const bool linked = package != nullptr && SubstanceLinkerOpen(&context, kProceduralLinkerVersion, kEngineCode) == 0 &&
                        SubstanceLinkerCreateHandle(&linker, context) == 0 &&
                        substanceLinkerHandlePushAssemblyMemory(linker, package->GetBytes(), package->GetSize()) == 0 &&
                        substanceLinkerHandleLink(linker, &bytes, &size) == 0;
    if (linked)
    {
        // A temporary handle, needed just to read the input descriptions. It is released before
        // the linker is closed because it was initialised on bytes the linker produced.
        ProceduralHandle* handle = nullptr;
        if (system != nullptr && substanceHandleInit(&handle, system->GetKitContext(), bytes, size, nullptr) == 0)
        {
            for (SubstanceInput& input : snapshot.inputs)
            {
                ProceduralInputDesc description;
                // The stored internalIndex is a position in this package-only link. PackSubstances
                // replaces it later with the position in the combined assembly. An input whose
                // description can't be read keeps its identifier unchanged.
                if (SubstanceHandleGetInputDesc(handle, input.internalIndex, &description) == 0)
                    input.internalIdentifier = description.identifier;
            }
            SubstanceHandleRelease(handle);
        }
    }
    SubstanceLinkerClose(linker, context);
    return linked;
}
} // namespace substancelinking

uint64_t GetMemoryBudgetBytes(int32_t level)
{
    switch (level)
    {
        case 0:
            return 64ull << 20;
        case 1:
            return 128ull << 20;
        case 2:
            return 256ull << 20;
        case 3:
            return 0;
        // The inactive level a SubstanceLinkedData starts with, 4, lands here and gets 1 byte,
        // while its active level 0 gets 64 << 20 = 67108864 bytes.
        default:
            return 1;
    }
}

// Formats not listed share code 0, ARGB32 among them; its different channel order is handled by
// DescribeShuffle and not by this code.
int32_t GetKitFormatCode(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatDXT1:
            return 1;
        case kTexFormatDXT5:
            return 17;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return 7;
        case kTexFormatETC_RGB4:
            return 11;
        default:
            return 0;
    }
}

void OnLinkerUIDCollision(uint32_t kind, uint32_t previousUID, uint32_t newUID)
{
    // The callback signature carries no user argument, hence the process-wide pointer. It is null
    // before the first snapshot of a pack is reached and again once the pack has finished.
    ProceduralMaterialData* snapshot = substancelinking::s_PackingSnapshot;
    if (snapshot == nullptr)
        return;
    if (kind == kProceduralCollisionOutput)
    {
        // Matching uses the stored identifiers, which a rename never changes; only the linked ones
        // move. If output 10 is renamed to 57 and output 11 takes its alpha from 10, output 10
        // gets linkedUID 57 and output 11 gets linkedAlphaSourceUID 57. The loop runs to the end
        // because several outputs can share one alpha source.
        for (ProceduralOutputDesc& output : snapshot->outputs)
        {
            if (output.uid == previousUID)
                output.linkedUID = newUID;
            if (output.alphaSourceUID == previousUID)
                output.linkedAlphaSourceUID = newUID;
        }
    }
    else if (kind == kProceduralCollisionInput)
    {
        for (SubstanceInput& input : snapshot->inputs)
            if (input.internalIdentifier == previousUID)
            {
                // Here one match is enough, so the search ends at the first input with that
                // identifier.
                input.linkedIdentifier = newUID;
                break;
            }
    }
}

// Reads linkedUID and linkedAlphaSourceUID, so it has to run after any renames and before
// ShuffleOutputs overwrites linkedUID with the created output.
ProceduralShuffleDesc DescribeShuffle(const ProceduralOutputDesc& output)
{
    // Red, green, blue, alpha; the memory order is applied last.
    ProceduralShuffleChannel channels[4];
    // Start from the identity: each channel reads its own counterpart over the full range 0 to 1.
    // useLevels stays 0 unless a channel below departs from that range.
    for (int32_t c = 0; c < 4; ++c)
    {
        channels[c].sourceUID = output.linkedUID;
        channels[c].channel = c;
        channels[c].levelLow = 0.0f;
        channels[c].levelHigh = 1.0f;
    }
    int32_t useLevels = 0;
    if (output.normalMapMode == 3)
    {
        useLevels = 1;
        // Red, green and blue all read source channel 1 with swapped levels, so 0.25 becomes 0.75;
        // alpha reads source channel 0 unchanged.
        for (int32_t c = 0; c < 3; ++c)
            channels[c] = {output.linkedUID, 1, 1.0f, 0.0f};
        channels[3] = {output.linkedUID, 0, 0.0f, 1.0f};
    }
    else if (output.normalMapMode == 4)
    {
        useLevels = 1;
        // Channels stay in place and just the second one is inverted, the same flip mode 3 applies
        // to it.
        channels[0] = {output.linkedUID, 0, 0.0f, 1.0f};
        channels[1] = {output.linkedUID, 1, 1.0f, 0.0f};
        channels[2] = {output.linkedUID, 2, 0.0f, 1.0f};
        channels[3] = {output.linkedUID, 3, 0.0f, 1.0f};
    }
    else
    {
        // Another output supplies alpha only if a source is set and its identifier is not zero;
        // otherwise alpha comes from this output.
        const bool fromOther = output.alphaSource != 0 && output.linkedAlphaSourceUID != 0;
        channels[3].sourceUID = fromOther ? output.linkedAlphaSourceUID : output.linkedUID;
        // A grayscale source has its value read from channel 0, any other from channel 3. This
        // applies to the output's own data too when no other output supplies alpha.
        channels[3].channel = output.alphaSourceIsGrayscale ? 0 : 3;
        if (output.alphaSourceIsInverted)
        {
            useLevels = 1;
            channels[3].levelLow = 1.0f;
            channels[3].levelHigh = 0.0f;
        }
    }
    ProceduralShuffleDesc shuffle;
    shuffle.useLevels = useLevels;
    if (output.textureFormat == kTexFormatARGB32)
    {
        // ARGB32 puts alpha first, so the four entries rotate by one place. With normal map mode 3
        // the result is source channel 0 followed by three inverted copies of channel 1.
        shuffle.channels[0] = channels[3];
        shuffle.channels[1] = channels[0];
        shuffle.channels[2] = channels[1];
        shuffle.channels[3] = channels[2];
    }
    else
        std::copy(channels, channels + 4, shuffle.channels);
    return shuffle;
}

// Stops at the first output the kit refuses. Outputs before it already carry new linked
// identifiers by then, so the caller has to drop the whole snapshot.
uint32_t ShuffleOutputs(ProceduralLinkerHandle* handle, std::vector<ProceduralOutputDesc>& outputs, std::vector<SubstanceInput>& inputs)
{
    for (ProceduralOutputDesc& output : outputs)
    {
        // Keeps the identifier from before the shuffle, since linkedUID is about to name the
        // created output. PackSubstances passes this one to the output selection.
        output.sourceUID = output.linkedUID;
        const ProceduralShuffleDesc shuffle = DescribeShuffle(output);
        uint32_t created = 0;
        const uint32_t code = SubstanceLinkerCreateShuffledOutput(handle, &created, GetKitFormatCode(output.textureFormat), output.mipmaps,
                                                                  substancelinking::kShuffleKind, shuffle);
        if (code != 0)
            return code;
        // Another output that takes its alpha from this one is unaffected, whatever the order of
        // the list: it reads its own linkedAlphaSourceUID, which still names the unshuffled
        // output.
        output.linkedUID = created;
        // A texture that borrows alpha also changes when the lender does. If an input alters
        // output 5 and output 9 takes its alpha from 5, the input now lists 9 as well. Stored
        // identifiers are used here, not linked ones.
        if (output.alphaSource != 0)
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(output.alphaSourceUID) != 0)
                    input.alteredTexturesUID.insert(output.uid);
    }
    return 0;
}

// On failure this gives up the caller's reference to linkedData, which destroys the record if it
// was the last one. After a false result the caller must not touch the record again.
bool CopyLinkedData(SubstanceLinkedData& linkedData, const uint8_t* bytes, size_t size, std::vector<ProceduralMaterialData*>& packed)
{
    // An empty assembly still gets one byte, so linkedBytes is not null after success.
    void* copy = AllocateWithLabelEx(size != 0 ? size : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (copy == nullptr)
    {
        substancelinking::FailAll(packed, "Could not allocate memory for Substance linked data",
                                  packed.empty() ? 0 : packed.front()->materialID);
        linkedData.Release();
        return false;
    }
    if (size != 0)
        std::memcpy(copy, bytes, size);
    linkedData.linkedBytes = static_cast<uint8_t*>(copy);
    linkedData.linkedSize = size;
    return true;
}

void PackSubstances(std::vector<ProceduralMaterialData*>& snapshots)
{
    using namespace substancelinking;
    if (snapshots.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    ProceduralLinkerContext* context = nullptr;
    ProceduralLinkerHandle* linker = nullptr;
    if (SubstanceLinkerOpen(&context, kProceduralLinkerVersion, kEngineCode) != 0 ||
        SubstanceLinkerSetCallback(context, kProceduralLinkerCallbackUIDCollision, &OnLinkerUIDCollision) != 0 ||
        SubstanceLinkerCreateHandle(&linker, context) != 0)
    {
        // No snapshot has been pushed yet, so there is no package state to reset and the linker
        // alone is closed.
        FailAll(snapshots, "Failed to initialize substance linker", snapshots.front()->materialID);
        SubstanceLinkerClose(linker, context);
        return;
    }

    std::vector<ProceduralMaterialData*> selected;
    // Every exit after this point goes through finish. It walks all snapshots, not just the
    // selected ones, because a snapshot can push its package and fail afterwards; a mark left
    // behind would make the next pack skip a push it needs.
    auto finish = [&]() {
        for (ProceduralMaterialData* snapshot : snapshots)
            if (SubstancePackageData* package = snapshot->packageData)
            {
                package->pushedInThisLink = false;
                package->pushedPrototypes.clear();
            }
        SubstanceLinkerClose(linker, context);
        s_PackingSnapshot = nullptr;
    };

    for (ProceduralMaterialData* snapshot : snapshots)
    {
        ProceduralMaterialData& d = *snapshot;
        // Skipped snapshots keep their flags and data as they were and get no error from this
        // pack.
        if ((d.flags & kProceduralFailed) != 0 || d.loadingBehavior == kProceduralLoadingBakeAndDiscard)
            continue;
        // Has to be set before the first kit call for this snapshot, or renames would be written
        // into the previous one.
        s_PackingSnapshot = snapshot;
        // Linked identifiers start again from the stored ones in each pack, since an earlier pack
        // may have left renamed or shuffled values in them.
        for (ProceduralOutputDesc& output : d.outputs)
            output.linkedUID = output.uid;
        // The first input stands for the whole list: a zero identifier there means the identifiers
        // were not stored and must be recovered before they are copied below.
        if (!d.inputs.empty() && d.inputs.front().internalIdentifier == 0 && !RecoverInputIdentifiers(d, system))
        {
            Fail(d, "Failed to initialize substance linker");
            continue;
        }
        for (SubstanceInput& input : d.inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralOutputDesc& output : d.outputs)
            output.linkedAlphaSourceUID = output.alphaSourceUID;

        SubstancePackageData* package = d.packageData;
        if (package == nullptr)
        {
            Fail(d, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
            continue;
        }
        // Snapshots with different prototypes can share one push of their package, but a second
        // use of the same prototype needs its own. For prototypes A, B, A from one package, the
        // first A pushes, B reuses that push, and the second A pushes again, with clashing
        // identifiers renamed through the callback.
        const bool repeated = package->pushedPrototypes.count(d.prototypeName) != 0;
        if (!package->pushedInThisLink || repeated)
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker, package->GetBytes(), package->GetSize()) != 0)
            {
                Fail(d, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
                continue;
            }
            package->pushedInThisLink = true;
        }
        package->pushedPrototypes.insert(d.prototypeName);

        // Must follow the push: it uses the linked identifiers as the callback left them and
        // refers to outputs the linker already knows.
        if (const uint32_t code = ShuffleOutputs(linker, d.outputs, d.inputs); code != 0)
        {
            Fail(d, FormatString("Failed to pack substance (ShuffleOutputs, %d)", int32_t(code)).c_str());
            continue;
        }
        if ((d.flags & kProceduralConstantSpecialInputs) != 0)
            for (SubstanceInput& input : d.inputs)
            {
                if (!IsSpecialName(input.name))
                    continue;
                // The constant is handed over as four integers, so the stored floats are truncated
                // first; a value of 9.0, 10.0, 0.0, 0.0 becomes 9, 10, 0, 0.
                const int32_t values[4] = {TruncateToInt(input.value.scalar[0]), TruncateToInt(input.value.scalar[1]),
                                           TruncateToInt(input.value.scalar[2]), TruncateToInt(input.value.scalar[3])};
                if (SubstanceLinkerSetConstant(linker, input.linkedIdentifier, values) != 0)
                    break;
            }
        // Only snapshots that passed all steps above get here; the rest of the function works on
        // this list alone.
        selected.push_back(snapshot);
    }

    // Deselect everything first, so that the link contains just the outputs chosen one by one
    // below.
    if (!selected.empty() && substanceLinkerHandleSelectOutputs(linker, kProceduralSelectNone, 0) != 0)
    {
        FailAll(selected, "Failed to pack substances (substanceLinkerHandleSelectOutputs)", selected.front()->materialID);
        selected.clear();
    }
    // Runs backwards so that erasing an element doesn't disturb those still to be visited. With
    // three snapshots, if index 1 fails, the third moves into its place, already handled, and the
    // loop goes on with index 0.
    for (size_t i = selected.size(); i-- > 0;)
    {
        ProceduralMaterialData& g = *selected[i];
        for (const ProceduralOutputDesc& output : g.outputs)
        {
            if (const uint32_t code = substanceLinkerHandleSelectOutputs(linker, kProceduralSelectOne, output.sourceUID); code != 0)
            {
                Fail(g, FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", int32_t(code)).c_str());
                selected.erase(selected.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    if (selected.empty())
    {
        finish();
        return;
    }

    SubstanceLinkedData* linkedData = SubstanceLinkedData::Create();
    if (linkedData == nullptr)
    {
        FailAll(selected, "Could not allocate memory for Substance data (PackSubstances)", selected.front()->materialID);
        finish();
        return;
    }
    // This reference keeps the record alive while the steps below may still fail, before any
    // material holds it.
    linkedData->Retain();
    ProceduralMaterialData& first = *selected.front();
    SubstancePackageData* package = first.packageData;
    // The package keeps linked data under one prototype name, so an assembly made from several
    // snapshots has no single key and is not stored.
    const bool storable = selected.size() == 1 && (first.flags & kProceduralStoreLinkedData) != 0;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    // When the package already has a link for this prototype, linking is skipped and bytes stays
    // null; the stored block is fetched below.
    if (!(storable && package->HasLinkedData(first.prototypeName)) && substanceLinkerHandleLink(linker, &bytes, &size) != 0)
    {
        FailAll(selected, "Failed to pack substances (substanceLinkerHandleLink)", first.materialID);
        linkedData->Release();
        finish();
        return;
    }
    bool ownedByPackage = false;
    if (storable)
    {
        // Saving is tried only when the link above ran, so bytes is valid for it. If saving fails,
        // ownedByPackage stays false and the record falls back to a private copy of the same
        // bytes.
        if (!package->HasLinkedData(first.prototypeName) && !package->SaveLinkedData(first.prototypeName, bytes, size))
            WarningString(FormatString("Failed to save SBSBIN data for material %s", first.prototypeName.c_str()).c_str());
        else
        {
            linkedData->linkedBytes = const_cast<uint8_t*>(package->GetLinkedData(first.prototypeName, &linkedData->linkedSize));
            ownedByPackage = true;
        }
    }
    if (!ownedByPackage && !CopyLinkedData(*linkedData, bytes, size, selected))
    {
        finish();
        return;
    }
    // By now the bytes sit in the package or in the record, so nothing below reads linker memory.
    // The pointers are cleared because finish closes them once more.
    SubstanceLinkerClose(linker, context);
    linker = nullptr;
    context = nullptr;

    ProceduralHandle* handle = nullptr;
    // The handle is made on linkedBytes, which is why the record keeps both and releases the
    // handle before it frees the bytes.
    if (system == nullptr || substanceHandleInit(&handle, system->GetKitContext(), linkedData->linkedBytes, linkedData->linkedSize, nullptr) != 0)
        FailAll(selected, "Failed to pack substances (substanceHandleInit)", first.materialID);
    else
    {
        linkedData->handle = handle;
        for (ProceduralMaterialData* snapshot : selected)
        {
            ProceduralMaterialData& g = *snapshot;
            bool missing = false;
            for (SubstanceInput& input : g.inputs)
            {
                // All ones marks an input that was not found. The scan below compares the linked
                // identifier, as the stored one may have been renamed, and ends when the kit
                // rejects the index, which also covers an assembly without inputs.
                input.internalIndex = 0xFFFFFFFFu;
                ProceduralInputDesc description;
                for (uint32_t index = 0; SubstanceHandleGetInputDesc(handle, index, &description) == 0; ++index)
                    if (description.identifier == input.linkedIdentifier)
                    {
                        input.internalIndex = index;
                        break;
                    }
                // A special input turned into a constant may be absent from the assembly and keeps
                // the marker as its index. Any other absent input fails the snapshot.
                if (input.internalIndex == 0xFFFFFFFFu && !((g.flags & kProceduralConstantSpecialInputs) != 0 && IsSpecialName(input.name)))
                    missing = true;
            }
            if (missing)
            {
                Fail(g, "Failed to pack substances (SubstanceInputDesc)");
                continue;
            }
            // One reference and one user per material linked.
            g.SetLinkedData(linkedData);
            linkedData->AddUser();
            // Tells IntegrateFinishedOutputs that this material still owes one RemoveUser for the
            // AddUser just made.
            g.flags |= kProceduralLinkedByLastPack;
        }
    }
    // The package's linked bytes are never freed here; the creation reference goes.
    linkedData->ownedByPackage = ownedByPackage;
    // If the handle could not be made, or no snapshot took the record, this is the last reference
    // and destroys it. The ownership flag must therefore be set first, or Release would free a
    // block that belongs to the package.
    linkedData->Release();
    finish();
}
