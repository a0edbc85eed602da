// Each of these merges one setting of a team's virtual adapters and gives it to every member.
// In the team's OID worker, with its settingsLock held.
#pragma once

struct RvTeam;

/// Falls back to hearing all multicast when the list overflows or a member refuses it.
void rvTeamOidSetMcast(RvTeam& team);
void rvTeamOidSetFilter(RvTeam& team);
void rvTeamOidSetDestIp(RvTeam& team);
/// Stops at the first member that refuses; members that join later get the last parameters that all accepted.
void rvTeamOidSetRss(RvTeam& team);
