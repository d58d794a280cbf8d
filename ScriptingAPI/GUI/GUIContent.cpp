/*
 * Fills in what a control shows and lends out shared contents, so that a plain text or image can
 * be passed as content without a new object for each call. Each shared content sits in a static
 * slot, is made on first use and is then overwritten by every later call for that slot. A caller
 * must therefore use a temporary content before the next request of the same kind.
 * ClearTemporaries drops the borrowed texts and images, and the end of the file registers the
 * class with the managed runtime.
 */
#include "ScriptingAPI/GUI/GUIContent.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace VornaEngine
{
Managed::Ref<GUIContent> GUIContent::s_Text;
Managed::Ref<GUIContent> GUIContent::s_Image;
Managed::Ref<GUIContent> GUIContent::s_TextImage;
Managed::Ref<GUIContent> GUIContent::s_None;

// Inline: the shared contents are taken by every control given a plain text or image, and
// cleared at the end of every pass; making them once stays out of line.
namespace guicontentstatics
{
__attribute__((noinline)) System::String* MakeEmptyText()
{
    // Holding the string in a static reference keeps it alive for the raw pointer that EmptyText
    // caches.
    static Managed::StaticRef<System::String> s_Empty;
    if (!s_Empty)
        s_Empty = System::String::New("");
    return s_Empty.Get();
}

// The static reference holds the text for good (nothing else assigns it), so its pointer is kept.
__attribute__((always_inline)) inline System::String* EmptyText()
{
    // Initialised on the first call only; later calls just read the pointer.
    static System::String* const s_Kept = MakeEmptyText();
    return s_Kept;
}

__attribute__((noinline)) void MakeShared(Managed::Ref<GUIContent>& slot)
{
    slot = Managed::New<GUIContent>();
}

// Returns the object rather than the slot, so callers change fields in place and the slot keeps
// its object from pass to pass.
__attribute__((always_inline)) inline GUIContent& Shared(Managed::Ref<GUIContent>& slot)
{
    if (!slot)
        MakeShared(slot);
    return *slot;
}
}

void GUIContent::Construct()
{
    m_Text = guicontentstatics::EmptyText();
    m_Tooltip = guicontentstatics::EmptyText();
}

void GUIContent::ConstructWithText(System::String* text)
{
    // Construct goes first for the empty tooltip, then the text is replaced; a null text is stored
    // as null, not as "".
    Construct();
    m_Text = text;
}

void GUIContent::ConstructCopy(GUIContent* other)
{
    Construct();
    if (other == nullptr)
        Managed::ThrowNullReference();
    // Only the references are copied: both contents then show the same image object.
    m_Text = other->m_Text;
    m_Image = other->m_Image;
    m_Tooltip = other->m_Tooltip;
}

GUIContent* GUIContent::TempFromText(System::String* text)
{
    // Two calls return the same object: after "A" and then "B", the pointer from the first call
    // reads "B" as well.
    GUIContent& content = guicontentstatics::Shared(s_Text);
    content.m_Text = text;
    content.m_Tooltip = guicontentstatics::EmptyText();
    return &content;
}

GUIContent* GUIContent::TempFromImage(Texture* image)
{
    GUIContent& content = guicontentstatics::Shared(s_Image);
    content.m_Image = image;
    content.m_Tooltip = guicontentstatics::EmptyText();
    return &content;
}

GUIContent* GUIContent::TempFromTextAndImage(System::String* text, Texture* image)
{
    // Uses its own slot, so it leaves the contents lent by the text-only and image-only calls
    // untouched.
    GUIContent& content = guicontentstatics::Shared(s_TextImage);
    content.m_Text = text;
    content.m_Image = image;
    content.m_Tooltip = guicontentstatics::EmptyText();
    return &content;
}

GUIContent* GUIContent::GetNone()
{
    // Callers recognise this content by its address, so it must stay one object.
    return &guicontentstatics::Shared(s_None);
}

// The text-and-image content keeps its tooltip.
void GUIContent::ClearTemporaries()
{
    GUIContent& text = guicontentstatics::Shared(s_Text);
    // Null, not the empty text, is stored here, which releases the caller's string until the slot
    // is next filled.
    text.m_Text = nullptr;
    text.m_Tooltip = guicontentstatics::EmptyText();
    GUIContent& image = guicontentstatics::Shared(s_Image);
    image.m_Image = nullptr;
    image.m_Tooltip = guicontentstatics::EmptyText();
    GUIContent& both = guicontentstatics::Shared(s_TextImage);
    both.m_Text = nullptr;
    both.m_Image = nullptr;
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUIContent, "VornaEngine", "GUIContent", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("m_Text", m_Text);
    VORNA_NAMED_FIELD("m_Image", m_Image);
    VORNA_NAMED_FIELD("m_Tooltip", m_Tooltip);
    c.Static("s_Text", &VornaEngine::GUIContent::s_Text);
    c.Static("s_Image", &VornaEngine::GUIContent::s_Image);
    c.Static("s_TextImage", &VornaEngine::GUIContent::s_TextImage);
    // The runtime knows this slot as "none", unlike the other three, which keep their C++ names.
    c.Static("none", &VornaEngine::GUIContent::s_None);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWithText);
    VORNA_CONSTRUCTOR(ConstructCopy);
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_image", GetImage);
    VORNA_NAMED_METHOD("set_image", SetImage);
    VORNA_NAMED_METHOD("get_tooltip", GetTooltip);
    VORNA_NAMED_METHOD("set_tooltip", SetTooltip);
    VORNA_METHOD(TempFromText);
    VORNA_METHOD(TempFromImage);
    VORNA_METHOD(TempFromTextAndImage);
    VORNA_NAMED_METHOD("get_none", GetNone);
    VORNA_METHOD(ClearTemporaries);
VORNA_CLASS_END
