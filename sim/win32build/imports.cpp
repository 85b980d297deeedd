// Replacing entries of a loaded module's import address table: the calls the
// module makes through its import table then reach our function instead.
#include "imports.h"

#include <cstring>

namespace sim::win32build {

namespace {

// An HMODULE is the address the image is mapped at, so an RVA is simply a byte offset from it:
// base 0x10000000 and RVA 0x3000 give 0x10003000. Nothing is range-checked.
template <class T> T *at(HMODULE module, DWORD rva)
{
    return reinterpret_cast<T *>(reinterpret_cast<BYTE *>(module) + rva);
}

// Both signatures must match before any directory is read. Null means no module or no PE image,
// and each caller turns that into its own failure value.
const IMAGE_NT_HEADERS *ntHeaders(HMODULE module)
{
    auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(module);
    if (!module || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    auto *nt = at<const IMAGE_NT_HEADERS>(module, dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// The slot may lie in a read-only page, so the page is made writable for the store and then gets
// its former protection back. On false the slot is unchanged.
bool writeSlot(void **slot, void *value)
{
    DWORD old;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        return false;
    *slot = value;
    // VirtualProtect fails without a place for the previous protection, so old is passed again as
    // the output.
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

// Calls each(dll, name, slot) for every import by name of the module; false
// when the module is no PE image.
template <class Each> bool eachImport(HMODULE module, Each each)
{
    const IMAGE_NT_HEADERS *nt = ntHeaders(module);
    if (!nt)
        return false;
    const IMAGE_DATA_DIRECTORY &dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return true;
    for (auto *imp = at<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); imp->Name; ++imp) {
        const char *dll = at<const char>(module, imp->Name);
        // The names come from the lookup table; the address table beside it
        // already holds the bound addresses.
        DWORD names = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
        auto *name = at<IMAGE_THUNK_DATA>(module, names);
        auto *slot = at<IMAGE_THUNK_DATA>(module, imp->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot)
            if (!IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                each(dll,
                     reinterpret_cast<const char *>(
                         at<IMAGE_IMPORT_BY_NAME>(module, name->u1.AddressOfData)->Name),
                     reinterpret_cast<void **>(&slot->u1.Function));
    }
    return true;
}

} // namespace

int replaceImports(HMODULE module, const ImportHook *hooks, size_t count)
{
    int replaced = 0;
    bool image = eachImport(module, [&](const char *dll, const char *fn, void **slot) {
        for (size_t i = 0; i < count; ++i)
            if (_stricmp(dll, hooks[i].dll) == 0 && std::strcmp(fn, hooks[i].name) == 0 &&
                writeSlot(slot, hooks[i].hook))
                ++replaced;
    });
    return image ? replaced : -1;
}

bool importsNameStarting(HMODULE module, const char *dll, const char *prefix)
{
    bool found = false;
    eachImport(module, [&](const char *from, const char *fn, void **) {
        found = found ||
                (_stricmp(from, dll) == 0 && std::strncmp(fn, prefix, std::strlen(prefix)) == 0);
    });
    return found;
}

// Compares case-sensitively against the export name table; a function exported by ordinal alone is
// not found.
bool exportsName(HMODULE module, const char *name)
{
    const IMAGE_NT_HEADERS *nt = ntHeaders(module);
    if (!nt)
        return false;
    const IMAGE_DATA_DIRECTORY &dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress)
        return false;
    auto *exp = at<const IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    auto *names = at<const DWORD>(module, exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i)
        if (std::strcmp(at<const char>(module, names[i]), name) == 0)
            return true;
    return false;
}

// Tests only the address and never reads through p. With VirtualAddress 0x3000 and VirtualSize
// 0x200, offsets 0x3000 to 0x31FF are inside.
bool inSection(HMODULE module, const void *p, const char *section)
{
    const IMAGE_NT_HEADERS *nt = ntHeaders(module);
    if (!nt)
        return false;
    auto offset = reinterpret_cast<const BYTE *>(p) - reinterpret_cast<const BYTE *>(module);
    const IMAGE_SECTION_HEADER *s = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
        // A section name of eight characters has no terminating zero, hence the bounded
        // comparison.
        if (std::strncmp(reinterpret_cast<const char *>(s->Name), section,
                         IMAGE_SIZEOF_SHORT_NAME) != 0)
            continue;
        if (offset >= static_cast<ptrdiff_t>(s->VirtualAddress) &&
            offset < static_cast<ptrdiff_t>(s->VirtualAddress + s->Misc.VirtualSize))
            return true;
    }
    return false;
}

// Compares addresses, not text: an equal library name stored elsewhere does not match, which is
// how fromDelayLoader tells the helper's call from the module's own.
bool isDelayImportName(HMODULE module, const void *p)
{
    const IMAGE_NT_HEADERS *nt = ntHeaders(module);
    if (!nt)
        return false;
    const IMAGE_DATA_DIRECTORY &dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (!dir.VirtualAddress)
        return false;
    // Descriptors hold RVAs (attribute 1), up to an empty one.
    for (auto *d = at<const IMAGE_DELAYLOAD_DESCRIPTOR>(module, dir.VirtualAddress); d->DllNameRVA;
         ++d)
        if (d->Attributes.RvaBased && at<const char>(module, d->DllNameRVA) == p)
            return true;
    return false;
}

} // namespace sim::win32build
