// A counting semaphore over a POSIX semaphore, for one waiting and one signalling
// thread or many: the count is the number of signals not yet consumed.
#pragma once

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore() { Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Creates the semaphore with count 0 (construction already does).
    void Create();
    void Destroy();
    // Blocks until a signal is available and consumes it.
    void WaitForSignal();
    // Adds one signal, waking one waiter; never blocks.
    void Signal();
    // Drops the signals given but not yet consumed.
    void Reset();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
