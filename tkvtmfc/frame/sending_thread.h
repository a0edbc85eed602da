// For the user-interface thread, while a thread of its own sends messages to its windows.
#pragma once

#include <windows.h>

/// Answers the messages that other threads have sent, and leaves input and posted messages in the queue.
inline void answerSentMessages()
{
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

/// Waits for the thread's end. It may be in the middle of a send to this thread, so a plain wait would never end.
inline void joinSendingThread(HANDLE thread)
{
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
        answerSentMessages();
}
