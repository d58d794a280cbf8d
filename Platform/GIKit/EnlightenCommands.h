// Commands to the update manager's worker. A command is constructed in a slot of the manager's
// command ring (or run at once when the manager has no thread of its own), executed there on the
// worker and destroyed.
#pragma once

#include <cstdint>
#include <new>

#include "Platform/GIKit/EnlightenLights.h"
#include "Platform/GIKit/GeoTypes.h"

namespace Enlighten
{
class CpuUpdateManager;

class Command
{
public:
    virtual ~Command() = default;
    virtual void Execute(CpuUpdateManager& manager) const = 0;
};

// Calls a member of the system or probe set with that GUID; a GUID that names none is ignored.
template<class Target, class Value>
class SetParameterCommand final : public Command
{
public:
    using Setter = void (Target::*)(const Value&);
    SetParameterCommand(const Geo::GeoGuid& target, const Value& value, Setter setter) : m_Target(target), m_Value(value), m_Setter(setter) {}
    void Execute(CpuUpdateManager& manager) const override;

private:
    Geo::GeoGuid m_Target;
    Value m_Value;
    Setter m_Setter;
};

// Calls a member of the worker (the update manager) with the info.
template<class Info>
class WorkerFunctionParameterCommand final : public Command
{
public:
    using Function = void (CpuUpdateManager::*)(const Info&);
    WorkerFunctionParameterCommand(Function function, const Info& info) : m_Function(function), m_Info(info) {}
    void Execute(CpuUpdateManager& manager) const override { (manager.*m_Function)(m_Info); }

private:
    Function m_Function;
    Info m_Info;
};

// A light sent to the kit (added, or replacing the light with its identifier).
template<class Light>
class UpdateLightCommandGeneric final : public Command
{
public:
    explicit UpdateLightCommandGeneric(const Light& light) : m_Light(light) {}
    void Execute(CpuUpdateManager& manager) const override;

private:
    Light m_Light;
};

// The system whose input lighting the worker copies into a buffer from the kit's allocator; the
// buffer's address (three floats per input point; null when it fails) goes into the slot.
struct CopyInputLightingBufferInfo
{
    Geo::GeoGuid system;
    float** out = nullptr;
};
} // namespace Enlighten
