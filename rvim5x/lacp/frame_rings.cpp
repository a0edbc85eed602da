#include "rvim5x/lacp/frame_rings.h"

const Lacpdu& FrameRings::Ring::pop()
{
    const Lacpdu& frame = m_frames[m_oldest];
    m_oldest = (m_oldest + 1) % capacity;
    --m_count;
    return frame;
}

void FrameRings::reset(const RvBind* member)
{
    SpinGuard guard(m_lock);
    m_member = member;
    m_received = {};
    m_sending = {};
}

void FrameRings::queueReceived(const RvBind& member, ConstBytes frame)
{
    SpinGuard guard(m_lock);
    if (&member != m_member || frame.size() > sizeof(Lacpdu))
        return;
    if (Lacpdu* slot = m_received.push())
        copyBytes(bytesOf(*slot), frame);
}

bool FrameRings::hasReceived()
{
    SpinGuard guard(m_lock);
    return !m_received.empty();
}

std::optional<Lacpdu> FrameRings::takeReceived()
{
    SpinGuard guard(m_lock);
    if (m_received.empty())
        return std::nullopt;
    return m_received.pop();
}

Lacpdu* FrameRings::beginSend(const Lacpdu& frame)
{
    SpinGuard guard(m_lock);
    Lacpdu* slot = m_sending.push();
    if (slot)
        *slot = frame;
    return slot;
}

void FrameRings::completeSend()
{
    SpinGuard guard(m_lock);
    m_sending.pop();
}

bool FrameRings::allSendsCompleted()
{
    SpinGuard guard(m_lock);
    return m_sending.empty();
}
