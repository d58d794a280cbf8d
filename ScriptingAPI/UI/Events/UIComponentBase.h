// VornaEngine.UI.UIComponentBase: the behaviour base of every UI component. One overridable
// handler per engine message the UI reacts to (an override calls the base handler), whether
// the component is operating (enabled and active in the hierarchy) and whether its native
// object is gone.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine::UI
{
class UIComponentBase : public GameBehaviour
{
    VORNA_CLASS(UIComponentBase, GameBehaviour)
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual bool IsOperating() { return GetIsActiveAndEnabled(); }
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}
    bool HasBeenDestroyed() const { return VornaEngine::Object::OperatorEquals(this, nullptr); }
};
}
