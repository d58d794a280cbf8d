// VornaEngine.CanvasGroup: alpha and interaction switches of a subtree of UI elements.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class Camera;
struct Vector2;

class CanvasGroup : public Behaviour
{
    VORNA_CLASS(CanvasGroup, Behaviour)
public:
    float GetAlpha();
    void SetAlpha(float alpha);
    bool GetInteractable();
    bool GetBlocksRaycasts();
    bool GetIgnoreParentGroups();
    // The group blocks raycasts everywhere or nowhere: the arguments do not matter.
    bool FilterRaycastLocation(const Vector2&, Camera*) { return GetBlocksRaycasts(); }
};
}
