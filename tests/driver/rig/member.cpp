#include "tests/driver/rig/member.h"

using lab::Request;

namespace {

lab::AdapterTraits addressed(lab::AdapterTraits traits, uint16_t number)
{
    traits.permanentAddress = {0x02, 0x5A, 0x3E, 0x00, uint8_t(number >> 8), uint8_t(number)};
    return traits;
}

} // namespace

lab::Text numberedGuid(uint16_t number)
{
    const std::string digits = std::to_string(10'000'000 + number);
    return u'{' + lab::Text(digits.begin(), digits.end()) + u"-ABCD-4000-8000-0123456789AB}";
}

Member::Member(lab::Scheduler& scheduler, uint16_t number, lab::AdapterTraits traits)
    : Adapter(scheduler, u"\\Device\\" + numberedGuid(number), addressed(traits, number))
{
    onTransmit = [this](const Bytes& frame) {
        m_sent.push_back(frame);
        if (onSent)
            onSent(frame);
    };
    onRequest = [this](Request& request) {
        if (request.kind == Request::Kind::Set)
            m_sets[request.oid].emplace_back(request.buffer.begin(), request.buffer.end());
        const RequestHook hook = m_hooks[{request.kind, request.oid}];
        return hook ? hook(request) : std::nullopt;
    };
}

void Member::send(lab::NdisPacket& packet)
{
    if (onPacket)
        onPacket(packet);
    Adapter::send(packet);
}

void Member::refuse(uint32_t oid, lab::Status status)
{
    for (const auto kind : {Request::Kind::Query, Request::Kind::Set})
        intercept(kind, oid, [status](Request&) { return status; });
}

void Member::intercept(Request::Kind kind, uint32_t oid, RequestHook hook)
{
    m_hooks[{kind, oid}] = std::move(hook);
}

void Member::releaseAll()
{
    setHabits({});
    while (heldCount() != 0)
        release();
}
