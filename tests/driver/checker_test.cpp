// The other tests lean on the checker, so here the test itself plays a driver that breaks the rules.
#include "tests/driver/driver_test.h"

using testing::HasSubstr;

namespace {

class Checker : public DriverTest {
protected:
    Checker() : DriverTest(Start::Unloaded) {}

    std::vector<std::string> faultsOf(const std::function<void()>& misdeed)
    {
        std::vector<std::string> faults;
        auto usual = std::exchange(host.onFault, [&](const std::string& fault) { faults.push_back(fault); });
        misdeed();
        host.onFault = usual;
        return faults;
    }

    static void holding(KSPIN_LOCK& lock, const std::function<void()>& action)
    {
        KIRQL irql = 0;
        KeAcquireSpinLock(&lock, &irql);
        action();
        KeReleaseSpinLock(&lock, irql);
    }
};

TEST_F(Checker, SeesAWaitUnderALockAndALockOrderThatFormsACycle)
{
    std::array<KSPIN_LOCK, 3> locks = {};
    const auto nest = [&](size_t outer, size_t inner) { holding(locks[outer], [&] { holding(locks[inner], [] {}); }); };

    EXPECT_THAT(faultsOf([&] { holding(locks[0], [] { NdisMSleep(1); }); }), ElementsAre(HasSubstr("raised IRQL")));
    nest(0, 1);
    nest(1, 2);
    EXPECT_THAT(faultsOf([&] { nest(2, 0); }), ElementsAre(HasSubstr("cycle")));
    EXPECT_DEATH(nest(0, 0), "");
}

TEST_F(Checker, SeesMemoryLeftBehindAndATimerFreedWhileDue)
{
    PVOID memory = nullptr;
    NdisAllocateMemoryWithTag(&memory, sizeof(NDIS_TIMER), 0);
    EXPECT_THAT(faultsOf([&] { ndis.unload(); }), ElementsAre(HasSubstr("alive after the unload")));

    auto* timer = static_cast<PNDIS_TIMER>(memory);
    NdisInitializeTimer(timer, nullptr, nullptr);
    NdisSetTimer(timer, 1);
    EXPECT_THAT(faultsOf([&] { NdisFreeMemory(memory, 0, 0); }), ElementsAre(HasSubstr("due to run")));
    BOOLEAN cancelled = FALSE;
    NdisCancelTimer(timer, &cancelled);
}

TEST_F(Checker, SeesAPacketReturnedThatWasNeverLent)
{
    const lab::Packet packet(anyFrame);
    PNDIS_PACKET descriptor = &packet.descriptor();
    EXPECT_THAT(faultsOf([&] { NdisReturnPackets(&descriptor, 1); }), ElementsAre(HasSubstr("not the driver's")));
}

TEST_F(Checker, EndsAWaitThatCannotEnd)
{
    NDIS_EVENT event;
    NdisInitializeEvent(&event);
    EXPECT_DEATH(NdisWaitEvent(&event, 0), "hangs");
}

} // namespace
