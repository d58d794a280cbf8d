/*
 * Raises the MissingMethodException that ends CallThroughMetadata when the target's class resolves
 * an operation to nothing or to an abstract method.
 */
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace VornaEngine::UI::InterfaceCallsDetail
{
void RaiseMissingOperation(const System::Object& target, const Managed::Method& operation)
{
    Managed::RaiseFormatted(System::MissingMethodException::StaticClass(), "%s has no %s.", target.GetClass().GetFullName().c_str(),
                            operation.GetName());
}
}
