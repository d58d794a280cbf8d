// ZoneCameraTrigger: the photo spot. While the bike (layer 16) is inside, the rider is in zone A;
// the first trick in there takes one photo: the flash grows and shrinks over eight frames, the
// overlay is drawn into one render of the photo camera and the shutter sounds. The rider's flag
// 38 blocks further shots until it is cleared.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class RiderController;
namespace VornaEngine
{
class AudioSource;
class Camera;
class Collider;
class Renderer;
class Transform;
}

class ZoneCameraTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ZoneCameraTrigger, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kBikeLayer = 16;

    void Construct();
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void OnTriggerExit(VornaEngine::Collider* other);
    void Update();
    Managed::Enumerator FlashRoutine();

    // --- Fields, in declaration order ---
    bool inside;
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Renderer> flashRenderer;
    Managed::Ref<VornaEngine::Transform> flashTransform;
    VornaEngine::Vector3 flashScaleA;
    VornaEngine::Vector3 flashScaleB;
    VornaEngine::Vector3 flashScaleC;
    Managed::Ref<VornaEngine::Camera> photoCamera;
    Managed::Ref<VornaEngine::Renderer> overlayRenderer;
    Managed::Ref<VornaEngine::AudioSource> shutter;

private:
    bool IsBike(VornaEngine::Collider* other);
};
