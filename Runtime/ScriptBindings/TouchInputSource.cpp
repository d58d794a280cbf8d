/*
 * Holds the pointer to the installed touch source, and the fallback that answers while it is null.
 */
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
}

namespace touchinputsource
{
TouchInputSource* g_Installed = nullptr;

TouchInputSource& DefaultSource()
{
    // Created on first use and never deleted, so it stays valid during static destruction.
    static NoTouchInputSource* s_Default = new NoTouchInputSource();
    return *s_Default;
}
}

void SetTouchInputSource(TouchInputSource* source)
{
    // The previous source is not deleted.
    touchinputsource::g_Installed = source;
}
