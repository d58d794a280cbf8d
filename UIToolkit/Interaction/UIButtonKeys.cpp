/*
 * Converts the older component links into the base class's object links, then lets the base enable
 * itself.
 */
#include "UIToolkit/Interaction/UIButtonKeys.h"

#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"

void UIButtonKeys::OnEnable()
{
    // Must come before the base call, so that the base starts with the converted links.
    Upgrade();
    UIKeyNavigation::OnEnable();
}

void UIButtonKeys::Upgrade()
{
    // Pointers to the fields, so the loop changes the component itself.
    const std::pair<Managed::Ref<VornaEngine::GameObject>*, Managed::Ref<UIButtonKeys>*> pairs[] = {
        {&clickTarget, &legacyClick}, {&leftTarget, &legacyLeft}, {&rightTarget, &legacyRight}, {&upTarget, &legacyUp}, {&downTarget, &legacyDown}};
    for (const auto& [link, legacy] : pairs)
    {
        // A link already set wins: if leftTarget and legacyLeft both exist, neither changes.
        // Converted pairs are skipped on later calls, because their old link is null.
        if (VornaEngine::Object::OperatorBool(link->Get()) || !VornaEngine::Object::OperatorBool(legacy->Get()))
            continue;
        *link = (*legacy)->GetGameObject();
        *legacy = nullptr;
    }
}

VORNA_CLASS_BEGIN(UIButtonKeys, "", "UIButtonKeys", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Keys (Legacy)");
    VORNA_FIELD(legacyClick).Public();
    VORNA_FIELD(legacyUp).Public();
    VORNA_FIELD(legacyDown).Public();
    VORNA_FIELD(legacyLeft).Public();
    VORNA_FIELD(legacyRight).Public();
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Upgrade);
VORNA_CLASS_END
