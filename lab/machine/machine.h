// The lab machine inside ndis.sys: the cards of the hardware file around the NDIS stand-in.
#pragma once

#include "lab/machine/control_protocol.h"
#include "lab/machine/network_function.h"
#include "lab/machine/wine_host.h"
#include "lab/ndis/thread_scheduler.h"

namespace lab {

/// Lives until its process ends. It starts without cards, which Operation::PowerCycle powers on.
class Machine {
public:
    Machine();

private:
    size_t answerControl(std::span<const uint8_t> input, std::span<uint8_t> output);
    Bytes perform(const ControlRequest& request, const Bytes& data);

    void powerOff();
    void powerOn();
    void replaceHardware(const std::string& description);
    void clearFaults();
    std::vector<PciDevice> devices();
    std::vector<VirtualAdapterState> virtualAdapters();
    NetworkFunction* findFunction(const GUID& adapter);

    [[noreturn]] void runNetwork();
    void trickle(uint32_t round);

    ThreadScheduler m_scheduler;
    WineHost m_host;
    NdisLibrary m_ndis;

    std::mutex m_mutex; ///< Held through a control operation and through a round of the network.
    std::list<InstalledCard> m_cards;
    std::list<NetworkFunction> m_functions;
    std::chrono::steady_clock::time_point m_poweredOn;
    bool m_trickling = true;

    KernelDevice m_controlDevice;
};

} // namespace lab
