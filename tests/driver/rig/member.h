#pragma once

#include "lab/adapter/adapter.h"
#include "tests/driver/rig/frames.h"

#include <map>
#include <utility>

/// An adapter that remembers all that it was asked and all that it put on its cable.
class Member : public lab::Adapter {
public:
    /// The number makes its GUID and its address.
    Member(lab::Scheduler& scheduler, uint16_t number, lab::AdapterTraits traits);

    lab::Text guid() const { return name().substr(name().find(u'{')); }
    MacAddress ownAddress() const { return traits().permanentAddress; }
    void pullCable() { setLink(false); }
    void plugCable() { setLink(true); }

    // Each of these gives what has come since it was last called.
    std::vector<Bytes> sent() { return std::exchange(m_sent, {}); }
    /// The buffers of the sets of this OID, refused ones included.
    std::vector<Bytes> sets(uint32_t oid) { return std::exchange(m_sets[oid], {}); }

    /// Fails every query and set of the OID.
    void refuse(uint32_t oid, lab::Status status);
    /// Hands the requests of one kind for the OID to the hook first; an empty one ends that.
    void intercept(lab::Request::Kind kind, uint32_t oid, RequestHook hook);
    /// Goes back to the default habits, and completes all that it holds.
    void releaseAll();

    std::function<void(lab::NdisPacket&)> onPacket; ///< Sees the descriptor of each send.
    FrameHook onSent;                               ///< The far end of the cable, for a test that needs one.

protected:
    void send(lab::NdisPacket& packet) override;

private:
    std::vector<Bytes> m_sent;
    std::map<uint32_t, std::vector<Bytes>> m_sets;
    std::map<std::pair<lab::Request::Kind, uint32_t>, RequestHook> m_hooks;
};

/// A GUID in braces.
lab::Text numberedGuid(uint16_t number);
