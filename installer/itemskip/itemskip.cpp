// The plug-in that tells the host to skip the item that it is run for.
#include "installer/frame/plugin.h"

ActionOutcome runAction(const std::string&)
{
    return {ActionResult::SkipItem};
}

std::string errorMessage(int code)
{
    return code == 0 ? "Success" : "Unknown Error";
}
