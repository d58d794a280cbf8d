/*
 * Maps each script-field category to the smallest stored size of one value, which sequential array
 * reads use to reject counts too large for the remaining bytes. Sizes of variable-length values
 * are lower bounds, so raising one could refuse valid data.
 */
#include "Runtime/ScriptSerialization/ScriptFieldCategories.h"

uint64_t ScriptFieldMinimumStoredSize(ScriptFieldCategory category)
{
    switch (category)
    {
        case kScriptFieldUInt8:
        case kScriptFieldSInt8: return 1;
        case kScriptFieldSInt16:
        case kScriptFieldUInt16: return 2;
        case kScriptFieldSInt32:
        case kScriptFieldUInt32:
        case kScriptFieldFloat:
        // An empty string still stores its four-byte length.
        case kScriptFieldString:
        case kScriptFieldColor32:
        case kScriptFieldLayerMask: return 4;
        case kScriptFieldSInt64:
        case kScriptFieldUInt64:
        case kScriptFieldDouble:
        case kScriptFieldVector2: return 8;
        case kScriptFieldVector3:
        // A reference is a four-byte file ID followed by an eight-byte path ID.
        case kScriptFieldObjectReference: return 12;
        case kScriptFieldVector4:
        case kScriptFieldRect:
        case kScriptFieldQuaternion:
        case kScriptFieldColor:
        case kScriptFieldRectOffset:
        case kScriptFieldAnimationCurve: return 16;
        case kScriptFieldBounds: return 24;
        case kScriptFieldMatrix4x4: return 64;
        case kScriptFieldGradient: return 68;
        // The name, eight states, four offsets, the font and the settings with their alignments.
        case kScriptFieldGUIStyle: return 348;
        // Zero switches off the upper limit on the count.
        default: return 0;
    }
}
