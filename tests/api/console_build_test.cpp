// What the console build of the API does its own way.

#include "tests/api/api_test.h"
#include "tkvtapi/console_build.h"

#include <future>

namespace {

// Each test starts with the library initialised and ends by releasing it, so a test may release it
// early but must not leave it in use.
class ConsoleBuild : public ApiTest {
protected:
    void SetUp() override { require(tkvt_library_initialize()); }

    void TearDown() override
    {
        EXPECT_EQ(tkvt_library_uninitialize(), Success);
        ApiTest::TearDown();
    }

    // Deleting no teams changes nothing, but it still opens and closes a connection.
    tkvt_result_t connect() { return tkvt_delete_team(nullptr, 0); }
};

TEST_F(ConsoleBuild, IsInitialisedExactlyOnce)
{
    EXPECT_EQ(tkvt_library_initialize(), LibraryAlreadyInitialized);
    // TearDown calls this again and expects Success, so a second release is not an error.
    tkvt_library_uninitialize();
    EXPECT_EQ(connect(), LibraryNotInitialized);
}

TEST_F(ConsoleBuild, GivesUpOnAHeldMutexAndTakesAnAbandonedOne)
{
    // Fails just one connection, to see that the mutex is released on that path too.
    probe.fail("Initialize", 1);
    EXPECT_EQ(connect(), TeamingNotInstalled);
    EXPECT_EQ(connect(), Success);

    const Handle mutex(OpenMutexW(SYNCHRONIZE, FALSE, L"tkvtapi"));
    std::promise<DWORD> taken;
    std::promise<void> abandon;
    std::thread other([&] {
        // A mutex can be taken again by the thread that owns it, so only a wait from another
        // thread shows that it was released.
        taken.set_value(WaitForSingleObject(mutex.get(), 0));
        abandon.get_future().wait();
    });
    EXPECT_EQ(taken.get_future().get(), WAIT_OBJECT_0) << "each connection releases the mutex";
    EXPECT_EQ(connect(), LibraryBusy);
    // The thread ends without releasing the mutex, and Windows then hands it to the next waiter as
    // abandoned.
    abandon.set_value();
    other.join();
    EXPECT_EQ(connect(), Success);
}

TEST_F(ConsoleBuild, ProbesEveryRequestedMember)
{
    const auto create = [](const std::vector<GUID>& members, TeamType type) {
        const CreateTeamRequest request = teamRequest(L"", members, type);
        return tkvt_create_team(&request);
    };
    EXPECT_EQ(create({plain[0], cna}, TeamType::Dynamic8023ad), CnaMember);
    EXPECT_EQ(create({plain[0], older}, TeamType::Dynamic8023ad), CnaMember);
    EXPECT_EQ(create({plain[0], partition}, TeamType::Static8023ad), PartitionMember);
    EXPECT_EQ(create({partition, older}, TeamType::Failsafe), Success);
    // The partition joined a team in the step before. It is still probed, as the result tells of
    // the partition and not of its membership.
    EXPECT_EQ(create({siblingPartition, partition}, TeamType::Failsafe), PartitionMember) << "though it is not free";
    EXPECT_EQ(create({plain[0], foreign}, TeamType::Dynamic8023ad), Success);
    probe.fail("RvUiGetAllAdapters");
    EXPECT_EQ(create({plain[1], unknownGuid}, TeamType::Dynamic8023ad), AdaptersListFailed);
}

} // namespace
