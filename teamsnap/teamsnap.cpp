// teamsnap saves the machine's whole team configuration to a file, or restores it from one.
// Scripts rely on its messages and exit codes.

#include "tkvtapi/console_build.h"
#include "tkvtapi/tkvtapi.h"

#include <objbase.h>
#include <sys/stat.h>

#include <cstdio>
#include <string_view>

namespace {

// The numbers are the process's exit codes, so a new outcome needs a new number and the existing
// ones must stay.
enum class ExitCode {
    Success = 0,
    UnknownOption = 1,
    ComFailed = 2,
    LibraryFailed = 3,
    NoFileName = 4,
    WrongFile = 5,
    OperationFailed = 6,
};

struct Option {
    std::wstring_view prefix;
    tkvt_result_t (*operation)(const wchar_t* path);
    bool fileMustExist; ///< Otherwise it must not.
    const wchar_t* wrongFileMessage;
    const wchar_t* successMessage;
    const wchar_t* failureMessage;
};

// Prefixes are compared as they stand, case included, so "/SAVE=" matches neither.
constexpr Option options[] = {
    {L"/save=", tkvt_save_team_config, false, L"File already exists.", L"Save successful.", L"Save failed."},
    {L"/restore=", tkvt_restore_team_config, true, L"File does not exist.", L"Restore successful.", L"Restore failed."},
};

/// The program's name and its one option.
constexpr int argumentCount = 2;

void printLine(const wchar_t* line)
{
    std::fputws(line, stdout);
    std::fputws(L"\n", stdout);
    // Output to a pipe or a file is buffered, and the flush hands over each line at once.
    std::fflush(stdout);
}

ExitCode finish(ExitCode code, const wchar_t* message)
{
    printLine(message);
    return code;
}

bool fileExists(const wchar_t* path)
{
    struct _stat64 status {};
    // Every failure counts as absence, also that of a path which cannot be reached.
    return _wstat64(path, &status) == 0;
}

ExitCode runOption(const Option& option, const wchar_t* path)
{
    if (!*path)
        return finish(ExitCode::NoFileName, L"Invalid file name.");
    // One comparison serves both options: an existing file gives true against the false of
    // "/save=", and a missing one false against the true of "/restore=".
    if (fileExists(path) != option.fileMustExist)
        return finish(ExitCode::WrongFile, option.wrongFileMessage);
    if (tkvt_library_initialize() != tkvt_result_t::Success)
        return finish(ExitCode::LibraryFailed, L"Tkvt library initialization failed");
    const tkvt_result_t result = option.operation(path);
    // Done before the result is looked at, so a failed operation ends the library's use as well.
    tkvt_library_uninitialize();
    return result == tkvt_result_t::Success ? finish(ExitCode::Success, option.successMessage)
                                            : finish(ExitCode::OperationFailed, option.failureMessage);
}

ExitCode run(int argc, wchar_t** argv)
{
    // The program's name counts, so one option makes 2. An unquoted file name with a space makes 3
    // and ends here too, with the syntax and exit code 0.
    if (argc != argumentCount) {
        printLine(L"Invalid syntax.");
        return finish(ExitCode::Success, L"Syntax: teamsnap.exe [ /save=<filename> ] [ /restore=<filename> ]");
    }
    if (const HRESULT error = CoInitializeEx(nullptr, COINIT_MULTITHREADED); FAILED(error)) {
        wchar_t message[64] = {};
        // The array starts as zeros and its last element is held back, because _snwprintf writes
        // no terminator when the text fills the room it is given.
        _snwprintf(message, std::size(message) - 1, L" CoInitializeEx failed. Error: %x", error);
        return finish(ExitCode::ComFailed, message);
    }
    for (const Option& option : options) {
        // The path is the rest of the same argument: "/save=a.rvs" has a prefix of 6 characters,
        // so the path starts at the seventh.
        if (std::wstring_view(argv[1]).starts_with(option.prefix))
            return runOption(option, argv[1] + option.prefix.size());
    }
    return finish(ExitCode::UnknownOption,
                  L"Invalid syntax. Please use the command line parameters exactly as directed.");
}

} // namespace

/// Keeps the C runtime from expanding wildcards in the file name.
extern "C" int _dowildcard;
int _dowildcard = 0;

int wmain(int argc, wchar_t** argv)
{
    return static_cast<int>(run(argc, argv));
}
