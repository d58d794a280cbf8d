/*
 * Script calls that own and drive a NativeTextGenerator kept as a raw pointer inside its script
 * object. Init creates it, the populate call lays a text out into it, the count and list calls
 * read the result, and Dispose_cpp frees it. The list calls copy native records byte for byte into
 * the backing array of a script list, so the record layouts on both sides must agree.
 */
#include <cstring>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"
#include "Runtime/Text/TextScriptingClasses.h"

namespace TextGeneratorBindings
{
NativeTextGenerator& Self(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<NativeTextGenerator>(self);
}

void Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullException("GetRef");
    // From here the script object owns the generator; Dispose_cpp deletes it with the same
    // kMemFont label.
    SetCachedPtrInScriptingObject(self, VORNA_NEW(NativeTextGenerator, kMemFont)());
}

// The pointer is cleared, so a second dispose (the finaliser after Dispose) does nothing and
// later calls raise "GetRef".
void Dispose_cpp(ScriptingObjectPtr self)
{
    NativeTextGenerator* generator = static_cast<NativeTextGenerator*>(GetCachedPtrFromScriptingObject(self));
    if (generator == nullptr)
        return;
    // Cleared before the delete, so the script object at no moment holds a pointer to freed
    // memory.
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(generator, kMemFont);
}

// Gathers the loose arguments into one parameter block and answers with the generator's validity
// after the layout, which is also what the count calls test.
bool INTERNAL_CALL_Populate_Internal_cpp(ScriptingObjectPtr self, ScriptingStringPtr text, ScriptingObjectPtr font,
                                         const ColorRGBAf* color, int32_t fontSize, float scaleFactor, float lineSpacing,
                                         int32_t fontStyle, bool richText, bool bestFit, int32_t bestFitMinSize,
                                         int32_t bestFitMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                                         bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX,
                                         float pivotY, bool keepOverflow, bool alignByGeometry)
{
    NativeTextGenerator& generator = Self(self);
    TextGenerationParameters parameters;
    parameters.color = ColorToRGBA32(*color);
    parameters.fontSize = fontSize;
    parameters.fontStyle = fontStyle;
    parameters.richText = richText;
    parameters.bestFit = bestFit;
    parameters.scaleFactor = scaleFactor;
    parameters.lineSpacing = lineSpacing;
    parameters.bestFitMinSize = bestFitMinSize;
    parameters.bestFitMaxSize = bestFitMaxSize;
    parameters.verticalOverflow = verticalOverflow;
    parameters.horizontalOverflow = horizontalOverflow;
    parameters.updateBounds = updateBounds;
    parameters.anchor = anchor;
    parameters.extents = Vector2f(extentsX, extentsY);
    parameters.pivot = Vector2f(pivotX, pivotY);
    parameters.keepOverflow = keepOverflow;
    parameters.alignByGeometry = alignByGeometry;
    // Kept in a named local so the character pointer stays valid for the whole Populate call. The
    // length passed is in UTF-8 bytes, not characters: a text of one "é" gives 2.
    const core::string utf8 = ScriptingStringToUTF8(text);
    // The cached pointer is taken as an Object first, so the second cast can apply any offset
    // between Object and Font. A null pointer stays null and is passed on.
    Font* native = static_cast<Font*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(font)));
    generator.Populate(utf8.c_str(), int32_t(utf8.size()), native, parameters);
    return generator.IsValid();
}

void INTERNAL_get_rectExtents(ScriptingObjectPtr self, Rectf* out)
{
    // The rect starts at the origin with the extents as its size: extents of 200 by 50 give (0, 0,
    // 200, 50).
    const Vector2f extents = Self(self).GetExtents();
    *out = Rectf(0.0f, 0.0f, extents.x, extents.y);
}

int32_t get_vertexCount(ScriptingObjectPtr self)
{
    NativeTextGenerator& generator = Self(self);
    // Without a valid result the answer is 0, whatever the generator still holds; the character
    // and line counts follow the same rule.
    return generator.IsValid() ? generator.GetVertexCount() : 0;
}

int32_t get_characterCount(ScriptingObjectPtr self)
{
    NativeTextGenerator& generator = Self(self);
    return generator.IsValid() ? int32_t(generator.GetCharacters().size()) : 0;
}

int32_t get_lineCount(ScriptingObjectPtr self)
{
    NativeTextGenerator& generator = Self(self);
    return generator.IsValid() ? int32_t(generator.GetLines().size()) : 0;
}

// The records into the list: its backing array is kept when large enough, else replaced by one
// of exactly the count; then its size is the count and its version grows by one.
template<class Record>
void FillList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const dynamic_array<Record>& records)
{
    const int32_t count = int32_t(records.size());
    ScriptingArrayPtr items = ScriptingListGetItems(list);
    // Room for 512 records keeps its array when 400 arrive, but 600 bring a new one of 600. The
    // record class is looked at only when growing.
    if (ScriptingArrayLength(items) < count)
    {
        // The copy below needs script elements of exactly the native record's size, so a missing
        // class or another size raises before the list is changed.
        if (elementClass == nullptr || ScriptingClassArrayElementSize(elementClass) != int32_t(sizeof(Record)))
            RaiseInvalidOperationException("The text result records are not available to scripts.");
        items = ScriptingArrayNew(elementClass, int32_t(sizeof(Record)), count);
        ScriptingListSetItems(list, items);
    }
    // With no records there is nothing to copy, and element 0 of a possibly empty array is not
    // asked for.
    if (count > 0)
        std::memcpy(ScriptingArrayElementPtr(items, 0, int32_t(sizeof(Record))), records.data(), sizeof(Record) * size_t(count));
    // Set after the copy, so the size covers filled elements only. Old elements past the count
    // stay in the array but lie outside the list.
    ScriptingListSetSizeAndBumpVersion(list, count);
}

void CheckList(ScriptingObjectPtr list)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
}

void GetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    // Checked before Self, so a null list raises the argument error even when the generator is
    // already disposed.
    CheckList(list);
    FillList(list, TextScriptingClasses::Get().uiVertex, Self(self).GetVertices());
}

void GetCharactersInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    CheckList(list);
    FillList(list, TextScriptingClasses::Get().uiCharInfo, Self(self).GetCharacters());
}

void GetLinesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    CheckList(list);
    FillList(list, TextScriptingClasses::Get().uiLineInfo, Self(self).GetLines());
}
}

void RegisterTextGeneratorBindings()
{
#define TEXTGENERATOR_BINDING(name) \
    RegisterInternalCall("VornaEngine.TextGenerator::" #name, reinterpret_cast<const void*>(&TextGeneratorBindings::name))
    TEXTGENERATOR_BINDING(Init);
    TEXTGENERATOR_BINDING(Dispose_cpp);
    TEXTGENERATOR_BINDING(INTERNAL_CALL_Populate_Internal_cpp);
    TEXTGENERATOR_BINDING(INTERNAL_get_rectExtents);
    TEXTGENERATOR_BINDING(get_vertexCount);
    TEXTGENERATOR_BINDING(GetVerticesInternal);
    TEXTGENERATOR_BINDING(get_characterCount);
    TEXTGENERATOR_BINDING(GetCharactersInternal);
    TEXTGENERATOR_BINDING(get_lineCount);
    TEXTGENERATOR_BINDING(GetLinesInternal);
#undef TEXTGENERATOR_BINDING
}
