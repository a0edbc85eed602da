// Calls of a virtual adapter's Initialize that NDIS makes only rarely: too late, twice, or without Ethernet.
#include "lab/ndis/state.h"
#include "tests/driver/driver_test.h"

namespace {

/// With an adapter whose device has just appeared, and a way to meddle with its first Initialize.
class Initialize : public PairTest {
protected:
    /// Runs the driver's handler, with this as the only medium on offer.
    using Call = std::function<NDIS_STATUS(NDIS_MEDIUM)>;
    using Meddler = std::function<NDIS_STATUS(const Call&)>;

    Initialize()
    {
        ndis.reconfigure();
        host.installVirtual(vlan.adapter.name(), 7, vlan);
    }

    NDIS_STATUS startWith(Meddler meddler)
    {
        m_meddler = std::move(meddler);
        m_driversHandler = std::exchange(handler(), meddle);
        return vlan.adapter.start();
    }

    void expectToCarryTraffic()
    {
        EXPECT_EQ(vlan.starts, 1);
        EXPECT_EQ(senderOf(vlan, {&standby, &primary}), primary.isOpen() ? 1 : 0);
    }

    Stack& vlan = team.listVirtual();

private:
    using Handler = NDIS_STATUS (*)(NDIS_STATUS*, UINT*, NDIS_MEDIUM*, UINT, NDIS_HANDLE, NDIS_HANDLE);

    static Handler& handler()
    {
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the driver is loaded.
        return lab::library->miniport->Ndis50Chars.Ndis40Chars.Ndis30Chars.InitializeHandler;
    }

    static NDIS_STATUS meddle(NDIS_STATUS* error, UINT* selected, NDIS_MEDIUM* media, UINT, NDIS_HANDLE adapter,
                              NDIS_HANDLE configuration)
    {
        handler() = m_driversHandler;
        return m_meddler([&](NDIS_MEDIUM medium) {
            media[0] = medium;
            return m_driversHandler(error, selected, media, 1, adapter, configuration);
        });
    }

    static inline Handler m_driversHandler;
    static inline Meddler m_meddler;
};

TEST_F(Initialize, FailsWithoutEthernetAndASecondTimeButLeavesTheAdapterSound)
{
    const NDIS_STATUS status = startWith([](const Call& initialize) {
        EXPECT_EQ(initialize(NdisMedium802_5), NDIS_STATUS_UNSUPPORTED_MEDIA);
        const NDIS_STATUS first = initialize(NdisMedium802_3);
        EXPECT_EQ(initialize(NdisMedium802_3), NDIS_STATUS_FAILURE);
        return first;
    });
    EXPECT_EQ(status, NDIS_STATUS_SUCCESS);
    expectToCarryTraffic();
}

TEST_F(Initialize, ThatWasCancelledTooLateFailsOnceItsTeamHasGone)
{
    const NDIS_STATUS status = startWith([&](const Call& initialize) {
        unbind(standby);
        unbind(primary);
        return initialize(NdisMedium802_3);
    });
    EXPECT_EQ(status, NDIS_STATUS_FAILURE);
}

TEST_F(Initialize, ThatWasCancelledTooLateDoesNotTakeTheAdapterOfTheTeamFormedAnew)
{
    const Background* unbinding = nullptr;
    const NDIS_STATUS status = startWith([&](const Call& initialize) {
        unbinding = &inBackground([&] { unbind(primary); });
        EXPECT_FALSE(finishes(*unbinding)) << "the new team waits for its turn at this device";
        EXPECT_EQ(untagged.starts, 2);
        return initialize(NdisMedium802_3);
    });
    EXPECT_EQ(status, NDIS_STATUS_FAILURE);
    ASSERT_TRUE(finishes(*unbinding));
    expectToCarryTraffic();
}

} // namespace
