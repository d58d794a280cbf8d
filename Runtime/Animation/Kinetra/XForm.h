// The vector and transform values of Kinetra blobs: float3 (three components and a fourth
// carried along), float4 and xform (translation, rotation quaternion, scale), 16-byte aligned.
// Stored forms: float3 as x, y, z; float4 as x, y, z, w; xform as t, q, s (40 bytes).
#pragma once

namespace Kinetra
{
struct alignas(16) float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float3() = default;
    float3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    bool operator==(const float3& o) const { return x == o.x && y == o.y && z == o.z; }

    static const char* GetTypeString() { return "float3"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float4() = default;
    float4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static const char* GetTypeString() { return "float4"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Identity by default.
struct xform
{
    float3 t;
    float4 q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float3 s = float3(1.0f, 1.0f, 1.0f);

    bool operator==(const xform& o) const { return t == o.t && q == o.q && s == o.s; }

    static const char* GetTypeString() { return "xform"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

static_assert(sizeof(float3) == 16 && alignof(float3) == 16, "float3 is 16 bytes");
static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "float4 is 16 bytes");
static_assert(sizeof(xform) == 48 && alignof(xform) == 16, "xform is 48 bytes");
}
