// The stand-in for the installation host. Its table and objects are laid out by entry and slot number, not from the
// product's declarations, so that a slip in those shows: a call of any other entry or slot ends the program.
#pragma once

#include "installer/outside/host.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class HostItem {
    const void* m_slots;

public:
    explicit HostItem(int initialState = 0);
    IInstallItem* asItem() { return reinterpret_cast<IInstallItem*>(this); }

    int state;
};

/// The host and its framework object. The table's entries carry no context, so there is one host at a time.
class InstallHost {
    const void* m_slots;

public:
    enum class Answer { Object, Null, Failure };

    InstallHost();
    InstallHost(const InstallHost&) = delete;
    InstallHost& operator=(const InstallHost&) = delete;

    static FRAMEWORK_FUNC table();
    IFramework* asFramework() { return reinterpret_cast<IFramework*>(this); }

    Answer frameworkAnswer = Answer::Object;
    Answer itemAnswer = Answer::Object;
    bool stateReadable = true;
    HostItem currentItem;

    bool promptOnConsole = false;
    bool failWithoutPrompt = false;
    std::vector<std::pair<int, std::string>> log; ///< Level and text.

    int kindValue = 0;
    bool statusFlag = false;
    std::map<int, InstallItems> itemsByKind; ///< A kind that is not here has a null list.
    bool throwsOnItems = false;
};
