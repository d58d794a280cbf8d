// The UI manager's run photo: the photo camera's texture on the photo display, the frame that
// follows its anchor, and the photo saved as a PNG file that goes to the share sheet.
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Services/SharingBinding.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/iOS/Device.h"
#include "UIToolkit/UI/UITexture.h"

namespace uicontrollerphoto
{
// 24-bit colour without mip maps.
constexpr int32_t kPhotoFormat = 5;

// Keeps the active render texture across a scope that binds another one.
class ActiveRenderTextureScope
{
public:
    ActiveRenderTextureScope(VornaEngine::RenderTexture* texture) : m_Previous(VornaEngine::RenderTexture::GetActive())
    {
        VornaEngine::RenderTexture::SetActive(texture);
    }
    ~ActiveRenderTextureScope() { VornaEngine::RenderTexture::SetActive(m_Previous.Get()); }
    ActiveRenderTextureScope(const ActiveRenderTextureScope&) = delete;
    ActiveRenderTextureScope& operator=(const ActiveRenderTextureScope&) = delete;

private:
    Managed::Ref<VornaEngine::RenderTexture> m_Previous;
};
}

void UIController::InitialisePhoto()
{
    photoFramePosition = photoFrame->GetTransform()->GetLocalPosition();
    photoCamera = gamefind::FindObject(GameNames::RunEnd::kPhotoCamera);
    if (photoCamera)
    {
        Managed::Ref<VornaEngine::Object> target = gamerequire::Require(photoCamera->GetComponent<VornaEngine::Camera>()).GetTargetTexture();
        photoTexture = Managed::Cast<VornaEngine::RenderTexture>(target.Get());
        photoDisplay->SetMainTexture(photoTexture.Get());
    }
    HidePhotoAnchor();
}

void UIController::HidePhotoAnchor()
{
    photoFrameAnchor->SetActive(false);
    useSavedPhotoPosition = false;
}

void UIController::FollowPhotoAnchor()
{
    if (photoFrame->GetActiveSelf())
        photoFrame->GetTransform()->SetPosition(photoFrameAnchor->GetTransform()->GetPosition());
}

void UIController::SaveScreenshot()
{
    VornaEngine::RenderTexture& source = gamerequire::Require(photoTexture);
    Managed::Ref<System::String> path =
        System::String::Concat(VornaEngine::Application::GetPersistentDataPath().Get(), System::String::New(GameNames::RunEnd::kPhotoFileName).Get());
    Managed::Ref<VornaEngine::Texture2D> photo = Managed::New<VornaEngine::Texture2D>();
    {
        // Later pixel reads and immediate draws land where they did before the photo was read.
        uicontrollerphoto::ActiveRenderTextureScope active(&source);
        const int32_t width = source.GetWidth();
        const int32_t height = source.GetHeight();
        photo->ConstructWithFormat(width, height, uicontrollerphoto::kPhotoFormat, false);
        photo->ReadPixels(VornaEngine::Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0);
        photo->ApplyDefault();
    }
    Managed::Ref<System::Array> bytes = photo->EncodeToPNG();
    System::IO::File::WriteAllBytes(path.Get(), bytes.Get());
    VornaEngine::iOS::Device::SetNoBackupFlag(path.Get());
    VornaEngine::Object::DestroyWithoutDelay(photo.Get());
    // Where no share sheet shows (off the phone) the player still finds the photo by the log.
    VornaEngine::Debug::LogMessage(System::String::Concat(System::String::New(GameNames::RunEnd::kPhotoSavedLog).Get(), path.Get()).Get());
    Managed::Ref<System::Array> items = System::Array::NewOf<Managed::Ref<System::String>>(1);
    items->SetRef(0, path.Get());
    SharingBinding::ShareItems(items.Get());
}
