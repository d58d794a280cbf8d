/*
 * Keeps a skin's built-in and custom styles and finds them by name, ignoring case. Look-ups go
 * through a map that BuildStyleCache fills from the slots and the custom array, either on first
 * use or when Apply, a new font or a new custom array asks for it. A name that is not found yields
 * a shared error style with red text. The current skin, the error style and the change listeners
 * are static, and MakeCurrent switches the skin and its default font before it tells the
 * listeners.
 */
#include "ScriptingAPI/GUI/GUISkin.h"

#include <cctype>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
Managed::Ref<GUISkin> GUISkin::s_Current;
Managed::Ref<GUIStyle> GUISkin::s_Error;
Managed::Ref<GUISkin::SkinChangedDelegate> GUISkin::s_SkinChanged;

namespace guiskinnames
{
#define GUISKIN_SLOT_NAME(Member, Name) Name,
// Expanded from the same list as the array in Slot(), so an index means the same style in both.
// kCacheOrder is written by hand and must hold each index once: a new slot left out there would
// become a second 0, and its style would be neither created nor cached.
const char* const kNames[GUISkin::kSlotCount] = {GUISKIN_SLOTS(GUISKIN_SLOT_NAME)};
#undef GUISKIN_SLOT_NAME
// Built-in slots in cache order: label comes before the text fields, then the window.
const int32_t kCacheOrder[GUISkin::kSlotCount] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Ordinal, case-insensitive keys.
std::string Key(const std::string& name)
{
    std::string key = name;
    // The cast matters because tolower is undefined for negative char values, which bytes of
    // non-ASCII UTF-8 text can be.
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}
}

void GUISkin::Construct()
{
    m_Settings = Managed::New<GUISettings>();
    ScriptableObject::Construct();
    // The one entry starts out null, and BuildStyleCache skips null entries.
    m_CustomStyles = System::Array::NewOf<Managed::Ref<GUIStyle>>(1);
}

Managed::Ref<GUIStyle>* GUISkin::Slot(int32_t index)
{
#define GUISKIN_SLOT_ADDRESS(Member, Name) &m_##Member,
    Managed::Ref<GUIStyle>* const slots[kSlotCount] = {GUISKIN_SLOTS(GUISKIN_SLOT_ADDRESS)};
#undef GUISKIN_SLOT_ADDRESS
    return slots[index];
}

void GUISkin::Apply()
{
    // A null array is only logged. The rebuild still runs, as BuildStyleCache checks for null
    // itself and then caches the built-in styles alone.
    if (!m_CustomStyles)
        Debug::LogMessage(System::String::New("customStyles is null").Get());
    BuildStyleCache();
}

void GUISkin::SetFont(Font* font)
{
    m_Font = font;
    // The default font is shared by all styles, so a skin that is not current only stores its
    // font; MakeCurrent sets it later.
    if (s_Current.Get() == this)
        GUIStyle::SetDefaultFont(font);
    Apply();
}

void GUISkin::SetCustomStyles(System::Array* styles)
{
    // The array is kept by reference. Entries replaced or renamed in it afterwards are not found
    // under their new names until the cache is built again.
    m_CustomStyles = styles;
    Apply();
}

void GUISkin::BuildStyleCache()
{
    using namespace guiskinnames;
    // Empty slots are filled before the map is built, because the loop below uses each style
    // without a null check.
    for (int32_t index : kCacheOrder)
        if (!*Slot(index))
            *Slot(index) = Managed::New<GUIStyle>();
    // Without this, custom styles that have since been removed would still be found.
    m_Styles.clear();
    for (int32_t index : kCacheOrder)
    {
        GUIStyle* style = Slot(index)->Get();
        m_Styles[Key(kNames[index])] = style;
        // The slot's name overwrites whatever name the style had, so its name and its key agree.
        style->SetName(System::String::New(kNames[index]).Get());
    }
    // Custom styles come last and so win: one named "Label" takes the key "label" from the
    // built-in style in look-ups, while the slot itself keeps its style. Of two custom styles with
    // the same key, the later one stays.
    if (m_CustomStyles)
        for (int32_t i = 0; i < m_CustomStyles->GetLength(); ++i)
            if (auto* style = static_cast<GUIStyle*>(m_CustomStyles->GetRef(i)))
                m_Styles[Key(System::String::ToUTF8(style->GetName().Get()))] = style;
    // The error style is shared by all skins and is set up again at every build, so one created
    // after ResetStatics gets its red text here.
    GUIStyle* error = GetError();
    error->SetStretchHeight(true);
    error->GetNormal()->SetTextColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    m_HasCache = true;
}

GUIStyle* GUISkin::FindStyle(System::String* name)
{
    if (!Object::OperatorBool(this))
    {
        Debug::LogErrorMessage(System::String::New("GUISkin is missing; its styles cannot be looked up.").Get());
        return nullptr;
    }
    if (!m_HasCache)
        BuildStyleCache();
    auto found = m_Styles.find(guiskinnames::Key(System::String::ToUTF8(name)));
    // An unknown name gives null without a message; GetStyle adds the warning and the fallback.
    return found != m_Styles.end() ? found->second.Get() : nullptr;
}

GUIStyle* GUISkin::GetStyle(System::String* name)
{
    if (GUIStyle* style = FindStyle(name))
        return style;
    Event* current = Event::GetCurrent();
    // The warning carries the event type as a number, or "none" when there is no current event.
    const std::string eventType = current != nullptr ? std::to_string(current->GetType()) : "none";
    Debug::LogWarningMessage(System::String::New("Unable to find style '" + System::String::ToUTF8(name) + "' in skin '" +
                                                 System::String::ToUTF8(GetName().Get()) + "' " + eventType)
                                 .Get());
    return GetError();
}

GUIStyle* GUISkin::GetStyle(const char* name)
{
    return GetStyle(System::String::New(name).Get());
}

void GUISkin::MakeCurrent()
{
    // The skin and the default font are in place before the listeners run, so a listener that
    // reads them sees the new ones.
    s_Current = this;
    GUIStyle::SetDefaultFont(m_Font.Get());
    if (s_SkinChanged)
        s_SkinChanged->Invoke(nullptr);
}

Managed::Ref<GUISkin::StyleEnumerator> GUISkin::GetEnumerator()
{
    if (!m_HasCache)
        BuildStyleCache();
    // The enumerator walks a copy of the style references, so rebuilding the cache during a loop
    // does not disturb it. A built-in style whose key a custom one took is not listed.
    Managed::Ref<System::Array> styles = System::Array::NewOf<Managed::Ref<GUIStyle>>(int64_t(m_Styles.size()));
    int32_t i = 0;
    for (auto& entry : m_Styles)
        styles->SetRef(i++, entry.second.Get());
    Managed::Ref<StyleEnumerator> enumerator = Managed::New<StyleEnumerator>();
    enumerator->Construct(styles.Get());
    return enumerator;
}

void GUISkin::StyleEnumerator::Construct(System::Array* styles)
{
    m_Styles = styles;
    // Before the first style, so MoveNext has to be called before GetCurrent.
    m_Index = -1;
}

bool GUISkin::StyleEnumerator::MoveNext()
{
    // The index stops at the length. With two styles the calls give true at 0, true at 1, then
    // false at 2, where it stays however often it is called.
    if (m_Index < m_Styles->GetLength())
        ++m_Index;
    return m_Index < m_Styles->GetLength();
}

Managed::Ref<System::Object> GUISkin::StyleEnumerator::GetCurrent()
{
    if (m_Index < 0 || m_Index >= m_Styles->GetLength())
        Managed::Raise<System::InvalidOperationException>(m_Index < 0 ? "Enumeration has not started. Call MoveNext." : "Enumeration already finished.");
    return m_Styles->GetRef(m_Index);
}

GUISkin* GUISkin::GetCurrentChecked()
{
    if (!s_Current)
        Managed::ThrowNullReference();
    return s_Current.Get();
}

GUIStyle* GUISkin::GetError()
{
    if (!s_Error)
        s_Error = Managed::New<GUIStyle>();
    return s_Error.Get();
}

void GUISkin::ResetStatics()
{
    // The listeners are not dropped here, and the error style is created again when GetError is
    // next called.
    s_Current = nullptr;
    s_Error = nullptr;
}

void GUISkin::AddSkinChangedListener(SkinChangedDelegate* listener)
{
    // Combine answers a new delegate rather than changing the old one, so the result has to be
    // stored back. It is typed as the base class, hence the cast.
    s_SkinChanged = Managed::Cast<SkinChangedDelegate>(System::MulticastDelegate::Combine(s_SkinChanged.Get(), listener).Get());
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUISkin::SkinChangedDelegate, "VornaEngine", "SkinChangedDelegate", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::GUISkin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUISkin, "VornaEngine", "GUISkin", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed | Managed::kClassSerializable)
    VORNA_IMPLEMENTS(System::Collections::IEnumerable);
    VORNA_NAMED_FIELD("m_Font", m_Font).Attribute<VornaEngine::SerializeField>();
#define GUISKIN_SLOT_REGISTRATION(Member, Name) VORNA_NAMED_FIELD("m_" Name, m_##Member).Attribute<VornaEngine::SerializeField>();
    // Each slot becomes a field named "m_" plus its name; the same list later adds its getter and
    // setter, so a new slot needs no registration by hand.
    GUISKIN_SLOTS(GUISKIN_SLOT_REGISTRATION)
#undef GUISKIN_SLOT_REGISTRATION
    VORNA_NAMED_FIELD("m_CustomStyles", m_CustomStyles)
        .Type(VornaEngine::GUIStyle::StaticClass().GetArrayClass())
        .Attribute<VornaEngine::SerializeField>();
    // The style map and its flag are not registered as fields; they are derived from the slots and
    // custom styles and built when needed.
    VORNA_NAMED_FIELD("m_Settings", m_Settings).Attribute<VornaEngine::SerializeField>();
    c.Static("current", &VornaEngine::GUISkin::s_Current);
    c.Static("ms_Error", &VornaEngine::GUISkin::s_Error);
    c.Static("m_SkinChanged", &VornaEngine::GUISkin::s_SkinChanged);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Apply);
    VORNA_NAMED_METHOD("get_font", GetFont);
    VORNA_NAMED_METHOD("set_font", SetFont);
#define GUISKIN_SLOT_METHODS(Member, Name)               \
    VORNA_NAMED_METHOD("get_" Name, Get##Member);        \
    VORNA_NAMED_METHOD("set_" Name, Set##Member);
    GUISKIN_SLOTS(GUISKIN_SLOT_METHODS)
#undef GUISKIN_SLOT_METHODS
    VORNA_NAMED_METHOD("get_customStyles", GetCustomStyles);
    VORNA_NAMED_METHOD("set_customStyles", SetCustomStyles);
    VORNA_NAMED_METHOD("get_settings", GetSettings);
    VORNA_METHOD(BuildStyleCache);
    VORNA_METHOD(FindStyle);
    // The signature picks the overload that takes a managed string; the one for C strings serves
    // C++ callers alone.
    VORNA_METHOD_OVERLOAD(GetStyle, VornaEngine::GUIStyle* (Self::*)(System::String*));
    VORNA_METHOD(MakeCurrent);
    VORNA_METHOD(GetEnumerator);
    VORNA_METHOD(ResetStatics);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUISkin::StyleEnumerator, "VornaEngine", "StyleEnumerator", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::GUISkin);
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    VORNA_NAMED_FIELD("styles", m_Styles);
    VORNA_NAMED_FIELD("index", m_Index);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
VORNA_CLASS_END
