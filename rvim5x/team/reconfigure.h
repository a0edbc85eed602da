// The reconfiguration worker: the one thread that moves members into and out of teams, creates and destroys teams,
// and creates virtual adapters. PASSIVE_LEVEL.
#pragma once

/// Without memory for the worker the driver still loads and binds, but forms no team.
void rvTeamReconfigInit();
void rvTeamReconfigFree();

/// Returns when the worker has acted on every binding's membership as it is now.
void rvTeamReconfigRequest();
