#pragma once

#include "tkvtapi/heap.h"
#include "tkvtapi/team_config_file.h"
#include "win32/handle.h"

#include <wincrypt.h>

#include <span>

inline void releaseCryptProvider(HCRYPTPROV provider)
{
    CryptReleaseContext(provider, 0);
}

/// Takes the MD5 digest of a file, a chunk at a time.
class FileHasher {
public:
    static constexpr uint32_t defaultChunkSize = 2 * 1024 * 1024;

    explicit FileHasher(const wchar_t* path, uint32_t chunkSize = defaultChunkSize);

    /// False at the end of the file and after a failure; isDone tells them apart.
    bool HashNextChunk();

    bool isValid() const { return m_buffer != nullptr; }
    bool isDone() const { return m_done; }
    const DigestText& digestText() const { return m_digestText; }

private:
    static constexpr DWORD digestSize = 16;

    void SetDigestText(std::span<const BYTE, digestSize> digest);
    void Reset();

    Handle m_file;
    UniqueResource<HCRYPTPROV, releaseCryptProvider> m_provider;
    UniqueResource<HCRYPTHASH, CryptDestroyHash> m_hash;
    HeapPtr<BYTE> m_buffer;
    uint32_t m_chunkSize;
    DigestText m_digestText{};
    bool m_done = false;
};
