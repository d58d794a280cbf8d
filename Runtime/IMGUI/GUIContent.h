// Native content of a control: text, tooltip and an image. The two shared temporaries borrow
// the managed strings of a managed GUIContent instead of copying them.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/UTF16String.h"

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    // Instance ID of a texture; 0 = none.
    int32_t image = 0;

    // Neither a text nor an image (most often the empty content).
    bool ShowsNothing() const { return text.empty() && image == 0; }
};

// Fills the general (or, for prefix labels, the second) temporary from a managed content; a null
// content logs a warning and yields empty content. The result is valid until the next call.
GUIContent& ManagedGUIContentToTempNative(ScriptingObjectPtr content, bool prefixLabel = false);
// The same for measuring, which reads only the text and the image: a content with neither (most
// often the empty content) gives a shared empty content without filling the temporary.
const GUIContent& ManagedGUIContentToMeasure(ScriptingObjectPtr content);
