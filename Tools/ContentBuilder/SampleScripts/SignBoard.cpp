/*
 * Opens an on-screen keyboard in Start and polls it in Update until it is done, then prints the
 * outcome once. The keyboard reference doubles as the state: while it is null, Update does
 * nothing.
 */
#include "Tools/ContentBuilder/SampleScripts/SignBoard.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void SignBoard::Start()
{
    Managed::Ref<System::String> name = System::String::New("Rider");
    m_Keyboard = VornaEngine::TouchScreenKeyboard::OpenShort(name.Get(), VornaEngine::kTouchScreenKeyboardDefault, false, false);
}

void SignBoard::Update()
{
    if (!m_Keyboard || !m_Keyboard->GetDone())
        return;
    // The text and the cancelled flag are both read before Destroy, and clearing the reference
    // keeps later frames from printing again.
    const core::string text = System::String::ToUTF8(m_Keyboard->GetText().Get());
    PrintConsole("SignBoard: name '%s' (cancelled %s)\n", text.c_str(), m_Keyboard->GetWasCanceled() ? "true" : "false");
    m_Keyboard->Destroy();
    m_Keyboard = nullptr;
}
}

VORNA_CLASS_BEGIN(BmxSamples::SignBoard, "BmxSamples", "SignBoard", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
