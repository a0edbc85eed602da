// The stand-in for the NDIS library: it hosts one intermediate driver, between the miniports below (miniport.h) and
// the protocols above (virtual_adapter.h). The driver reaches it through NDIS's own functions; this is the host's side.
#pragma once

#include "lab/ndis/host.h"
#include "lab/ndis/miniport.h"
#include "lab/ndis/virtual_adapter.h"

namespace lab {

enum class Checking { Off, On };

/// There is one at a time, from before DriverEntry until after the unload.
class NdisLibrary {
public:
    NdisLibrary(Host& host, Scheduler& scheduler, Checking checking);
    NdisLibrary(const NdisLibrary&) = delete;
    ~NdisLibrary();

    /// Offers the adapter to the driver's protocol. The section is the binding's key, below "Services".
    Status bind(Miniport& miniport, const Text& section);
    /// Does nothing unless the adapter is bound.
    void unbind(Miniport& miniport);
    /// Sends NetEventReconfigure, for no binding in particular.
    void reconfigure();
    /// Sends any NET_PNP_EVENT_CODE to a binding.
    Status sendPnpEvent(Miniport& miniport, int code);
    /// Calls the driver's unload handler, if it is loaded, and reports all that it left behind.
    void unload();

    /// Found, or else made as a device that does not run.
    VirtualAdapter& virtualAdapter(const Text& name);

    /// Counts every call of the driver that can run out of memory.
    size_t allocationCount() const;
    /// Makes the n-th such call from now fail; 1 is the next.
    void failAllocation(size_t n);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace lab
