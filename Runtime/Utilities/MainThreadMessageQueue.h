// Messages any thread can hand to the main thread; the player loop executes them at the
// start of each frame.
#pragma once

class MainThreadMessage
{
public:
    virtual ~MainThreadMessage() = default;
    virtual void Execute() = 0;
};

// Takes ownership of a message allocated with label MessageLoop
// (VORNA_NEW(T, kMemMessageLoop)(...)). Safe from any thread.
void QueueMainThreadMessage(MainThreadMessage* message);

// Main thread, once per frame: executes every queued message in order, destroys it and
// frees it with label MessageLoop.
void ExecuteMainThreadMessages();
