/*
 * Points shared native contents at the strings of a managed GUIContent by reading its fields
 * straight from object memory. A prefix label has a temporary of its own, so filling it leaves the
 * general one intact, and measuring skips both when there is neither text nor image.
 */
#include "Runtime/IMGUI/GUIContent.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace guicontent
{
GUIContent s_Temporary;
GUIContent s_PrefixTemporary;
const GUIContent s_Nothing;

// The managed content's fields in place, pointer-size each: text, image, tooltip.
template<class T>
T FieldAt(ScriptingObjectPtr content, int32_t index)
{
    // Relies on the three fields following the object header in this order; with 8-byte pointers,
    // index 2 reads 16 bytes past the header.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(content) + kScriptingObjectHeaderSize + index * sizeof(void*));
}

// The target then refers to the string's own characters, so it must not be used once that string
// is gone.
void Borrow(UTF16String& target, System::String* text)
{
    if (text == nullptr)
        target.AssignExternal(nullptr, 0);
    else
        target.AssignExternal(reinterpret_cast<const uint16_t*>(text->GetChars()), text->GetLength());
}
}

GUIContent& ManagedGUIContentToTempNative(ScriptingObjectPtr content, bool prefixLabel)
{
    using namespace guicontent;
    GUIContent& native = prefixLabel ? s_PrefixTemporary : s_Temporary;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        Borrow(native.text, nullptr);
        Borrow(native.tooltip, nullptr);
        native.image = 0;
        return native;
    }
    Borrow(native.text, FieldAt<System::String*>(content, 0));
    ScriptingObjectPtr image = FieldAt<ScriptingObjectPtr>(content, 1);
    native.image = image != nullptr ? GetInstanceIDFromScriptingObject(image) : 0;
    Borrow(native.tooltip, FieldAt<System::String*>(content, 2));
    return native;
}

const GUIContent& ManagedGUIContentToMeasure(ScriptingObjectPtr content)
{
    using namespace guicontent;
    // Null content takes the filling path below, which gives the warning; a content with only a
    // tooltip counts as empty here.
    if (content != nullptr && FieldAt<ScriptingObjectPtr>(content, 1) == nullptr)
    {
        const System::String* text = FieldAt<System::String*>(content, 0);
        if (text == nullptr || text->GetLength() <= 0)
            return s_Nothing;
    }
    return ManagedGUIContentToTempNative(content);
}
