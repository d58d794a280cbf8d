// One render of a snapshot on the substance thread: the cache files first, then the inputs that
// changed and the outputs they alter pushed to the kit's handle (values, then hints), the
// computation, and the cache files written.
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

namespace proceduralrender
{
// Once SetInputValue has cleared the flag, the same two inputs are pushed like any others.
bool IsSpecial(const ProceduralMaterialData& data, const SubstanceInput& input)
{
    return (data.flags & kProceduralConstantSpecialInputs) != 0 && (input.name == "$outputsize" || input.name == "$randomseed");
}

int32_t TruncateToInt(float value)
{
    // Written as a negated comparison so that NaN also lands here and gives 0. Converting a float
    // outside the int32 range is undefined, so values at or beyond either limit are replaced; 3e9
    // becomes INT32_MAX, while -1.9 simply becomes -1.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    return value < 2147483520.0f ? int32_t(value) : INT32_MAX;
}

void Report(const ProceduralMaterialData& data, const char* message, uint32_t code)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ReportError(message, data.materialID, code);
}
} // namespace proceduralrender

bool ProceduralMaterialData::Render(std::map<int32_t, SubstanceGeneratedOutput>& generated)
{
    if ((flags & kProceduralFailed) != 0)
        return true;
    std::set<uint32_t> read;
    if (ReadCaches(read))
    {
        // The cached results stand for this render, so the marks that would force the same work
        // next time are removed.
        for (SubstanceInput& input : inputs)
            input.flags &= ~kSubstanceInputPush;
        flags &= ~kProceduralRegenerateAll;
        return true;
    }
    SubstanceSystem* system = GetSubstanceSystem();
    // Leaves before any mark is cleared, so the snapshot still records what has to be generated.
    if (linkedData == nullptr || linkedData->handle == nullptr || system == nullptr)
        return false;
    system->ActivatePackageBudget(linkedData);
    std::set<uint32_t> compute;
    bool changed = false;
    // Remembered before the flag is cleared, since it is needed again after both passes.
    bool all = (flags & kProceduralRegenerateAll) != 0;
    flags &= ~kProceduralRegenerateAll;
    // The order is fixed: pass 0 pushes values and collects the outputs to compute, and pass 1
    // sends the hints and clears the input marks that pass 0 had to read.
    ApplyInputs(0, changed, compute);
    all = all || (flags & kProceduralComputeAlways) != 0;
    if (all)
        for (const ProceduralOutputDesc& output : outputs)
            compute.insert(output.uid);
    ApplyOutputs(0, changed, compute, read);
    ApplyInputs(1, changed, compute);
    ApplyOutputs(1, changed, compute, read);
    ProceduralHandle* handle = linkedData->handle;
    // The handle is finished on this path too, although no computation was started.
    if ((flags & kProceduralComputeAlways) == 0 && !all && !changed)
    {
        SubstanceHandleFinish(handle);
        return false;
    }
    if (const uint32_t code = SubstanceHandleStart(handle, 0); code != 0)
        proceduralrender::Report(*this, "Failed to start substance computation", code);
    SubstanceHandleFinish(handle);
    WriteCaches(generated, read);
    return true;
}

// Pass 0 pushes the values of inputs that are marked or are images, and adds the outputs they
// alter to the compute set. Pass 1 pushes no values: it sends hints and clears the marks. An input
// whose value is baked into the linked data is skipped unless it carries the push mark.
void ProceduralMaterialData::ApplyInputs(int32_t pass, bool& changed, std::set<uint32_t>& compute)
{
    using namespace proceduralrender;
    ProceduralHandle* handle = linkedData != nullptr ? linkedData->handle : nullptr;
    size_t imageIndex = 0;
    for (SubstanceInput& input : inputs)
    {
        // Taken before any input can be skipped, so the second image input gets entry 1 even if
        // the first is not pushed.
        const size_t k = imageIndex;
        if (input.internalType == kSubstanceImage)
            ++imageIndex;
        const bool special = IsSpecial(*this, input);
        bool forced = false;
        if ((input.flags & kSubstanceInputPush) != 0)
        {
            forced = true;
            changed = true;
        }
        else if (special)
            continue;

        if (pass == 1)
        {
            // An input with the hint flag is hinted in each render, changed or not. One with the
            // no-hint flag sends nothing but still counts as changed and loses its mark.
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputHint)) != 0)
            {
                if ((input.flags & kSubstanceInputNoHint) == 0)
                    if (const uint32_t code = SubstanceHandlePushInput(handle, kProceduralPushHint, input.internalIndex, input.internalType,
                                                                       nullptr, nullptr);
                        code != 0)
                        Report(*this, "Failed to apply substance input as hint", code);
                changed = true;
                input.flags &= ~kSubstanceInputChanged;
            }
            if (forced)
            {
                changed = true;
                input.flags &= ~kSubstanceInputPush;
            }
            continue;
        }

        // Images pass even without a mark, but that alone does not set changed, so Render can
        // still stop before the computation.
        if (!forced && (input.flags & kSubstanceInputChanged) == 0 && input.internalType != kSubstanceImage)
            continue;
        // A forced special input pushes no value, yet the outputs it alters are still computed.
        if (!special)
        {
            uint32_t code = 0;
            if (input.internalType >= kSubstanceFloat && input.internalType <= kSubstanceFloat4)
                code = SubstanceHandlePushInput(handle, 0, input.internalIndex, input.internalType, input.value.scalar, nullptr);
            else if (IsSubstanceIntegerType(input.internalType))
            {
                // Values are stored as floats, while integer inputs are pushed as int32. All four
                // are converted, whatever the component count.
                const int32_t values[4] = {TruncateToInt(input.value.scalar[0]), TruncateToInt(input.value.scalar[1]),
                                           TruncateToInt(input.value.scalar[2]), TruncateToInt(input.value.scalar[3])};
                code = SubstanceHandlePushInput(handle, 0, input.internalIndex, input.internalType, values, nullptr);
            }
            else if (input.internalType == kSubstanceImage)
            {
                if (k >= inputImages.size())
                {
                    Report(*this, "Failed to apply substance input image", 0);
                    continue;
                }
                SubstanceInputImage& image = inputImages[k];
                // Decoded pixels are reused until ReleaseInputImages frees them. The description
                // points into them, so it is valid only as long as they are.
                if (!image.decoded.HasData())
                {
                    if (SubstanceSystem* system = GetSubstanceSystem())
                        system->RequestInputImage(materialID, image.textureID, image.decoded);
                    image.description.pixels = image.decoded.GetImageData();
                    image.description.width = image.decoded.GetWidth();
                    image.description.height = image.decoded.GetHeight();
                }
                code = SubstanceHandlePushInput(handle, 0, input.internalIndex, input.internalType, &image.description, nullptr);
            }
            else
            {
                Report(*this, "Unsupported substance input type", 0);
                continue;
            }
            if (code != 0)
                Report(*this, "Failed to apply substance input", 0);
        }
        // A set, so an output altered by several inputs is listed once.
        compute.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

void ProceduralMaterialData::ApplyOutputs(int32_t pass, bool& changed, std::set<uint32_t>& compute, const std::set<uint32_t>& read)
{
    // An output whose texture is not present is computed whatever the inputs say. Adding it in
    // pass 0 is enough, since pass 1 works on the same set.
    if (pass == 0)
        for (const ProceduralOutputDesc& output : outputs)
            if (output.textureInstanceID != 0 && !output.present)
            {
                compute.insert(output.uid);
                changed = true;
            }
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    std::map<uint32_t, ProceduralOutputDesc>& computing = system->GetOutputsBeingComputed();
    // Rebuilt in each pass. The map is keyed by linkedUID, the ID pushed to the handle, while the
    // compute and read sets use uid.
    computing.clear();
    std::vector<uint32_t> pushed;
    for (const ProceduralOutputDesc& output : outputs)
        if (output.textureInstanceID != 0 && compute.count(output.uid) != 0 && read.count(output.uid) == 0)
        {
            computing[output.linkedUID] = output;
            pushed.push_back(output.linkedUID);
        }
    // Resetting changed lets Render stop early. If the only changed input alters an output with
    // texture ID 0, nothing is pushed and nothing needs computing.
    if (pushed.empty())
    {
        compute.clear();
        changed = false;
        return;
    }
    // This local hides the record's own flags member for the rest of the method; it holds push
    // options only.
    const uint32_t flags = pass == 0 ? kProceduralPushOutputsByUID : (kProceduralPushHint | kProceduralPushOutputsByUID);
    if (const uint32_t code = SubstanceHandlePushOutputs(linkedData->handle, flags, pushed.data(), uint32_t(pushed.size()), 0); code != 0)
        proceduralrender::Report(*this, "Failed to apply substance texture outputs", code);
}
