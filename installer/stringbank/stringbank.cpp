/*
 * Offers the repository as plain functions over one shared document. InitializeRepository has to
 * run before the look-ups, which otherwise answer repositoryUnavailable. A section that
 * GetStringByIndex returns belongs to the caller until CleanUpISection takes it back.
 */
#include "installer/stringbank/stringbank.h"

#include "installer/export_guard.h"
#include "installer/stringbank/section.h"

#include <utility>

namespace {

/// Not a smart pointer: should the caller skip the teardown, a destructor would release the document while the
/// library unloads, when COM may already be gone.
XmlConfig* repository = nullptr;

} // namespace

ISectionKey::ISectionKey() = default;
ISectionKey::ISectionKey(const ISectionKey&) = default;

ISection::ISection() = default;
ISection::ISection(const ISection&) = default;
// Exported as the assignment of ISectionKey too.
ISection& ISection::operator=(const ISection&) = default;

int InitializeRepository()
{
    // Drops the document of an earlier call, which would otherwise leak when the pointer is
    // overwritten.
    TeardownRepository();
    return guardExport(repositoryUnavailable, [] {
        // The pointer is set before the file is loaded, so after a failed load the look-ups search
        // an empty document and answer repositoryLacksEntry.
        repository = new XmlConfig;
        return repository->Load("repository.xml") ? repositorySuccess : repositoryUnavailable;
    });
}

int TeardownRepository()
{
    // The pointer is cleared as well, so a second teardown deletes null, which does nothing.
    delete std::exchange(repository, nullptr);
    return repositorySuccess;
}

int GetStringByIndex(int id, ISection*& section)
{
    if (!repository)
        return repositoryUnavailable;
    return guardExport(repositoryLacksEntry, [&] {
        auto loaded = std::make_unique<Section>();
        if (!loaded->load(*repository, "/repository/sections/section[ general/id = " + std::to_string(id) + " ]"))
            return repositoryLacksEntry;
        // Ownership passes to the caller only after a complete load. Until then the smart pointer
        // frees a half-built section.
        section = loaded.release();
        return repositorySuccess;
    });
}

int CleanUpISection(ISection*& section)
{
    // ISection has no virtual destructor, so the delete must go through the real type. The pointer
    // must therefore come from GetStringByIndex.
    delete static_cast<Section*>(std::exchange(section, nullptr));
    return repositorySuccess;
}

int GetErrorStringByCode(int code, std::string& text)
{
    if (!repository)
        return repositoryUnavailable;
    return guardExport(repositoryLacksEntry, [&] {
        // The number of an error text is an attribute, whereas that of a section is a child
        // element.
        const bool found = repository->GetValue("/repository/error/code[ @id=" + std::to_string(code) + " ]", &text);
        return found ? repositorySuccess : repositoryLacksEntry;
    });
}

void SetStringRepositoryLoggingLevel(int) {}
