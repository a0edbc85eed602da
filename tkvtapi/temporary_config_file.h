#pragma once

#include "tkvtapi/result.h"
#include "tkvtapi/team_config_file.h"

#include <windows.h>

/// A configuration file under a unique name, which is removed again unless it is published.
class TemporaryConfigFile {
public:
    /// Every use of a file that could not be made fails.
    TemporaryConfigFile(const wchar_t* folder, const wchar_t* prefix);
    TemporaryConfigFile(const TemporaryConfigFile&) = delete;
    TemporaryConfigFile& operator=(const TemporaryConfigFile&) = delete;
    ~TemporaryConfigFile();

    bool write(const TeamConfigFile& image);

    /// Writes the image with its digest field zero, and then fills the field with the digest of what was written.
    /// The caller chooses the answers for a hasher that does not start, and for one that does not finish.
    tkvt_result_t computeDigest(TeamConfigFile& image, tkvt_result_t notStarted, tkvt_result_t notFinished);

    /// Moves the file, read-only, to a path on the same volume, replacing what is there in one step.
    bool publish(const wchar_t* path);

private:
    wchar_t m_path[MAX_PATH] = {};
};
