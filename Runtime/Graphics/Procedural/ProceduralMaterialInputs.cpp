// How an input takes a new value: enumerations, integer rounding, clamps, the change marks, the
// special inputs that are baked into the linked data, and the animated "$time" input.
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Utilities/Logging.h"

namespace proceduralinputs
{
// The render step tests for the same two names in IsSpecial, so the lists must stay equal.
bool IsSpecialInputName(const core::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

// An enumeration keeps a value one of its items has, else takes the first item's.
void ChooseEnumValue(const SubstanceInput& input, float value[4])
{
    // The fraction is dropped before the search: 2.7 selects the item with value 2 if there is
    // one.
    const double chosen = std::trunc(double(value[0]));
    for (const SubstanceEnumItem& item : input.enumValues)
        if (double(item.value) == chosen)
        {
            value[0] = float(chosen);
            return;
        }
    // Needs at least one item; SetInputValue checks that before calling.
    value[0] = float(input.enumValues.front().value);
}

void RoundIntegers(float value[4], int32_t count)
{
    // Adding a half before truncating takes 2.4 to 2 and 2.5 to 3.
    for (int32_t c = 0; c < count; ++c)
        value[c] = std::trunc(value[c] + 0.5f);
}

void Clamp(const SubstanceInput& input, float value[4], int32_t count)
{
    // For integer types the limits lose their fraction and the value is rounded before the
    // comparison. With a maximum of 7.9 the limit is 7, so 7.6 is rounded to 8 and then lowered to
    // 7.
    const bool integer = IsSubstanceIntegerType(input.internalType);
    const float minimum = integer ? std::trunc(input.minimum) : input.minimum;
    const float maximum = integer ? std::trunc(input.maximum) : input.maximum;
    for (int32_t c = 0; c < count; ++c)
    {
        const float v = integer ? std::trunc(value[c] + 0.5f) : value[c];
        value[c] = v < minimum ? minimum : (v > maximum ? maximum : v);
    }
}
} // namespace proceduralinputs

SubstanceInput* ProceduralMaterial::FindInput(const char* name)
{
    // Two separate loops let an exact name win over a label that an earlier input happens to
    // share.
    for (SubstanceInput& input : m_Data.inputs)
        if (input.name == name)
            return &input;
    for (SubstanceInput& input : m_Data.inputs)
        if (input.label == name)
            return &input;
    return nullptr;
}

bool ProceduralMaterial::CheckInputsSettable() const
{
    if (!IsWorldPlaying() || m_Data.loadingBehavior != kProceduralLoadingBakeAndDiscard)
        return true;
    WarningStringObject(FormatString("ProceduralMaterial %s is in 'BakeAndDiscard' mode and its inputs cannot be set.", GetName()).c_str(),
                        GetInstanceID());
    return false;
}

void ProceduralMaterial::SetInputValueByName(const char* name, const float value[4], int32_t textureID)
{
    if (!CheckInputsSettable())
        return;
    SubstanceInput* input = FindInput(name);
    if (input == nullptr || (m_Data.flags & kProceduralFailed) != 0)
        return;
    SetInputValue(*input, value, textureID);
}

void ProceduralMaterial::SetInputValue(SubstanceInput& input, const float newValue[4], int32_t textureID)
{
    using namespace proceduralinputs;
    float value[4] = {newValue[0], newValue[1], newValue[2], newValue[3]};
    const int32_t count = GetSubstanceComponentCount(input.internalType);
    // Enumerations come first, so their clamp flag has no effect; one without items is handled
    // like an ordinary value.
    if (input.type == kSubstanceInputTypeEnum && !input.enumValues.empty())
        ChooseEnumValue(input, value);
    else if ((input.flags & kSubstanceInputClamp) == 0)
    {
        if (IsSubstanceIntegerType(input.internalType))
            RoundIntegers(value, count);
    }
    else
        Clamp(input, value, count);

    // The comparison below uses the converted value, so setting 2.6 on an integer input that holds
    // 3 is no change. A texture input counts as changed even when it gets the same ID.
    bool changed = false;
    if (input.type == kSubstanceInputTypeTexture)
    {
        input.value.texture.SetInstanceID(textureID);
        changed = true;
    }
    // An input of a type without components (images the kit reads by texture, unsupported
    // types) has no value to compare or store: it counts as unchanged.
    else if (count > 0 && std::memcmp(input.value.scalar, value, sizeof(float) * size_t(count)) != 0)
    {
        std::memcpy(input.value.scalar, value, sizeof(float) * size_t(count));
        changed = true;
    }

    if (changed)
    {
        input.flags |= kSubstanceInputChanged;
        if (m_Data.loadingBehavior == kProceduralLoadingCache || m_Data.loadingBehavior == kProceduralLoadingDoNothingCached)
        {
            // With a cached behaviour one changed input causes all outputs to be made again, not
            // just those it alters.
            m_Data.flags |= kProceduralInputsChangedSinceCache;
            MarkEverythingForRegeneration();
        }
    }
    // These values are fixed in the linked data, so setting one forces a new link, even to the
    // same value. ReleaseLinkedData also drops the package data, which TakePackageData then
    // fetches again. With the flag gone, later renders push both as ordinary inputs.
    if ((m_Data.flags & kProceduralConstantSpecialInputs) != 0 && IsSpecialInputName(input.name))
    {
        m_Data.flags &= ~kProceduralConstantSpecialInputs;
        ReleaseLinkedData();
        TakePackageData();
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    // The rate is in milliseconds and the time in seconds. With a rate of 42 and a last update at
    // 1.0, a time of 1.03 is skipped and 1.05 passes. A time lower than the last one updates at
    // once, so a clock that restarts does not stall the animation.
    if (!(m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time))
        return;
    m_LastAnimationTime = time;
    const float value[4] = {time, 0.0f, 0.0f, 0.0f};
    SetInputValueByName("$time", value, 0);
    QueueRegeneration();
}
