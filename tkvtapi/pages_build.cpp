// What the property pages' build does its own way; console_build.cpp is its counterpart.

#include "tkvtapi/connection.h"
#include "tkvtapi/device.h"
#include "tkvtapi/member_checks.h"

tkvt_result_t runConnected(const std::function<void(IRvNotify&)>& operation, tkvt_result_t commitFailure)
{
    tkvt_connection connection;
    if (const auto result = init_com(&connection); result != tkvt_result_t::Success)
        return result;
    operation(*connection.notify.get());
    return uninit_com(&connection, commitFailure);
}

tkvt_result_t checkRequestedMembers(IRvNotify&, const CreateTeamRequest& request, const MembersList& members)
{
    return tkvt_check_team_members(members, request.type);
}

void tkvt_close_device(HANDLE device)
{
    CloseHandle(device);
}
