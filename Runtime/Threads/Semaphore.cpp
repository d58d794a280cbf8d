#include "Runtime/Threads/Semaphore.h"

#include <cerrno>

void Semaphore::Create()
{
    if (!m_Created)
        m_Created = sem_init(&m_Semaphore, 0, 0) == 0;
}

void Semaphore::Destroy()
{
    if (m_Created)
        sem_destroy(&m_Semaphore);
    m_Created = false;
}

void Semaphore::WaitForSignal()
{
    // A signal delivered to the process interrupts the wait; it is not a semaphore signal.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

void Semaphore::Signal() { sem_post(&m_Semaphore); }

void Semaphore::Reset()
{
    Destroy();
    Create();
}
