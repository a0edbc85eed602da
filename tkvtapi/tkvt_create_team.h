#pragma once

#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"

/// The team needs an eligible member, and its primary must be one.
tkvt_result_t checkEligibility(const TeamRecord& team);

/// tkvt_create_team, inside a connection that the caller holds.
tkvt_result_t tkvt_do_create_team(IRvNotify& notify, const CreateTeamRequest& request);
