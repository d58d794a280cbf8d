/*
 * Awake loads the stored volume into the bar and then subscribes OnChange, which writes the bar's
 * shown value back.
 */
#include "UIToolkit/UI/UISoundVolume.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIProgressBar.h"

void UISoundVolume::Awake()
{
    Managed::Ref<UIProgressBar> bar = GetComponent<UIProgressBar>();
    bar->SetValue(XeloTools::GetSoundVolume());
    Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    // The entry refers to its method by name, so this text must match the name registered below.
    entry->ConstructWithTarget(this, System::String::New("OnChange").Get());
    // Added after SetValue, so the initial value does not reach OnChange through this entry.
    EventDelegate::AddEntry(bar->changeCallbacks.Get(), entry.Get());
}

void UISoundVolume::OnChange()
{
    XeloTools::SetSoundVolume(UIProgressBar::GetCurrent()->GetValue());
}

VORNA_CLASS_BEGIN(UISoundVolume, "", "UISoundVolume", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Sound Volume");
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnChange);
VORNA_CLASS_END
