/*
 * Ties the sign-in request and one event subscription to the script being enabled, so that each
 * disable takes back what the enable added.
 */
#include "Game/Services/GameCenterLogin.h"

#include "Game/GameClasses.h"
#include "Game/Services/GameCenterBinding.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"

void GameCenterLogin::OnEnable()
{
    GameCenterBinding::AuthenticateLocalPlayer(true);
    GameCenterBinding::ShowCompletionBannerForAchievements();
    // Created once and kept, so OnDisable removes the same delegate that was added.
    if (!m_Handler)
    {
        // Looked up by name, so OnBindingEvent must stay registered in the class table below.
        const Managed::Method* method = GetClass().FindMethod("OnBindingEvent");
        m_Handler = Managed::Cast<GameCenterEventHandler>(
            System::MulticastDelegate::Create(GameCenterEventHandler::StaticClass(), this, *method).Get());
    }
    GameCenterBinding::AddPlayerAuthenticated(m_Handler.Get());
}

void GameCenterLogin::OnDisable()
{
    if (m_Handler)
        GameCenterBinding::RemovePlayerAuthenticated(m_Handler.Get());
}

VORNA_CLASS_BEGIN(GameCenterLogin, "", "GameCenterLogin", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Handler);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnBindingEvent);
VORNA_CLASS_END
