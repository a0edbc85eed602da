// Remembers that a card's flash has changed since the system started. The marker is the time of the change, so a
// restart outdates it and nobody has to remove it.
#pragma once

/// A marker that cannot be written is dropped.
void SetRebootRequired();
bool IsRebootPending();
