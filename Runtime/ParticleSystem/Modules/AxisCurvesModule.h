// What the modules adding a per-axis vector over the particles' age share (velocity, force):
// three curves, 0 by default, given in simulation or world space; their stored fields; and the
// vector they give one particle in the simulation's space.
#pragma once

#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class AxisCurvesModule : public ParticleSystemModule
{
public:
    AxisCurvesModule() : ParticleSystemModule(false), m_InWorldSpace(false)
    {
        m_X.SetScalar(0.0f);
        m_Y.SetScalar(0.0f);
        m_Z.SetScalar(0.0f);
    }

    // The head of the module's stored form: enabled, the three curves and their space.
    template<class TransferFunction>
    void TransferAxes(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
    }

    // Whether any curve reads its random factor (the factors cost a generator per particle).
    bool UsesRandom() const { return ParticleCurveUsesRandom(m_X) || ParticleCurveUsesRandom(m_Y) || ParticleCurveUsesRandom(m_Z); }

    // Whether every particle gets the same vector: each curve a constant.
    bool IsConstant() const
    {
        return m_X.GetMode() == kMinMaxCurveConstant && m_Y.GetMode() == kMinMaxCurveConstant &&
               m_Z.GetMode() == kMinMaxCurveConstant;
    }

    // The curves at time t with one random factor per axis, through space when it is not null.
    Vector3f Evaluate(float t, const float randoms[3], const Matrix4x4f* space) const
    {
        const Vector3f v(m_X.Evaluate(t, randoms[0]), m_Y.Evaluate(t, randoms[1]), m_Z.Evaluate(t, randoms[2]));
        return space != nullptr ? space->MultiplyVector3(v) : v;
    }

    // The box of displacements the curves can cause: per axis the range of their integral (a
    // velocity) or double integral (a force) over a lifetime, times scale (the lifetime or its
    // square); in world space turned into the simulation's space.
    MinMaxAABB GetDisplacementBounds(bool doubleIntegral, float scale, const Matrix4x4f& worldToLocal) const
    {
        const MinMaxCurve* axes[3] = {&m_X, &m_Y, &m_Z};
        MinMaxAABB box;
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto range = doubleIntegral ? axes[axis]->GetDoubleIntegralRange() : axes[axis]->GetIntegralRange();
            box.min[axis] = range.first * scale;
            box.max[axis] = range.second * scale;
        }
        if (!m_InWorldSpace)
            return box;
        Matrix4x4f rotation = worldToLocal;
        rotation.m_Data[12] = rotation.m_Data[13] = rotation.m_Data[14] = 0.0f;
        return TransformAABBToMinMax(box, rotation);
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_InWorldSpace;
};
