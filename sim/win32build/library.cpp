// The payload library's test control (vorrel/control.h) for the Windows
// runner. The runner cannot link Vorrel.dll's import library, since the
// library links the runner's; so the import slots the runner's calls go
// through are defined here. Each slot first points at a function that finds
// the real one in Vorrel.dll (beside the runner, loaded at the first call)
// and binds the slot to it. Without Vorrel.dll the control knows no calls and
// refuses nothing. A change of control.h shows as an undefined __imp_ symbol
// when palvane-sim.exe links; the names here are those of lib/Vorrel.def.
#include <windows.h>

#include <string>
#include <vector>

namespace {

using CallNames = const std::vector<std::string> &(*)();
using Refuse = bool (*)(const std::string &, int);

template <class Fn> Fn find(const char *name)
{
    static HMODULE library = LoadLibraryA("Vorrel.dll");
    FARPROC f = library ? GetProcAddress(library, name) : nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(f));
}

const std::vector<std::string> &firstCallNames();
bool firstRefuse(const std::string &call, int n);

} // namespace

CallNames callNamesSlot asm("__imp___ZN3sim6vorrel9callNamesB5cxx11Ev") = firstCallNames;
Refuse refuseSlot asm(
    "__imp___ZN3sim6vorrel6refuseERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi") =
    firstRefuse;

namespace {

const std::vector<std::string> &firstCallNames()
{
    static const std::vector<std::string> none;
    CallNames real = find<CallNames>("_ZN3sim6vorrel9callNamesB5cxx11Ev");
    if (!real)
        return none;
    callNamesSlot = real;
    return real();
}

bool firstRefuse(const std::string &call, int n)
{
    Refuse real = find<Refuse>(
        "_ZN3sim6vorrel6refuseERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi");
    if (!real)
        return false;
    refuseSlot = real;
    return real(call, n);
}

} // namespace
