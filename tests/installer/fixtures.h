// What the tests of the installer extensions share.
#pragma once

#include "installer/frame/plugin_exports.h"
#include "lab/install_host/install_host.h"
#include "lab/install_host/setup_answers.h"
#include "win32/library.h"

#include <gmock/gmock.h>

#include <string>

/// Loads one of the shipped 32-bit libraries, or throws.
Library loadShipped(const std::wstring& name);

/// Writes a file into the machine's temporary folder, and answers its path.
std::string writeTempFile(const std::string& name, const std::string& content);

inline std::string element(const std::string& name, const std::string& content)
{
    return '<' + name + '>' + content + "</" + name + '>';
}

/// A freshly loaded plug-in, attached to a new host, and a setuphelpers with its default answers.
class Plugin {
public:
    explicit Plugin(const std::wstring& name);

    int attach(FRAMEWORK_FUNC* table) const;
    /// Runs the action on setuphelpers' configuration path.
    int perform() const { return exports.PerformPluginAction(setup.configurationPath, nullptr); }
    int errorCode() const;
    std::string errorMessage() const;

    Library library;
    const PluginInterface& exports;
    InstallHost host;
    SetupAnswers& setup = setupAnswers();
};
