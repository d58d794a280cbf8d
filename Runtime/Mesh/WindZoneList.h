// The process-wide list of wind zones the scene's wind readers sample (particle external
// forces, tree wind): each zone's mode, radius, strength with its pulse, and the transform that
// places and turns it. Intrusive, so zones join and leave without allocating; main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"

class Transform;

enum WindZoneMode : int32_t
{
    kWindZoneDirectional = 0,
    kWindZoneSpherical = 1,
};

struct WindZone
{
    int32_t mode = kWindZoneDirectional;
    float radius = 20.0f;
    float windMain = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;
    // Where the zone is and which way it blows (its forward axis); null places nothing.
    const Transform* transform = nullptr;
    ListNode<WindZone> node{this};

    WindZone() = default;
    WindZone(const WindZone&) = delete;
    WindZone& operator=(const WindZone&) = delete;
    ~WindZone() { node.RemoveFromList(); }
};

// The list's sentinel, made empty on first use.
inline ListElement& GetWindZoneList()
{
    static ListElement s_Sentinel;
    if (s_Sentinel.next == nullptr)
        MakeEmptyList(s_Sentinel);
    return s_Sentinel;
}

// Appends the zone (moving it from wherever it was).
inline void AddWindZone(WindZone& zone)
{
    zone.node.RemoveFromList();
    zone.node.InsertBefore(GetWindZoneList());
}

inline void RemoveWindZone(WindZone& zone)
{
    zone.node.RemoveFromList();
}
