#include "Runtime/Utilities/MainThreadMessageQueue.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
const int kPreallocatedNodes = 8;

class MessageQueue
{
public:
    // Every node, the queue's dummy included, comes from this queue under label
    // MessageLoop: dequeuing hands out the old dummy, so nodes change roles.
    MessageQueue()
        : m_Queue(NewNode())
    {
        for (int i = 0; i < kPreallocatedNodes; ++i)
            m_FreeNodes.Push(NewNode());
    }

    ~MessageQueue()
    {
        ExecuteAll();
        while (AtomicStackNode* node = m_FreeNodes.Pop())
            VORNA_FREE(kMemMessageLoop, node);
        VORNA_FREE(kMemMessageLoop, m_Queue.GetDummy());
    }

    void Queue(MainThreadMessage* message)
    {
        AtomicNode* node = static_cast<AtomicNode*>(m_FreeNodes.Pop());
        if (node == nullptr)
            node = NewNode();
        node->Set(0, message);
        m_Queue.Enqueue(node);
    }

    void ExecuteAll()
    {
        while (AtomicNode* node = m_Queue.Dequeue())
        {
            MainThreadMessage* message = static_cast<MainThreadMessage*>(node->Get(0));
            m_FreeNodes.Push(node);
            message->Execute();
            VORNA_DELETE(message, kMemMessageLoop);
        }
    }

private:
    static AtomicNode* NewNode() { return static_cast<AtomicNode*>(VORNA_MALLOC(kMemMessageLoop, sizeof(AtomicNode))); }

    AtomicQueue m_Queue;
    AtomicStack m_FreeNodes;
};

RuntimeStatic<MessageQueue> s_MessageQueue(kMemMessageLoop, "", "", kRuntimeStaticCreateAtInit);
}

void QueueMainThreadMessage(MainThreadMessage* message)
{
    s_MessageQueue->Queue(message);
}

void ExecuteMainThreadMessages()
{
    if (MessageQueue* queue = s_MessageQueue.GetIfCreated())
        queue->ExecuteAll();
}
