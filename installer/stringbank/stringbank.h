// The exports of stringbank.dll, which serves the installation's texts from "repository.xml" in the current directory.
// One caller at a time, on a thread that has initialised COM.
#pragma once

#include <string>
#include <vector>

/// One entry of a section, which owns it.
class ISectionKey {
public:
    ISectionKey();
    ISectionKey(const ISectionKey& other);
    ISectionKey& operator=(const ISectionKey& other);

    virtual std::string GetId() = 0;
    /// The entry's own list, not a copy.
    virtual std::vector<std::string>* GetStrings() = 0;
    virtual bool IsOuter() = 0;
    virtual bool IsInner() = 0;
};

/// Outlives the repository; only CleanUpISection frees it. The look-ups leave `out` alone when they answer false.
class ISection {
public:
    ISection();
    ISection(const ISection& other);
    ISection& operator=(const ISection& other);

    virtual int GetKeyCount() = 0;
    virtual bool GetKeyByIndex(int index, ISectionKey** out) = 0;
    /// The first entry with exactly this id.
    virtual bool GetKeyById(std::string id, ISectionKey** out) = 0;
};

inline constexpr int repositorySuccess = 0;
inline constexpr int repositoryUnavailable = 2;
inline constexpr int repositoryLacksEntry = 4;

/// When the file cannot be loaded the repository stands all the same, and is empty.
int InitializeRepository();
int TeardownRepository();

/// The section with this number, its strings' tokens replaced. A failure leaves `section` alone.
int GetStringByIndex(int id, ISection*& section);
/// Frees the section, if any, and clears the pointer.
int CleanUpISection(ISection*& section);
/// The text as it stands in the file, tokens included. A failure leaves `text` alone.
int GetErrorStringByCode(int code, std::string& text);

/// The library writes no log, so the level has no effect.
void SetStringRepositoryLoggingLevel(int level);
