#pragma once

#include "tests/pages/harness/page_test.h"

/// For tests that pull the cables of the plain adapters, or disable them.
class TeamPageTest : public PageTest {
protected:
    ~TeamPageTest() override
    {
        for (const lab::PciDevice& adapter : plain) {
            lab::enableAdapter(adapter.guid);
            lab::plugCable(adapter.guid);
        }
    }
};
