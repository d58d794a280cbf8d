/*
 * Holds the mixing graph: units joined by connection objects, and the pull-style rendering that
 * runs through them. Render on a unit asks its inputs for their blocks, sums them by each link's
 * mix, then applies the unit's own processing or the group's gain. A connection is listed by both
 * of its ends, so links are made in Connect and destroyed in DisconnectInput, and the other
 * editing calls go through those two. User units can also sit in an owner's chain below a head
 * unit; remove() takes them out and joins up what was around them.
 */
#include "Platform/FMOD/FMODDSP.h"

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODSystem.h"

#include "Runtime/Memory/Allocation.h"

#include <algorithm>
#include <cstring>

namespace FMOD
{
Result DSPConnection::getMix(float* volume)
{
    return AnswerThrough(volume, m_Mix);
}

// Takes effect when the output unit next sums its inputs. Exactly 1 also lets Render use its
// shortcuts, which hand on or fill a block without scaling it.
Result DSPConnection::setMix(float volume)
{
    m_Mix = volume;
    return kResultOK;
}

Result DSPConnection::getInput(DSP** input)
{
    return AnswerThrough(input, m_Input);
}

Result DSPConnection::getOutput(DSP** output)
{
    return AnswerThrough(output, m_Output);
}

DSP::DSP(System* system, Kind kind, const DSPDescription& description)
    : m_System(system), m_Kind(kind), m_Description(description)
{
    m_State.instance = this;
    m_UserData = description.userData;
}

// Cuts links on both sides but leaves the owner's chain alone, so a unit in a chain has to go
// through remove() before it is deleted.
DSP::~DSP()
{
    DisconnectLinks(true, true);
}

// One connection object is entered in both units' lists. Existing links are not looked for:
// connecting the same input twice makes two links, and its block is then added twice.
void DSP::Connect(DSP* input)
{
    DSPConnection* connection = VORNA_NEW(DSPConnection, kMemFMOD)();
    connection->m_Input = input;
    connection->m_Output = this;
    m_Inputs.push_back(connection);
    input->m_Outputs.push_back(connection);
}

// Removes the first link from this input and does nothing when there is none. The connection
// object is deleted, so pointers to it handed out earlier by getInput, getOutput or addInput are
// dead afterwards.
void DSP::DisconnectInput(DSP* input)
{
    for (size_t i = 0; i < m_Inputs.size(); ++i)
    {
        DSPConnection* connection = m_Inputs[i];
        if (connection->m_Input != input)
            continue;
        auto& outs = input->m_Outputs;
        // Both lists must drop the pointer before the connection is deleted.
        outs.erase(std::find(outs.begin(), outs.end(), connection));
        m_Inputs.erase(m_Inputs.begin() + i);
        VORNA_DELETE(connection, kMemFMOD);
        return;
    }
}

// Each call to DisconnectInput takes one link out of the list being emptied, so both loops end.
// Outgoing links are cut from the receiving unit's side, which also clears them from m_Outputs
// here.
void DSP::DisconnectLinks(bool inputs, bool outputs)
{
    while (inputs && !m_Inputs.empty())
        DisconnectInput(m_Inputs.back()->m_Input);
    while (outputs && !m_Outputs.empty())
        m_Outputs.back()->m_Output->DisconnectInput(this);
}

void InsertBelowHead(DSP* head, std::vector<DSP*>& chain, DSP* unit)
{
    // The unit takes over the head's inputs and becomes the head's only input.
    while (!head->m_Inputs.empty())
    {
        // Taking from the front and appending to the unit keeps the inputs in their order. The
        // links are made anew, so a mix set on an old one does not carry over.
        DSP* input = head->m_Inputs.front()->m_Input;
        head->DisconnectInput(input);
        unit->Connect(input);
    }
    head->Connect(unit);
    // The front of the chain is the unit next to the head. These owner fields let remove() find
    // its way back, so the vector must stay where it is while the unit is in it.
    chain.insert(chain.begin(), unit);
    unit->m_OwnerChain = &chain;
    unit->m_OwnerHead = head;
}

Result AddUserDSPBelowHead(DSP* head, std::vector<DSP*>& chain, DSP* dsp, DSPConnection** connection)
{
    // Heads and generators belong to their group or channel, so only user units may be placed in a
    // chain.
    if (!dsp || dsp->m_Kind != DSP::kKindUser)
        return kErrInvalidParam;
    // Takes the unit out of any chain it is in, this one included, so it is never listed twice.
    dsp->remove();
    dsp->DisconnectLinks(true, true);
    InsertBelowHead(head, chain, dsp);
    // After the insertion the head has exactly one input, so the front link is the one to the new
    // unit.
    if (connection)
        *connection = head->m_Inputs.front();
    return kResultOK;
}

namespace
{
// The inputs that add to a unit's mix: virtual and paused voices add nothing, so their units
// are not rendered at all.
bool DSPInputSounds(const DSPConnection& connection)
{
    const DSP* source = connection.m_Input;
    // Looks at the channel's own flags only; a pause set on its group is not seen here.
    return !(source->m_Kind == DSP::kKindChannelHead && (source->m_Channel->m_Virtual || source->m_Channel->m_Paused));
}

// The channel whose voice an input link carries unchanged: a channel head fed only by its
// generator, each link at full mix and each unit heard by no other. Its voice can be added
// straight into the mix: its own block would be silence plus the voice, and a sum that starts
// at +0 and only adds never becomes -0, so every sample comes out the same. A unit played on a
// channel writes its block instead of adding it, so such a channel renders its own.
Channel* VoiceCarriedUnchanged(const DSPConnection& connection)
{
    const DSP* head = connection.m_Input;
    if (head->m_Kind != DSP::kKindChannelHead || connection.m_Mix != 1.0f || head->m_Outputs.size() != 1 ||
        head->m_Inputs.size() != 1)
        return nullptr;
    const DSPConnection* link = head->m_Inputs.front();
    const DSP* generator = link->m_Input;
    // A user unit inserted below the channel's head fails the kind check, so a channel with
    // effects is rendered through its own units.
    if (generator->m_Kind != DSP::kKindChannelGenerator || link->m_Mix != 1.0f || generator->m_Outputs.size() != 1 ||
        !generator->m_Inputs.empty() || generator->m_Channel->m_SourceDSP)
        return nullptr;
    return generator->m_Channel;
}
} // namespace

namespace
{
// in[i] += input[i] * mix over a block (another unit's, never in itself), eight samples a step
// so that the compiler makes vector code of it; each sample's sum is the one-at-a-time sum.
void AddScaled(float* __restrict in, const float* __restrict input, float mix, size_t count)
{
    // For 20 samples, two steps of eight cover 0 to 15 and the second loop adds the last four.
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (size_t k = 0; k < 8; ++k)
            in[i + k] += input[i + k] * mix;
    for (; i < count; ++i)
        in[i] += input[i] * mix;
}
}

// Answers the block for this clock, interleaved as frames × channels floats. The pointer may lead
// to a buffer of this unit or of one further up, so callers read it without writing, and it is
// valid only until that unit renders again.
const float* DSP::Render(uint32_t frames, int32_t channels, uint64_t clock)
{
    const size_t count = size_t(frames) * channels;
    // A unit heard by several outputs is asked more than once per block. The repeat gets the
    // stored result, so the inputs and the read callback run once for each clock value.
    if (m_RenderedClock == clock)
        return m_Result;
    m_RenderedClock = clock;
    // An inactive or bypassed unit still mixes its inputs; it only skips its read callback.
    const bool processes = m_Kind == kKindUser && m_Active && !m_Bypass && m_Description.read;
    const float gain = m_Kind == kKindGroupHead ? m_Group->HeardVolume() : 1.0f;
    // A generator is left out because its sound comes from its channel and not from its inputs. A
    // muted group has gain 0, so it does not take this way either.
    if (m_Kind != kKindChannelGenerator && !processes && gain == 1.0f)
    {
        // A unit that only passes one sounding input on at full mix hands on that input's block.
        const DSPConnection* only = nullptr;
        int sounding = 0;
        for (const DSPConnection* connection : m_Inputs)
            if (DSPInputSounds(*connection))
            {
                only = connection;
                ++sounding;
            }
        // With no sounding input the code goes on and yields a block of zeros; with two or more a
        // sum is needed.
        if (sounding == 1 && only->m_Mix == 1.0f)
            return m_Result = only->m_Input->Render(frames, channels, clock);
    }
    // Buffers only grow, and both together, so m_Out can hold whatever fits m_In. 512 frames in 2
    // channels need 1024 floats.
    if (m_In.size() < count)
    {
        m_In.resize(count);
        m_Out.resize(count);
    }
    // Everything below adds to the block, so leftovers of the previous one would be heard again.
    std::fill(m_In.begin(), m_In.begin() + count, 0.0f);
    if (m_Kind == kKindChannelGenerator)
        m_Channel->Generate(m_In.data(), frames, channels, clock);
    for (DSPConnection* connection : m_Inputs)
    {
        if (!DSPInputSounds(*connection))
            continue;
        if (Channel* voice = VoiceCarriedUnchanged(*connection))
        {
            // Bypasses Render of the channel's head and generator, so their m_RenderedClock is not
            // updated. That works because each has a single listener, and nobody else asks for
            // their blocks.
            voice->Generate(m_In.data(), frames, channels, clock);
            continue;
        }
        AddScaled(m_In.data(), connection->m_Input->Render(frames, channels, clock), connection->m_Mix, count);
    }
    // The mix is the result unless the unit's own processing writes a separate block.
    float* result = m_In.data();
    if (processes)
    {
        // The callback finds the input already in its output block, so one that writes nothing
        // passes the sound on.
        std::memcpy(m_Out.data(), m_In.data(), count * sizeof(float));
        m_Description.read(&m_State, m_In.data(), m_Out.data(), frames, channels, channels);
        result = m_Out.data();
    }
    // Only group heads have a gain other than 1, and they do no processing, so this scales m_In.
    // With a gain of 0 the inputs were still rendered before being silenced.
    if (gain != 1.0f)
        for (size_t i = 0; i < count; ++i)
            result[i] *= gain;
    return m_Result = result;
}

Result DSP::getNumInputs(int* count)
{
    auto lock = m_System->Lock();
    return AnswerThrough(count, int(m_Inputs.size()));
}

Result DSP::getNumOutputs(int* count)
{
    auto lock = m_System->Lock();
    return AnswerThrough(count, int(m_Outputs.size()));
}

Result DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::getInput(%d)", index);
    if (index < 0 || size_t(index) >= m_Inputs.size())
        return kErrInvalidParam;
    // Either out pointer may be null when the caller wants just the other. Removing a link moves
    // the later ones down by one index.
    if (input)
        *input = m_Inputs[index]->m_Input;
    if (connection)
        *connection = m_Inputs[index];
    return kResultOK;
}

Result DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::getOutput(%d)", index);
    if (index < 0 || size_t(index) >= m_Outputs.size())
        return kErrInvalidParam;
    if (output)
        *output = m_Outputs[index]->m_Output;
    if (connection)
        *connection = m_Outputs[index];
    return kResultOK;
}

Result DSP::addInput(DSP* input, DSPConnection** connection)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::addInput(%s)", input ? input->m_Description.name : "null");
    if (!input || input == this)
        return kErrInvalidParam;
    Connect(input);
    // Connect appends, so the last link is the new one.
    if (connection)
        *connection = m_Inputs.back();
    return kResultOK;
}

// Null cuts every link. Otherwise the direction does not matter to the caller: one link is cut
// each way, and the way that has none is a no-op.
Result DSP::disconnectFrom(DSP* target)
{
    auto lock = m_System->Lock();
    if (!target)
        DisconnectLinks(true, true);
    else
    {
        DisconnectInput(target);
        target->DisconnectInput(this);
    }
    return kResultOK;
}

Result DSP::disconnectAll(bool inputs, bool outputs)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::disconnectAll(%d, %d)", int(inputs), int(outputs));
    DisconnectLinks(inputs, outputs);
    return kResultOK;
}

// Unhooks the unit without deleting it, so it can be placed again. Outside a chain its neighbours
// are not joined up.
Result DSP::remove()
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::remove(%s)", m_Description.name);
    if (m_OwnerChain)
    {
        // Close the gap: what fed this unit now feeds what it fed.
        std::vector<DSP*> inputs;
        for (DSPConnection* c : m_Inputs)
            inputs.push_back(c->m_Input);
        std::vector<DSP*> outputs;
        for (DSPConnection* c : m_Outputs)
            outputs.push_back(c->m_Output);
        DisconnectLinks(true, true);
        // Each former input is linked to each former output. If the unit was the tail, the one
        // before it takes over the inputs and becomes what GetTail answers.
        for (DSP* output : outputs)
            for (DSP* input : inputs)
                output->Connect(input);
        m_OwnerChain->erase(std::find(m_OwnerChain->begin(), m_OwnerChain->end(), this));
        // Cleared so that a later remove() takes the plain path and does not search a chain the
        // unit has left.
        m_OwnerChain = nullptr;
        m_OwnerHead = nullptr;
    }
    else
        DisconnectLinks(true, true);
    return kResultOK;
}

Result DSP::setBypass(bool bypass)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::setBypass(%d)", int(bypass));
    m_Bypass = bypass;
    return kResultOK;
}

Result DSP::getBypass(bool* bypass)
{
    auto lock = m_System->Lock();
    return AnswerThrough(bypass, m_Bypass);
}

Result DSP::setActive(bool active)
{
    auto lock = m_System->Lock();
    m_Active = active;
    return kResultOK;
}

Result DSP::getActive(bool* active)
{
    auto lock = m_System->Lock();
    return AnswerThrough(active, m_Active);
}

Result DSP::setParameter(int index, float value)
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::setParameter(%d, %g)", index, value);
    // Only the index is checked here; the value reaches the callback as given, without being
    // clamped to the declared range. The callback runs while the system's lock is held.
    if (index < 0 || index >= m_Description.numParameters || !m_Description.setParameter)
        return kErrInvalidParam;
    return m_Description.setParameter(&m_State, index, value);
}

Result DSP::getParameter(int index, float* value, char* valueText, int)
{
    auto lock = m_System->Lock();
    if (index < 0 || index >= m_Description.numParameters || !m_Description.getParameter)
        return kErrInvalidParam;
    return m_Description.getParameter(&m_State, index, value, valueText);
}

Result DSP::getNumParameters(int* count)
{
    return AnswerThrough(count, m_Description.numParameters);
}

Result DSP::getParameterInfo(int index, char* name, char* label, char* description, int descriptionLength, float* min,
    float* max)
{
    if (index < 0 || index >= m_Description.numParameters || !m_Description.paramDesc)
        return kErrInvalidParam;
    const DSPParameterDesc& desc = m_Description.paramDesc[index];
    // Name and label are copied at full size, so each buffer needs room for 16 bytes. Only the
    // description is bounded by a length from the caller.
    if (name)
        std::memcpy(name, desc.name, sizeof(desc.name));
    if (label)
        std::memcpy(label, desc.label, sizeof(desc.label));
    CopyTextInto(description, descriptionLength, desc.description ? desc.description : "");
    if (min)
        *min = desc.min;
    if (max)
        *max = desc.max;
    return kResultOK;
}

Result DSP::reset()
{
    auto lock = m_System->Lock();
    m_System->Record("DSP::reset(%s)", m_Description.name);
    // A unit without a reset callback has nothing to clear, which counts as success.
    return m_Description.reset ? m_Description.reset(&m_State) : kResultOK;
}

Result DSP::setUserData(void* userData)
{
    m_UserData = userData;
    return kResultOK;
}

Result DSP::getUserData(void** userData)
{
    return AnswerThrough(userData, m_UserData);
}

Result DSP::getInfo(char* name, uint32_t* version, int* channels, int* configWidth, int* configHeight)
{
    if (name)
    {
        // The caller's buffer must hold 32 bytes; the last one is forced to zero so the text
        // always ends.
        std::memcpy(name, m_Description.name, sizeof(m_Description.name));
        name[sizeof(m_Description.name) - 1] = 0;
    }
    if (version)
        *version = m_Description.version;
    if (channels)
        *channels = m_Description.channels;
    if (configWidth)
        *configWidth = 0;
    if (configHeight)
        *configHeight = 0;
    return kResultOK;
}

Result DSP::getSystemObject(System** system)
{
    return AnswerThrough(system, m_System);
}

Result DSP::release()
{
    // Held in a local because the lock outlives this object, which is deleted before the return.
    System* system = m_System;
    auto lock = system->Lock();
    system->Record("DSP::release(%s)", m_Description.name);
    // Group heads are deleted by their group, so a release from outside is refused for units that
    // are not user units.
    if (m_Kind != kKindUser)
        return kErrInvalidHandle;
    // The unit leaves the graph first, so nothing links to it once the callback lets go of its
    // data. The callback must run before the delete, since it is given m_State.
    remove();
    if (m_Description.release)
        m_Description.release(&m_State);
    system->ForgetUnit(this);
    VORNA_DELETE(this, kMemFMOD);
    return kResultOK;
}
} // namespace FMOD
