/*
 * Gives the API tests their common fixture, which holds COM and a call probe and returns the lab
 * machine to a known state after each test. A derived fixture that overrides TearDown must call
 * this one to get that.
 */
#pragma once

#include "lab/machine/control.h"
#include "lab/netcfg/call_probe.h"
#include "lab/netcfg/network_setup.h"
#include "tests/api/configurations.h"
#include "tests/eventually.h"
#include "tkvtapi/record_lists.h"
#include "win32/com_initialization.h"
#include "win32/fixed_text.h"

#include <gmock/gmock.h>

using enum tkvt_result_t;

inline void PrintTo(tkvt_result_t result, std::ostream* out)
{
    *out << static_cast<uint32_t>(result);
}

/// A lab machine without teams or faults, which is how each test leaves it.
class ApiTest : public testing::Test, protected LabAdapters {
protected:
    void TearDown() override
    {
        reset();
        EXPECT_EQ(lab::driverFaults(), 0u);
    }

    void reset()
    {
        // Faults go first, so that they cannot disturb the removal of the teams.
        probe.reset();
        lab::clearFaults();
        lab::removeAllTeams();
        lab::setOlderDriverVersion(lab::defaultOlderDriverVersion);
    }

    static bool driverRuns(size_t virtualAdapters)
    {
        // Polls, because the driver follows a change with some delay.
        return eventually([=] { return lab::virtualAdapters().size() == virtualAdapters; });
    }

    ComInitialization com{COINIT_MULTITHREADED};
    lab::CallProbe probe;
};
