// Engine side of VornaEngine.Animator's internal calls that need no Animator: the state-name
// hash scripts compute.
#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/CRC32.h"

namespace AnimatorBindings
{
// CRC-32 of the UTF-8 text; 0 for null and for the empty text.
int32_t StringToHash(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    const core::string text = ICallString::ToUTF8(name);
    return text.empty() ? 0 : static_cast<int32_t>(ComputeCRC32(text.data(), text.size()));
}
}

void RegisterAnimatorBindings()
{
    RegisterInternalCall("VornaEngine.Animator::StringToHash", reinterpret_cast<const void*>(&AnimatorBindings::StringToHash));
}
