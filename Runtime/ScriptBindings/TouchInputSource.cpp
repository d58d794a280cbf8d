#include "Runtime/ScriptBindings/TouchInputSource.h"

namespace
{
class NoTouchInputSource : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return 0; }
    bool GetTouch(int32_t, TouchRecord&) const override { return false; }
    Vector3f GetAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool IsPressureSupported() const override { return false; }
    void SetMultiTouchEnabled(bool) override {}
};

TouchInputSource* s_TouchInputSource = nullptr;

TouchInputSource& DefaultTouchInputSource()
{
    static NoTouchInputSource* s_Default = new NoTouchInputSource();
    return *s_Default;
}
}

TouchInputSource& GetTouchInputSource()
{
    return s_TouchInputSource != nullptr ? *s_TouchInputSource : DefaultTouchInputSource();
}

void SetTouchInputSource(TouchInputSource* source)
{
    s_TouchInputSource = source;
}
