#pragma once

#include "common/vendor_oids.h"
#include "tests/driver/rig/rig.h"

#include <gmock/gmock.h>
#include <ndis.h>

using namespace std::chrono_literals;
using lab::bytesOf;
using lab::Completion;
using lab::gigabit;
using lab::ReceiveForm;
using lab::Request;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

inline const Bytes anyFrame = frameTo(peerAddress);
inline constexpr uint32_t anyIpAddress = 0xC0A80105;

/// With an address of its own, a team outlives its first member.
inline constexpr MacAddress configuredAddress = {0x02, 0xAB, 0xCD, 0x3A, 0x4F, 0x10};
inline const lab::RegistryValues::value_type withOwnAddress = {u"NetworkAddress", u"02ABCD3A4F10"};

inline void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << "status 0x" << std::hex << answer.status << std::dec << ", done " << answer.bytesDone << ", needed "
         << answer.bytesNeeded << ", " << testing::PrintToString(answer.buffer);
}

inline void PrintTo(LogEvent event, std::ostream* out)
{
    *out << "0x" << std::hex << static_cast<uint32_t>(event) << std::dec;
}

/// The answer to a query whose buffer was just large enough.
inline Answer answered(const Bytes& bytes)
{
    return {NDIS_STATUS_SUCCESS, static_cast<uint32_t>(bytes.size()), 0, bytes};
}

class DriverTest : public testing::Test, public Rig {
protected:
    explicit DriverTest(Start start = Start::Loaded) : Rig(start)
    {
        host.onFault = [](const std::string& description) { ADD_FAILURE() << description; };
    }

    /// Sends the frame, and gives the place in the list of the one member that it left through, or else -1.
    static int senderOf(Stack& stack, const std::vector<Member*>& members, const Bytes& frame = anyFrame,
                        const lab::PacketShape& shape = {})
    {
        for (Member* member : members)
            member->sent();
        stack.send(frame, {}, shape);
        std::vector<int> senders;
        for (size_t i = 0; i < members.size(); ++i)
            senders.insert(senders.end(), members[i]->sent().size(), static_cast<int>(i));
        return senders.size() == 1 ? senders[0] : -1;
    }
};

/// A team of two, with nothing yet in the log or on the stack.
class PairTest : public DriverTest {
protected:
    explicit PairTest(TeamType type = TeamType::Failsafe, const lab::RegistryValues& values = {})
        : team(newTeam(type, values))
    {
        untagged.statuses();
    }

    int sender() { return senderOf(untagged, {&primary, &standby}); }

    Team& team;
    Stack& untagged = team.untagged;
    Member& primary = team.add();
    Member& standby = team.add();
};
