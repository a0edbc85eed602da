#include "tkvtapi/temporary_config_file.h"

#include "tkvtapi/file_hasher.h"

TemporaryConfigFile::TemporaryConfigFile(const wchar_t* folder, const wchar_t* prefix)
{
    if (!GetTempFileNameW(folder, prefix, 0, m_path))
        *m_path = L'\0';
}

TemporaryConfigFile::~TemporaryConfigFile()
{
    if (*m_path) {
        SetFileAttributesW(m_path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(m_path);
    }
}

bool TemporaryConfigFile::write(const TeamConfigFile& image)
{
    const Handle file(
        CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), &image, sizeof image, &written, nullptr) && written == sizeof image &&
           FlushFileBuffers(file.get());
}

tkvt_result_t TemporaryConfigFile::computeDigest(TeamConfigFile& image, tkvt_result_t notStarted,
                                                 tkvt_result_t notFinished)
{
    image.digest = {};
    if (!write(image))
        return tkvt_result_t::FileOperationFailed;
    FileHasher hasher(m_path);
    if (!hasher.isValid())
        return notStarted;
    while (hasher.HashNextChunk()) {
    }
    image.digest = hasher.digestText();
    return hasher.isDone() ? tkvt_result_t::Success : notFinished;
}

bool TemporaryConfigFile::publish(const wchar_t* path)
{
    if (!SetFileAttributesW(m_path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE) ||
        !MoveFileExW(m_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    *m_path = L'\0';
    return true;
}
