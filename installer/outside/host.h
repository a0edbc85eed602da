// What the installation host hands to its extensions. Only the entries and slots that we call have a name; the
// others hold their places, so nothing here may be added, removed or reordered.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// The host does not publish what its states mean, apart from the last.
enum class InstallState : int { State1 = 1, State2, State3, State4, State5, Failed };

class IInstallItem {
    virtual void slot0() = 0, slot1() = 0, slot2() = 0, slot3() = 0, slot4() = 0, slot5() = 0, slot6() = 0;
    virtual void slot7() = 0, slot8() = 0, slot9() = 0, slot10() = 0, slot11() = 0, slot12() = 0, slot13() = 0;
    virtual void slot14() = 0, slot15() = 0, slot16() = 0;

public:
    virtual InstallState GetState() = 0;

private:
    virtual void slot18() = 0, slot19() = 0, slot20() = 0, slot21() = 0, slot22() = 0;

public:
    virtual void SetState(InstallState state) = 0;
};

using InstallItems = std::vector<IInstallItem*>;

class IFramework {
    virtual void slot0() = 0, slot1() = 0, slot2() = 0, slot3() = 0, slot4() = 0, slot5() = 0, slot6() = 0;
    virtual void slot7() = 0, slot8() = 0, slot9() = 0;

public:
    virtual int GetKindValue() = 0;

private:
    virtual void slot11() = 0;

public:
    virtual bool GetStatusFlag() = 0;

private:
    virtual void slot13() = 0;

public:
    /// Questions go to the console, not into a message box.
    virtual bool PromptOnConsole() = 0;

private:
    virtual void slot15() = 0;

public:
    /// Nobody is there to be asked.
    virtual bool FailWithoutPrompt() = 0;

private:
    virtual void slot17() = 0, slot18() = 0, slot19() = 0, slot20() = 0, slot21() = 0;

public:
    /// The lists are the host's, and may be null.
    virtual InstallItems* GetItemsOfKind1() = 0;
    virtual InstallItems* GetItemsOfKind2() = 0;
    virtual InstallItems* GetItemsOfKind3() = 0;
    virtual InstallItems* GetItemsOfKind4() = 0;
    virtual InstallItems* GetItemsOfKind5() = 0;
    virtual InstallItems* GetItemsOfKind6() = 0;

private:
    virtual void slot28() = 0, slot29() = 0, slot30() = 0, slot31() = 0, slot32() = 0, slot33() = 0, slot34() = 0;
    virtual void slot35() = 0, slot36() = 0, slot37() = 0, slot38() = 0, slot39() = 0;

public:
    virtual void WriteLog(int level, std::string text) = 0;
};

inline constexpr int hostCallSucceeded = 0;
inline constexpr int currentItemIndex = -1;

struct FRAMEWORK_FUNC {
    void* entries0To2[3];
    int (*GetInstallState)(InstallState* state);
    void* entries4To8[5];
    int (*GetInstallItem)(int index, IInstallItem** item);
    void* entries10To12[3];
    int (*GetFrameworkInterface)(IFramework** framework);
};
static_assert(sizeof(FRAMEWORK_FUNC) == 14 * sizeof(void*) &&
              offsetof(FRAMEWORK_FUNC, GetInstallState) == 3 * sizeof(void*) &&
              offsetof(FRAMEWORK_FUNC, GetInstallItem) == 9 * sizeof(void*));
