#include "tests/installer/fixtures.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

Library loadShipped(const std::wstring& name)
{
    const wchar_t* dist = _wgetenv(L"RV_DIST");
    Library library(dist ? (dist + (L"\\x86\\" + name) + L".dll").c_str() : L"");
    if (!library)
        throw std::runtime_error("cannot load the library from RV_DIST: error " + std::to_string(GetLastError()));
    return library;
}

std::string writeTempFile(const std::string& name, const std::string& content)
{
    std::string path = testing::TempDir() + name;
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error("cannot write " + path);
    return path;
}

Plugin::Plugin(const std::wstring& name)
    : library(loadShipped(name)), exports(*library.find<PluginInterface>("g_interface"))
{
    setup = {};
    setup.configurationPath = "C:\\no such file.xml";

    FRAMEWORK_FUNC table = InstallHost::table();
    attach(&table);
    // A plug-in that kept the address in place of a copy would now crash.
    SecureZeroMemory(&table, sizeof table);
}

int Plugin::attach(FRAMEWORK_FUNC* table) const
{
    int first = -1;
    int second = -1;
    const int result = exports.Attach(table, first, second, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    return result;
}

int Plugin::errorCode() const
{
    int code = -100;
    EXPECT_EQ(exports.GetErrorCode(code), 0);
    return code;
}

std::string Plugin::errorMessage() const
{
    std::string text = "left over";
    EXPECT_EQ(exports.GetErrorCodeMessage(text), 0);
    return text;
}
