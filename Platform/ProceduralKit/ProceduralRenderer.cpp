// Render handles: a linked assembly's inputs (its constants left out) with their current values,
// the outputs asked for since the last finish, and their computation on the calling thread.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <set>

#include "Platform/ProceduralKit/ProceduralGenerators.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"

using namespace proceduralkit;

namespace
{
// One tally for the whole process, shared by the handles. Relaxed ordering is enough because no
// other data is published through it. Compute adds to it only after the output's memory was
// obtained, so a failed allocation isn't counted.
std::atomic<uint64_t> s_ComputedOutputs{0};

// Sizes are powers of two: a graph without a size input renders at 256 by 256, and the upper limit
// is 4096 per side. That limit also keeps width and height inside the 16-bit fields Compute fills.
constexpr int32_t kDefaultSizeLog2 = 8;
constexpr int32_t kMaxSizeLog2 = 12;

// An input's current value in the form its type takes.
struct InputValue
{
    // Only the member that matches the input's type is meaningful after a push. Pushing a float
    // input leaves the integers at what substanceHandleInit put there.
    float floats[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t integers[4] = {0, 0, 0, 0};
    ProceduralImageInput image;
};

bool IsIntegerType(int32_t type)
{
    return type == kProceduralInputInteger || type == kProceduralInputInteger2 || type == kProceduralInputInteger3 ||
           type == kProceduralInputInteger4;
}

// Rounds a default toward zero into the integer range.
int32_t ToInteger(float value)
{
    // The comparison is negated so that NaN lands here too, since NaN fails every comparison. NaN
    // becomes 0, and anything at or below -2147483648 becomes INT32_MIN.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    // Casting a float outside the int32_t range is undefined, so large values saturate first.
    // 2147483520 is the largest float below 2^31. In range the cast drops the fraction: 2.7 gives
    // 2 and -2.7 gives -2.
    return value < 2147483520.0f ? int32_t(value) : INT32_MAX;
}
} // namespace

struct ProceduralContext
{
    ProceduralContextCallbacks callbacks;
};

struct ProceduralHandle
{
    // Borrowed, not owned: Compute reads the callbacks through it, so the context has to outlive
    // the last SubstanceHandleStart on this handle.
    ProceduralContext* context = nullptr;
    Assembly assembly;
    // Per graph and input: its value; the handle's inputs are the non-constant ones, in order.
    std::vector<std::vector<InputValue>> values;
    // Each pair is (graph, input). The position in this list is the index that callers of
    // SubstanceHandleGetInputDesc and SubstanceHandlePushInput use.
    std::vector<std::pair<size_t, size_t>> inputs;
    // The UIDs that SubstanceHandlePushOutputs accepts. It is filled once in substanceHandleInit
    // and not changed afterwards.
    std::set<uint32_t> renderable;
    std::vector<uint32_t> pending;
    ProceduralHardwareResources resources;

    const InputDef& Input(size_t graph, size_t input) const { return assembly.graphs[graph].inputs[input]; }

    // The graph output with the UID, as (graph, output), or false.
    bool FindOutput(uint32_t uid, size_t& graphIndex, size_t& outputIndex) const
    {
        // The first match wins. When nothing matches, both indices keep the values the caller gave
        // them.
        for (size_t g = 0; g < assembly.graphs.size(); ++g)
            for (size_t o = 0; o < assembly.graphs[g].outputs.size(); ++o)
                if (assembly.graphs[g].outputs[o].uid == uid)
                {
                    graphIndex = g;
                    outputIndex = o;
                    return true;
                }
        return false;
    }
    const ShuffleDef* FindShuffle(uint32_t uid) const
    {
        for (const ShuffleDef& shuffle : assembly.shuffles)
            if (shuffle.uid == uid)
                return &shuffle;
        return nullptr;
    }
    // The graph's input of that name and identifier, or null.
    const InputValue* NamedValue(size_t graph, const char* name, int32_t type) const
    {
        // Both name and type must match, so a "$time" declared as an integer is not found and the
        // caller keeps its default. Constant inputs are found as well, because values holds them
        // alongside the pushable ones.
        const std::vector<InputDef>& defs = assembly.graphs[graph].inputs;
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].name == name && defs[i].type == type)
                return &values[graph][i];
        return nullptr;
    }
    const InputValue* ValueByIdentifier(size_t graph, uint32_t identifier, int32_t* type) const
    {
        const std::vector<InputDef>& defs = assembly.graphs[graph].inputs;
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].identifier == identifier)
            {
                *type = defs[i].type;
                return &values[graph][i];
            }
        return nullptr;
    }

    void GraphSize(size_t graph, int32_t& width, int32_t& height) const
    {
        // The input holds base-two logarithms: {10, 9} means 1024 by 512. Clamping keeps the
        // shifts defined and the size bounded, so -3 gives 1 pixel and 15 gives 4096.
        int32_t logs[2] = {kDefaultSizeLog2, kDefaultSizeLog2};
        if (const InputValue* size = NamedValue(graph, "$outputsize", kProceduralInputInteger2))
            for (int i = 0; i < 2; ++i)
                logs[i] = std::clamp(size->integers[i], 0, kMaxSizeLog2);
        width = 1 << logs[0];
        height = 1 << logs[1];
    }

    // A parameter as four floats: a value, or the input's value widened (one component to grey,
    // missing ones to 0 and alpha 1).
    void Resolve(size_t graph, const Parameter& parameter, float out[4], ProceduralImageInput* image) const
    {
        // The literal value goes in first, so it remains as the fallback when the identifier
        // matches no input of this graph.
        std::copy(parameter.value, parameter.value + 4, out);
        if (parameter.source != kParameterInput)
            return;
        int32_t type = 0;
        const InputValue* value = ValueByIdentifier(graph, parameter.identifier, &type);
        if (value == nullptr)
            return;
        // An image has no components to widen. It goes out through the separate pointer, which
        // ComputeLevel passes for parameter 1 only, and out keeps the literal value.
        if (type == kProceduralInputImage)
        {
            if (image != nullptr)
                *image = value->image;
            return;
        }
        float components[4];
        for (int c = 0; c < 4; ++c)
            components[c] = IsIntegerType(type) ? float(value->integers[c]) : value->floats[c];
        // A float of 0.5 becomes (0.5, 0.5, 0.5, 1), while a float2 of (0.2, 0.4) becomes (0.2,
        // 0.4, 0, 1). Types not named here count as four components and are copied whole.
        const int32_t count = type == kProceduralInputFloat || type == kProceduralInputInteger ? 1
                              : type == kProceduralInputFloat2 || type == kProceduralInputInteger2 ? 2
                              : type == kProceduralInputFloat3 || type == kProceduralInputInteger3 ? 3
                                                                                                   : 4;
        if (count == 1)
            out[0] = out[1] = out[2] = components[0], out[3] = 1.0f;
        else
        {
            for (int c = 0; c < 4; ++c)
                out[c] = c < count ? components[c] : (c == 3 ? 1.0f : 0.0f);
        }
    }

    // Level 0 of a graph output at its graph's size.
    std::vector<uint8_t> ComputeLevel(size_t graph, size_t output, int32_t& width, int32_t& height) const
    {
        const OutputDef& def = assembly.graphs[graph].outputs[output];
        GeneratorInputs in;
        in.generator = def.generator;
        Resolve(graph, def.parameters[0], in.colorA, nullptr);
        Resolve(graph, def.parameters[1], in.colorB, &in.image);
        Resolve(graph, def.parameters[2], in.pattern, nullptr);
        Resolve(graph, def.parameters[3], in.motion, nullptr);
        // Seed and time are optional inputs of the graph. Without them the GeneratorInputs
        // defaults stand.
        if (const InputValue* seed = NamedValue(graph, "$randomseed", kProceduralInputInteger))
            in.seed = seed->integers[0];
        if (const InputValue* time = NamedValue(graph, "$time", kProceduralInputFloat))
            in.time = time->floats[0];
        GraphSize(graph, width, height);
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        GenerateLevel(in, width, height, pixels.data());
        return pixels;
    }

    uint8_t* Allocate(size_t bytes) const
    {
        // A missing callback and a callback that returns null look the same to Compute, which
        // reports both as a failure.
        void* memory = context->callbacks.allocate != nullptr ? context->callbacks.allocate(bytes, 16) : nullptr;
        return static_cast<uint8_t*>(memory);
    }

    // One requested output computed and handed to the callback; false when its memory could not be had.
    bool Compute(uint32_t uid)
    {
        size_t graph = 0, output = 0;
        int32_t width = 0, height = 0;
        std::vector<uint8_t> level;
        int32_t mipCount = 1;
        // Shuffles are looked up before graph outputs, so a UID that names a shuffle is never
        // treated as a plain output. Plain outputs keep the single level set above.
        if (const ShuffleDef* shuffle = FindShuffle(uid))
        {
            // These buffers own the pixels that planes points into, so they must stay alive until
            // ShuffleChannels has run.
            std::vector<uint8_t> sources[4];
            const uint8_t* planes[4] = {};
            for (int k = 0; k < 4; ++k)
            {
                const uint32_t source = shuffle->channels.channels[k].sourceUID;
                int32_t w = 0, h = 0;
                FindOutput(source, graph, output);
                // A channel repeats the first of the same source.
                for (int earlier = 0; earlier < k && planes[k] == nullptr; ++earlier)
                    if (shuffle->channels.channels[earlier].sourceUID == source)
                        planes[k] = planes[earlier];
                if (planes[k] != nullptr)
                    continue;
                sources[k] = ComputeLevel(graph, output, w, h);
                // Channel 0 sets the size of the whole shuffle. It has no earlier channel to
                // repeat, so it is always computed and the size is known before another source is
                // compared with it.
                if (k == 0)
                    width = w, height = h;
                // Sources of another size are sampled at the nearest texel.
                if (w != width || h != height)
                {
                    // Integer division picks the source texel. Going from a source 2 wide to a
                    // target 4 wide, x = 0, 1, 2, 3 reads columns 0, 0, 1, 1.
                    std::vector<uint8_t> scaled(size_t(width) * size_t(height) * 4);
                    for (int32_t y = 0; y < height; ++y)
                        for (int32_t x = 0; x < width; ++x)
                            std::memcpy(&scaled[(size_t(y) * width + x) * 4],
                                        &sources[k][(size_t(y * h / height) * w + size_t(x * w / width)) * 4], 4);
                    sources[k] = std::move(scaled);
                }
                // The pointer is taken only after any rescaling, because the move above replaces
                // the buffer and an earlier pointer would dangle.
                planes[k] = sources[k].data();
            }
            level.resize(size_t(width) * size_t(height) * 4);
            ShuffleChannels(shuffle->channels, planes, width, height, level.data());
            // A mip count of 0 asks for the full chain. A request longer than the size allows is
            // cut to the full count.
            mipCount = shuffle->mipCount == 0 ? FullMipCount(width, height) : std::min(shuffle->mipCount, FullMipCount(width, height));
        }
        else
        {
            FindOutput(uid, graph, output);
            level = ComputeLevel(graph, output, width, height);
        }
        const size_t bytes = MipChainBytes(width, height, mipCount);
        uint8_t* pixels = Allocate(bytes);
        if (pixels == nullptr)
            return false;
        // Level 0 sits at the start of the block and must be in place before BuildMipChain works
        // on the same memory.
        std::memcpy(pixels, level.data(), level.size());
        BuildMipChain(pixels, width, height, mipCount);
        ProceduralTextureOutput result;
        result.pixels = pixels;
        result.width = uint16_t(width);
        result.height = uint16_t(height);
        result.format = 0;
        result.mipCount = uint8_t(mipCount);
        s_ComputedOutputs.fetch_add(1, std::memory_order_relaxed);
        if (context->callbacks.outputComputed != nullptr)
            context->callbacks.outputComputed(this, uid, result, context->callbacks.userData);
        return true;
    }
};

uint32_t ProceduralContextCreate(ProceduralContext** context, const ProceduralContextCallbacks& callbacks)
{
    // The allocator is required because every output needs memory from it. The outputComputed
    // callback may be null, and Compute checks for that. The context keeps its own copy of the
    // callbacks.
    if (context == nullptr || callbacks.allocate == nullptr)
        return kProceduralKitInvalidArgument;
    *context = new ProceduralContext{callbacks};
    return kProceduralKitOk;
}

void ProceduralContextRelease(ProceduralContext* context)
{
    delete context;
}

uint32_t substanceHandleInit(ProceduralHandle** handle, ProceduralContext* context, const void* bytes, size_t size, void*)
{
    if (handle == nullptr || context == nullptr)
        return kProceduralKitInvalidArgument;
    *handle = nullptr;
    // The bytes are parsed into a local first, so invalid data returns with *handle null and no
    // handle allocated.
    Assembly assembly;
    if (!ReadAssembly(bytes, size, assembly))
        return kProceduralKitInvalidData;
    auto* made = new ProceduralHandle();
    made->context = context;
    made->assembly = std::move(assembly);
    made->values.resize(made->assembly.graphs.size());
    for (size_t g = 0; g < made->assembly.graphs.size(); ++g)
    {
        const std::vector<InputDef>& defs = made->assembly.graphs[g].inputs;
        made->values[g].resize(defs.size());
        for (size_t i = 0; i < defs.size(); ++i)
        {
            InputValue& value = made->values[g][i];
            // Both forms are filled whatever the type, so later reads need no conversion. A
            // default of 10.9 is stored as float 10.9 and integer 10, while a constant takes its
            // integers from constantValue.
            for (int c = 0; c < 4; ++c)
            {
                value.floats[c] = defs[i].defaultValue[c];
                value.integers[c] = defs[i].constant ? defs[i].constantValue[c] : ToInteger(defs[i].defaultValue[c]);
            }
            // Constants get no index, so a push can't reach them. They still take part in
            // rendering through values.
            if (!defs[i].constant)
                made->inputs.emplace_back(g, i);
        }
    }
    const std::set<uint32_t> selected(made->assembly.selected.begin(), made->assembly.selected.end());
    made->renderable = selected;
    // Sources are tested against the selection, not the growing renderable set. The order of the
    // shuffles therefore doesn't matter, and admitting one shuffle can't make another renderable.
    for (const ShuffleDef& shuffle : made->assembly.shuffles)
    {
        bool sourcesSelected = true;
        for (const ProceduralShuffleChannel& channel : shuffle.channels.channels)
            sourcesSelected = sourcesSelected && selected.count(channel.sourceUID) != 0;
        if (sourcesSelected)
            made->renderable.insert(shuffle.uid);
    }
    *handle = made;
    return kProceduralKitOk;
}

uint32_t SubstanceHandleGetInputDesc(ProceduralHandle* handle, uint32_t index, ProceduralInputDesc* description)
{
    if (handle == nullptr || description == nullptr)
        return kProceduralKitInvalidArgument;
    if (index >= handle->inputs.size())
        return kProceduralKitNotFound;
    const auto [graph, input] = handle->inputs[index];
    const InputDef& def = handle->Input(graph, input);
    const InputValue& value = handle->values[graph][input];
    description->identifier = def.identifier;
    description->type = def.type;
    // The pointer leads into the handle's own storage. It shows later pushes and stays valid until
    // the handle is released, since values is not resized after init.
    description->value = def.type == kProceduralInputImage ? static_cast<const void*>(&value.image)
                         : IsIntegerType(def.type)        ? static_cast<const void*>(value.integers)
                                                          : static_cast<const void*>(value.floats);
    return kProceduralKitOk;
}

uint32_t SubstanceHandlePushInput(ProceduralHandle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value, void*)
{
    if (handle == nullptr)
        return kProceduralKitInvalidArgument;
    if (index >= handle->inputs.size())
        return kProceduralKitNotFound;
    const auto [graph, input] = handle->inputs[index];
    if (handle->Input(graph, input).type != type)
        return kProceduralKitInvalidArgument;
    // A hint is checked for index and type but stores nothing, so it may come with a null value.
    if ((flags & kProceduralPushHint) != 0)
        return kProceduralKitOk;
    if (value == nullptr)
        return kProceduralKitInvalidArgument;
    // Numeric values are copied as four components whatever the type's width, so even a single
    // float must be pushed from 16 readable bytes.
    InputValue& stored = handle->values[graph][input];
    if (type == kProceduralInputImage)
        stored.image = *static_cast<const ProceduralImageInput*>(value);
    else if (IsIntegerType(type))
        std::memcpy(stored.integers, value, sizeof(stored.integers));
    else
        std::memcpy(stored.floats, value, sizeof(stored.floats));
    return kProceduralKitOk;
}

uint32_t SubstanceHandlePushOutputs(ProceduralHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t)
{
    if (handle == nullptr || (uids == nullptr && count != 0))
        return kProceduralKitInvalidArgument;
    // The whole list is checked before anything is queued, so one unknown UID leaves pending as it
    // was.
    for (uint32_t i = 0; i < count; ++i)
        if (handle->renderable.count(uids[i]) == 0)
            return kProceduralKitNotFound;
    if ((flags & kProceduralPushHint) != 0)
        return kProceduralKitOk;
    // A UID already waiting is not queued again: pushing 7, 7, 9 computes 7 and then 9, once each.
    for (uint32_t i = 0; i < count; ++i)
        if (std::find(handle->pending.begin(), handle->pending.end(), uids[i]) == handle->pending.end())
            handle->pending.push_back(uids[i]);
    return kProceduralKitOk;
}

uint32_t SubstanceHandleStart(ProceduralHandle* handle, uint32_t)
{
    if (handle == nullptr)
        return kProceduralKitInvalidArgument;
    uint32_t result = kProceduralKitOk;
    // The list is taken out before computing, so an outputComputed callback that pushes more
    // outputs fills a fresh list for the next start instead of changing the one being walked.
    const std::vector<uint32_t> pending = std::move(handle->pending);
    handle->pending.clear();
    // A failed output doesn't stop the others. It is reported in the result but not queued again,
    // so the caller has to push it once more.
    for (const uint32_t uid : pending)
        if (!handle->Compute(uid))
            result = kProceduralKitOutOfMemory;
    return result;
}

uint32_t SubstanceHandleFinish(ProceduralHandle* handle)
{
    if (handle == nullptr)
        return kProceduralKitInvalidArgument;
    // There is nothing to wait for, as SubstanceHandleStart has already computed on the calling
    // thread. Outputs pushed since then are dropped, while numeric inputs keep their values for
    // the next round.
    handle->pending.clear();
    // Image pixels are the caller's and only lent for the computation: a later one that is not
    // pushed an image again sees none rather than freed memory.
    for (std::vector<InputValue>& graph : handle->values)
        for (InputValue& value : graph)
            value.image = ProceduralImageInput();
    return kProceduralKitOk;
}

uint32_t SubstanceHandleSetResources(ProceduralHandle* handle, uint32_t, const ProceduralHardwareResources* resources, void*, uint32_t)
{
    if (handle == nullptr || resources == nullptr)
        return kProceduralKitInvalidArgument;
    handle->resources = *resources;
    return kProceduralKitOk;
}

// The result points at the handle's own copy, so it reflects later SubstanceHandleSetResources
// calls and ends with the handle.
const ProceduralHardwareResources* ProceduralHandleGetResources(const ProceduralHandle* handle)
{
    return handle != nullptr ? &handle->resources : nullptr;
}

// The context is left alone, and a null handle is accepted.
uint32_t SubstanceHandleRelease(ProceduralHandle* handle)
{
    delete handle;
    return kProceduralKitOk;
}

uint64_t ProceduralKitComputedOutputCount()
{
    return s_ComputedOutputs.load(std::memory_order_relaxed);
}
