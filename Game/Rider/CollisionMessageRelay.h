// CollisionMessageRelay: a trigger on a rider part that passes a contact with layer 14 up its
// parents as one named message (a receiver is required).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class CollisionMessageRelay : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CollisionMessageRelay, VornaEngine::GameBehaviour)
public:
    void OnTriggerEnter(VornaEngine::Collider* other);
};
