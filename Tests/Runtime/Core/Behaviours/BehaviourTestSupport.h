// A behaviour that joins the update, fixed-update and late-update lists with a chosen
// execution order and writes every call into one shared journal; hooks let a test act from
// inside a walk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/BehaviourManager.h"

class TestBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(TestBehaviour, Behaviour, 326)
public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode);

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    std::string m_Label;
    int32_t m_ExecutionOrder = 0;
    std::function<void(TestBehaviour&)> m_OnUpdate;

private:
    void Record(const char* operation);

    BehaviourUpdateNode m_UpdateNode;
    BehaviourUpdateNode m_FixedUpdateNode;
    BehaviourUpdateNode m_LateUpdateNode;
};

std::vector<std::string>& BehaviourCalls();
