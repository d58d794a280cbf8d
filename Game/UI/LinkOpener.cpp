/*
 * Turns a click into a browser request: OnClick asks the label which link lies at the hit
 * position, IsOpenable compares its start with the permitted schemes, and only a match reaches
 * OpenURL. A missing label or an empty link ends the click silently, while a refused link leaves a
 * warning.
 */
#include "Game/UI/LinkOpener.h"

#include <cctype>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UILabel.h"

bool LinkOpener::IsOpenable(System::String* link)
{
    const core::string text = System::String::ToUTF8(link);
    for (const char* scheme : GameNames::Links::kOpenableSchemes)
    {
        size_t i = 0;
        // Only the link's letters are lowered, so the table's schemes must be lowercase; the
        // unsigned char cast keeps bytes above 127 valid for tolower.
        while (scheme[i] != '\0' && i < text.size() && std::tolower(static_cast<unsigned char>(text[i])) == scheme[i])
            ++i;
        // A bare scheme with nothing after it is refused.
        if (scheme[i] == '\0' && text.size() > i)
            return true;
    }
    return false;
}

void LinkOpener::OnClick()
{
    Managed::Ref<UILabel> label = GetComponent<UILabel>();
    if (!label)
        return;
    Managed::Ref<System::String> link = label->LinkAtWorldPosition(UICamera::lastHitWorldPosition);
    if (!link || link->GetLength() == 0)
        return;
    if (!IsOpenable(link.Get()))
    {
        VornaEngine::Debug::LogWarningMessage(System::String::New(core::string(GameNames::Links::kRefusedLink) + link->ToUTF8()).Get());
        return;
    }
    VornaEngine::Application::OpenURL(link.Get());
}

VORNA_CLASS_BEGIN(LinkOpener, "", "LinkOpener", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnClick);
    VORNA_METHOD(IsOpenable);
VORNA_CLASS_END
