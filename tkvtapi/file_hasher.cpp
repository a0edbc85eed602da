#include "tkvtapi/file_hasher.h"

#include <cstdio>

FileHasher::FileHasher(const wchar_t* path, uint32_t chunkSize)
    : m_file(
          CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)),
      m_chunkSize(chunkSize)
{
    if (!m_file) {
        std::printf("Error opening file %d\n", static_cast<int>(GetLastError()));
        return;
    }
    if (CryptAcquireContextW(m_provider.put(), nullptr, nullptr, PROV_RSA_FULL,
                             CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET) &&
        CryptCreateHash(m_provider.get(), CALG_MD5, 0, 0, m_hash.put()))
        m_buffer = allocate<BYTE>(chunkSize);
    if (!isValid())
        Reset();
}

bool FileHasher::HashNextChunk()
{
    DWORD read = 0;
    if (!isValid() || !ReadFile(m_file.get(), m_buffer.get(), m_chunkSize, &read, nullptr))
        return false;
    if (read > 0)
        return CryptHashData(m_hash.get(), m_buffer.get(), read, 0);

    BYTE digest[digestSize];
    DWORD size = sizeof digest;
    m_done = CryptGetHashParam(m_hash.get(), HP_HASHVAL, digest, &size, 0);
    if (m_done)
        SetDigestText(digest);
    return false;
}

void FileHasher::SetDigestText(std::span<const BYTE, digestSize> digest)
{
    constexpr size_t digitsPerByte = 2;
    for (size_t index = 0; index < digest.size(); ++index)
        _snwprintf(&m_digestText[index * digitsPerByte], digitsPerByte + 1, L"%02x", digest[index]);
}

void FileHasher::Reset()
{
    m_buffer.reset();
    m_hash.reset();
    m_provider.reset();
    m_file.reset();
}
