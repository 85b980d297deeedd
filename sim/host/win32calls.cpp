/*
 * Turns the arguments and visible effects of Win32 calls into Json values and events. The
 * converters choose a form by content, as text, number, handle or null, and the emit functions
 * pass on what a message box, beep or shell call was given. Nothing is kept between calls.
 */
#include "win32calls.h"

namespace sim {

namespace win32args {

// Applied to each row of the call list, this keeps the name, the parameters and the trailing
// arguments, and drops the other columns.
#define SIM_WIN32_MODULE_CALL_ARGUMENTS(how, dll, result, name, parameters, arguments, ...) \
    SIM_WIN32_ARGUMENTS(name, parameters, __VA_ARGS__)
SIM_WIN32_MODULE_CALLS(SIM_WIN32_MODULE_CALL_ARGUMENTS)
#undef SIM_WIN32_MODULE_CALL_ARGUMENTS

} // namespace win32args

Json textJson(LPCSTR s) { return s ? Json(s) : Json(nullptr); }

// Reads exactly n characters, so s needs no terminator. Null or a length below 1 gives an empty
// text, where the version above gives null.
Json textJson(LPCSTR s, int n)
{
    return s && n > 0 ? Json(std::string(s, static_cast<size_t>(n))) : Json("");
}

// What lParam holds depends on the message, so the known ones are sorted out before the value
// itself is judged.
Json lParamJson(UINT msg, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case EM_REPLACESEL:
        return textJson(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
    case CB_GETLBTEXT:
    case EM_GETSEL:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        return nullptr; // its address is the caller's stack
    case WM_IME_SETCONTEXT:
        return static_cast<unsigned long>(static_cast<DWORD>(lParam)); // flags
    default:
        break;
    }
    if (lParam == 0)
        return 0;
    // IsWindow is asked first because a window handle can be as small as a plain number. A 5 that
    // is no window stays 5.
    if (!IsWindow(reinterpret_cast<HWND>(lParam)) && lParam >= -0x10000 && lParam <= 0x10000)
        return lParam; // a number, not a pointer
    return handleJson(reinterpret_cast<void *>(lParam));
}

void emitMessageBox(LPCSTR caption, LPCSTR text, UINT flags, int answer)
{
    emitEvent("messagebox", {{"caption", caption ? caption : "Error"}, // as Windows shows none
                             {"text", text ? text : ""},
                             {"flags", flags},
                             {"answer", answer}});
}

void emitBeep(UINT type) { emitEvent("beep", {{"type", type}}); }

void emitShell(LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show)
{
    emitEvent("shell", {{"operation", textJson(operation)},
                        {"file", textJson(file)},
                        {"parameters", textJson(parameters)},
                        {"directory", textJson(directory)},
                        {"show", show}});
}

} // namespace sim
