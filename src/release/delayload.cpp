// The delay-load helper that lld-link's /delayload thunks call, in place of
// the one of Microsoft's delayimp.lib: at the first call of a delay-loaded
// function it loads the DLL (once), finds the function, writes it into the
// thunk's address slot and returns it. A DLL or function that cannot be found
// raises the same exceptions as Microsoft's helper (0xC06D007E, 0xC06D007F)
// with a DelayLoadInfo; a handler that continues supplies the function in
// pfnCur. Left out: the notification and failure hooks, unloading, binding.
#include <windows.h>

#include <delayimp.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

template <class T> T *fromRva(RVA rva)
{
    return reinterpret_cast<T *>(reinterpret_cast<BYTE *>(&__ImageBase) + rva);
}

FARPROC fail(DWORD error, DelayLoadInfo &info)
{
    info.dwLastError = GetLastError();
    ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(&info);
    RaiseException(VcppException(ERROR_SEVERITY_ERROR, error), 0, 1, &argument);
    return info.pfnCur;
}

} // namespace

extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descr, FARPROC *slot)
{
    DelayLoadInfo info = {};
    info.cb = sizeof info;
    info.pidd = descr;
    info.ppfn = slot;
    info.szDll = fromRva<const char>(descr->rvaDLLName);
    if (!(descr->grAttrs & dlattrRva)) // descriptors of addresses, not RVAs: pre-2000 linkers
        return fail(ERROR_INVALID_PARAMETER, info);

    size_t index = slot - fromRva<FARPROC>(descr->rvaIAT);
    const IMAGE_THUNK_DATA32 &entry = fromRva<IMAGE_THUNK_DATA32>(descr->rvaINT)[index];
    info.dlp.fImportByName = !IMAGE_SNAP_BY_ORDINAL32(entry.u1.Ordinal);
    if (info.dlp.fImportByName)
        info.dlp.szProcName =
            reinterpret_cast<LPCSTR>(fromRva<IMAGE_IMPORT_BY_NAME>(entry.u1.AddressOfData)->Name);
    else
        info.dlp.dwOrdinal = IMAGE_ORDINAL32(entry.u1.Ordinal);

    HMODULE *handle = fromRva<HMODULE>(descr->rvaHmod);
    info.hmodCur = *handle;
    if (!info.hmodCur) {
        info.hmodCur = LoadLibraryA(info.szDll);
        if (!info.hmodCur)
            return fail(ERROR_MOD_NOT_FOUND, info);
        // Another thread may have loaded it meanwhile: keep one reference.
        HMODULE before = static_cast<HMODULE>(
            InterlockedExchangePointer(reinterpret_cast<PVOID *>(handle), info.hmodCur));
        if (before == info.hmodCur)
            FreeLibrary(info.hmodCur);
    }

    info.pfnCur =
        GetProcAddress(info.hmodCur, info.dlp.fImportByName ? info.dlp.szProcName
                                                            : MAKEINTRESOURCEA(info.dlp.dwOrdinal));
    if (!info.pfnCur)
        return fail(ERROR_PROC_NOT_FOUND, info);
    *slot = info.pfnCur;
    return info.pfnCur;
}
