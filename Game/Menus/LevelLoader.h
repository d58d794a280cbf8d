// LevelLoader: an area button. An open area fills its bar and counts its percentage up to the
// share of its levels' ten counted flags that are set; a locked one (areas 2–5 until their
// unlock) takes no taps and tells how many completions it still needs. A tap leaves for the
// area's level list through the loading scene.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UILabel;
class UIProgressBar;
class UISprite;

namespace System
{
class Array;
}

namespace VornaEngine
{
class Collider;
}

class LevelLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelLoader, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kMarkerCount = 5;

    void Start();
    void ShowProgress();
    void ShowLocked();
    void OnClick();
    Managed::Enumerator FillBarRoutine(float fraction);
    Managed::Enumerator CountPercentRoutine(float fraction);

    int32_t areaNumber = 1;
    // The five marker sprites.
    Managed::Ref<System::Array> markers;
    Managed::Ref<UIProgressBar> progressBar;
    Managed::Ref<UILabel> countLabel;
    Managed::Ref<VornaEngine::Collider> buttonCollider;
    // The area's level keys.
    Managed::Ref<System::Array> levels;

private:
    // The unlock key of a lockable area (2–5), else null.
    const char* UnlockKey() const;
};
