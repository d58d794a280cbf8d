// The core library's classes are registered by their own files. The runtime's lookup
// entry points call this once, so that every one of those files is linked into any
// program that looks classes up by name, even when no C++ code names the class.
#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace Managed
{
// Naming a class's getter makes the linker keep the file that defines it, and the registrars in
// that file then enter its other classes as well. One class per file is therefore enough:
// ICollection and IList are not listed but come with IEnumerator. A new core library file needs an
// entry here.
void EnsureCoreLibraryClasses()
{
    // The local static makes the body run once; threads that arrive meanwhile wait until it has
    // finished.
    static const bool s_Done = [] {
        // Filling the array calls each getter, so these records exist on return even if this runs
        // before the registrars of their files.
        const Class* classes[] = {
            &System::Object::StaticClass(), &System::String::StaticClass(), &System::Array::StaticClass(),
            &System::Type::StaticClass(), &System::ValueType::StaticClass(), &System::Enum::StaticClass(),
            &ClassOf<int32_t>::Get(), &ClassOf<void>::Get(), &ClassOf<System::DateTime>::Get(),
            &System::Exception::StaticClass(), &System::ArgumentNullException::StaticClass(), &System::ObsoleteAttribute::StaticClass(),
            &System::Security::SecurityException::StaticClass(),
            &System::Collections::Generic::KeyNotFoundException::StaticClass(), &System::MulticastDelegate::StaticClass(),
            &System::IDisposable::StaticClass(), &System::Collections::IEnumerator::StaticClass(),
            &System::Collections::IDictionary::StaticClass(), &System::Collections::ArrayList::StaticClass(),
            &System::Collections::Hashtable::StaticClass(), &GenericListDefinition(),
            &System::UnhandledExceptionEventArgs::StaticClass(), &System::Threading::Thread::StaticClass(),
            &CoroutineEnumerator::StaticClass(), &System::IO::File::StaticClass(), &System::IO::MemoryStream::StaticClass(),
            &System::IO::BinaryReader::StaticClass(), &System::IO::BinaryWriter::StaticClass(),
            &System::IO::EndOfStreamException::StaticClass()};
        // The result is always true. It gives the static a value and makes use of the array.
        return sizeof(classes) > 0;
    }();
    (void)s_Done;
}
}
