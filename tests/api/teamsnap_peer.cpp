// Does the property pages' side of teamsnap_test.sh, with their build of the API. Each argument is one step.

#include "lab/netcfg/network_setup.h"
#include "lab/netcfg/write_lock.h"
#include "tests/api/configurations.h"
#include "win32/com_initialization.h"
#include "win32/handle.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

/// Keeps the resource until the script answers.
template <typename Resource>
void hold(Resource)
{
    std::puts("held");
    std::fflush(stdout);
    std::getchar();
}

/// A sealed copy of the saved file, with a property value that no table allows.
void forge()
{
    const auto image = std::make_unique<TeamConfigFile>();
    if (!std::ifstream("pages.rvs", std::ios::binary).read(reinterpret_cast<char*>(image.get()), sizeof *image))
        throw std::runtime_error("pages.rvs cannot be read");
    image->teams.items[0].properties.items[0].value = UINT32_MAX;
    writeSealed("hostile.rvs", *image);
}

} // namespace

int main(int argc, char** argv)
try {
    const ComInitialization com(COINIT_MULTITHREADED);
    const std::map<std::string, std::function<void()>> steps = {
        {"build", [] { buildAwkwardTeams(LabAdapters()); }},
        {"clear", lab::removeAllTeams},
        {"describe", [] { std::fputs(describeTeams().c_str(), stdout); }},
        {"forge", forge},
        {"save", [] { require(tkvt_save_team_config(L"pages.rvs")); }},
        {"restore", [] { require(tkvt_restore_team_config(L"console file.rvs")); }},
        {"take-mutex-name", [] { hold(Handle(CreateEventW(nullptr, FALSE, FALSE, L"tkvtapi"))); }},
        {"take-write-lock", [] { hold(lab::WriteLock(L"Peer")); }},
    };
    for (int index = 1; index < argc; ++index)
        steps.at(argv[index])();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
