/*
 * Decides whether the installation may go on when there is no fixed drive C. The disk test comes
 * first, then the host's no-prompt setting; only after both are the affected items read and put
 * into one question, shown on the console or in a message box as the host prefers. Any answer but
 * yes is reported as a missing drive.
 */
#include "installer/prereqcheck/drive_check.h"

#include <windows.h>

#include <iostream>

namespace {

bool hasFixedDriveC()
{
    // Bit 0 of the mask from GetLogicalDrives stands for A:, so C: is bit 2, the value 4.
    constexpr DWORD driveCBit = 1 << ('C' - 'A');
    // The letter alone would also let a CD, a removable disk or a network share pass as C:, so the
    // drive type is tested too.
    return (GetLogicalDrives() & driveCBit) && GetDriveTypeA("C:\\") == DRIVE_FIXED;
}

std::string questionAbout(const std::vector<std::string>& items)
{
    std::string question = "There are several installation packages that require the C drive be present. "
                           "Continuing the installation will cause the following items to fail during the "
                           "installation and require that you manually install the following components:\n\n";
    for (const std::string& item : items)
        question += item + '\n';
    return question + "\nDo you want to continue?";
}

bool agreesOnConsole(const std::string& question)
{
    constexpr size_t ruleWidth = 75;
    std::cout << "\nC Driver Must Be Present\n"
              << std::string(ruleWidth, '*') << '\n'
              << question << " [yN]: " << std::flush;

    // The whole line is taken however long it is, so that its tail cannot answer the host's next question.
    std::string reply;
    // At the end of the input the reply stays empty, which counts as no, the default that [yN]
    // announces.
    std::getline(std::cin, reply);
    return reply == "y" || reply == "Y";
}

bool agreesInMessageBox(const std::string& question)
{
    return MessageBoxA(nullptr, question.c_str(), "Error", MB_YESNO | MB_ICONERROR) == IDYES;
}

} // namespace

PrereqError checkDriveC(IFramework& framework, const ConfigurationKeys& keys)
{
    if (hasFixedDriveC())
        return PrereqError::None;
    // Without prompting nobody can agree, so the result is settled before the item list is read.
    if (framework.FailWithoutPrompt())
        return PrereqError::DriveCMissing;

    const auto items = keys.list("installitems");
    if (!items)
        return PrereqError::AffectedItemsUnreadable;
    const std::string question = questionAbout(*items);
    const bool agrees = framework.PromptOnConsole() ? agreesOnConsole(question) : agreesInMessageBox(question);
    return agrees ? PrereqError::None : PrereqError::DriveCMissing;
}
