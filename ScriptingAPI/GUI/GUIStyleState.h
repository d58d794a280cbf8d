// VornaEngine.GUIStyleState: one state of a style (background and text colour). A state made by
// script owns its engine record; one bound to a style uses the style's record and frees nothing.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class GUIStyle;
class Texture2D;

class GUIStyleState : public System::Object
{
    VORNA_CLASS(GUIStyleState, System::Object)
public:
    // Bound to a state record inside the style's record.
    GUIStyleState(GUIStyle* source, void* record);

    void Construct();
    void Finalize() override;

    Texture2D* GetBackground() const { return m_Background.Get(); }
    // The cached background only (the engine already holds it).
    void SetBackgroundCache(Texture2D* background) { m_Background = background; }
    void SetBackground(Texture2D* background);
    void SetTextColor(const Color& color);

    // The background as the engine holds it; the second form is the one safe while loading.
    Managed::Ref<Texture2D> GetBackgroundInternal();
    Managed::Ref<Texture2D> GetBackgroundInternalFromDeserialization();
    void* GetNativePtr() const noexcept { return m_Ptr; }
    GUIStyle* GetSourceStyle() const noexcept { return m_SourceStyle.Get(); }

private:
    void* m_Ptr;
    Managed::Ref<GUIStyle> m_SourceStyle;
    Managed::Ref<Texture2D> m_Background;
};
}
