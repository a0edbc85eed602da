// What the installation host sees of a plug-in; plugin.def gives the ordinals. The host calls from one thread at a
// time. Every function but PerformPluginAction answers 0.
#pragma once

#include "installer/outside/host.h"

#include <string>

enum class ActionResult : int { GoOn = 0, Failed = 3, SkipItem = 4, HostCallFailed = 7 };

/// Keeps a copy of the table until Detach or the next Attach.
int Attach(FRAMEWORK_FUNC* table, int& first, int& second, void* ignored);
int Detach(void* ignored);
/// The code of the last action that failed, whatever has succeeded since; 0 when none has.
int GetErrorCode(int& code);
int GetErrorCodeMessage(std::string& text);
std::string GetPluginVersion();
/// Answers an ActionResult.
int PerformPluginAction(std::string configurationPath, void* ignored);

struct PluginInterface {
    decltype(::GetPluginVersion)* GetPluginVersion;
    decltype(::Attach)* Attach;
    decltype(::PerformPluginAction)* PerformPluginAction;
    decltype(::Detach)* Detach;
    decltype(::GetErrorCode)* GetErrorCode;
    decltype(::GetErrorCodeMessage)* GetErrorCodeMessage;
};

extern "C" PluginInterface g_interface;
