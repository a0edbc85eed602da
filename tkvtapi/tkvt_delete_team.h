#pragma once

#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"

/// Inside a connection that the caller holds.
tkvt_result_t tkvt_destroy_team(IRvNotify& notify, const TeamRecord& team);
