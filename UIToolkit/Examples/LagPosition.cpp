#include "UIToolkit/Examples/LagPosition.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/UnscaledClock.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Quaternion;
using VornaEngine::Vector3;

namespace
{
float LagFrameDelta(bool useRealTime)
{
    return useRealTime ? UnscaledClock::GetDeltaTime() : VornaEngine::Time::GetDeltaTime();
}
}

void LagPosition::Awake()
{
    m_Transform = GetTransform();
}

void LagPosition::Start()
{
    m_Started = true;
    ResetPlacement();
}

void LagPosition::OnEnable()
{
    if (m_Started)
        ResetPlacement();
}

void LagPosition::ResetPlacement()
{
    m_Absolute = m_Transform->GetPosition();
    m_Relative = m_Transform->GetLocalPosition();
}

void LagPosition::Update()
{
    Interpolate(LagFrameDelta(useRealTime));
}

void LagPosition::Interpolate(float delta)
{
    Managed::Ref<VornaEngine::Transform> parent = m_Transform->GetParent();
    if (!Object::OperatorBool(parent.Get()))
        return;
    const Vector3 target = parent->GetPosition() + parent->GetRotation() * m_Relative;
    m_Absolute.x = Mathf::LerpClamped(m_Absolute.x, target.x, followRate.x * delta);
    m_Absolute.y = Mathf::LerpClamped(m_Absolute.y, target.y, followRate.y * delta);
    m_Absolute.z = Mathf::LerpClamped(m_Absolute.z, target.z, followRate.z * delta);
    m_Transform->SetPosition(m_Absolute);
}

void LagRotation::Start()
{
    m_Transform = GetTransform();
    m_Relative = m_Transform->GetLocalRotation();
    m_Absolute = m_Transform->GetRotation();
}

void LagRotation::Update()
{
    Interpolate(LagFrameDelta(useRealTime));
}

void LagRotation::Interpolate(float delta)
{
    Managed::Ref<VornaEngine::Transform> parent = m_Transform->GetParent();
    if (!Object::OperatorBool(parent.Get()))
        return;
    m_Absolute = Quaternion::Slerp(m_Absolute, parent->GetRotation() * m_Relative, followRate * delta);
    m_Transform->SetRotation(m_Absolute);
}

VORNA_CLASS_BEGIN(LagPosition, "", "LagPosition", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(followRate).Public();
    VORNA_FIELD(useRealTime).Public();
    VORNA_FIELD(m_Transform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Relative).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Absolute).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Started).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Update);
    VORNA_NAMED_METHOD("Reset", ResetPlacement);
    VORNA_METHOD(SnapToTarget);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(LagRotation, "", "LagRotation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Lag Rotation");
    VORNA_FIELD(followRate).Public();
    VORNA_FIELD(useRealTime).Public();
    VORNA_FIELD(m_Transform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Relative).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Absolute).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SnapToTarget);
VORNA_CLASS_END
