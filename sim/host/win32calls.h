// How the Win32 calls the module makes appear in the journal and as events,
// shared by the native Win32 subset (sim/win32) and the win32 build's
// recording of the real calls (sim/win32build), so that both builds write
// the same records. Only the records: what each call does is each build's.
//
// Each call's journal entry is one line of the lists below: its name, its
// parameters and the journal's arguments made from them. The subset opens
// every function it implements with SIM_WIN32_SEAM(Name, its parameters);
// the win32 build makes its recording hooks from the first list.
#ifndef PALVANE_SIM_WIN32CALLS_H
#define PALVANE_SIM_WIN32CALLS_H

#include "journal.h"

#include <windows.h>

#include <string>

// The calls both builds journal, the ones the module imports (and a few of
// their kin): X(HOW, DLL, RESULT, NAME, (PARAMETERS), (ARGUMENTS), JOURNAL...).
// ARGUMENTS are the parameters' names. HOW says what the win32 build's hook
// in the module's import table is: pass, one made from this line that
// journals the call and passes it on to Windows; own, one of its own
// (sim/win32build/calls.cpp) that does more.
#define SIM_WIN32_MODULE_CALLS(X)                                                                  \
    X(pass, "USER32.dll", LRESULT, SendMessageA, (HWND w, UINT msg, WPARAM wp, LPARAM lp),         \
      (w, msg, wp, lp), handleJson(w), msg, wp, lParamJson(msg, lp))                               \
    X(pass, "USER32.dll", LRESULT, SendDlgItemMessageA,                                            \
      (HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp), (dlg, id, msg, wp, lp), handleJson(dlg), \
      id, msg, wp, lParamJson(msg, lp))                                                            \
    X(pass, "USER32.dll", HWND, GetDlgItem, (HWND dlg, int id), (dlg, id), handleJson(dlg), id)    \
    X(pass, "USER32.dll", BOOL, SetWindowTextA, (HWND w, LPCSTR text), (w, text), handleJson(w),   \
      textJson(text))                                                                              \
    X(pass, "USER32.dll", int, GetWindowTextA, (HWND w, LPSTR buf, int size), (w, buf, size),      \
      handleJson(w), size)                                                                         \
    X(pass, "USER32.dll", int, GetWindowTextLengthA, (HWND w), (w), handleJson(w))                 \
    X(pass, "USER32.dll", BOOL, EnableWindow, (HWND w, BOOL enable), (w, enable), handleJson(w),   \
      enable)                                                                                      \
    X(pass, "USER32.dll", BOOL, IsWindowEnabled, (HWND w), (w), handleJson(w))                     \
    X(pass, "USER32.dll", BOOL, CheckDlgButton, (HWND dlg, int id, UINT check), (dlg, id, check),  \
      handleJson(dlg), id, check)                                                                  \
    X(pass, "USER32.dll", UINT, IsDlgButtonChecked, (HWND dlg, int id), (dlg, id),                 \
      handleJson(dlg), id)                                                                         \
    X(own, "USER32.dll", int, MessageBoxA, (HWND owner, LPCSTR text, LPCSTR caption, UINT type),   \
      (owner, text, caption, type), handleJson(owner), textJson(text), textJson(caption), type)    \
    X(own, "USER32.dll", BOOL, MessageBeep, (UINT type), (type), type)                             \
    X(pass, "GDI32.dll", int, SaveDC, (HDC dc), (dc), handleJson(dc))                              \
    X(pass, "GDI32.dll", BOOL, RestoreDC, (HDC dc, int saved), (dc, saved), handleJson(dc), saved) \
    X(pass, "GDI32.dll", HFONT, CreateFontA,                                                       \
      (int height, int width, int escapement, int orientation, int weight, DWORD italic,           \
       DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,   \
       DWORD quality, DWORD pitchAndFamily, LPCSTR face),                                          \
      (height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,      \
       outPrecision, clipPrecision, quality, pitchAndFamily, face),                                \
      height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,       \
      outPrecision, clipPrecision, quality, pitchAndFamily, textJson(face))                        \
    X(pass, "GDI32.dll", HGDIOBJ, SelectObject, (HDC dc, HGDIOBJ obj), (dc, obj), handleJson(dc),  \
      handleJson(obj))                                                                             \
    X(pass, "GDI32.dll", BOOL, DeleteObject, (HGDIOBJ obj), (obj), handleJson(obj))                \
    X(pass, "GDI32.dll", COLORREF, GetTextColor, (HDC dc), (dc), handleJson(dc))                   \
    X(pass, "GDI32.dll", COLORREF, SetTextColor, (HDC dc, COLORREF color), (dc, color),            \
      handleJson(dc), color)                                                                       \
    X(pass, "GDI32.dll", UINT, SetTextAlign, (HDC dc, UINT align), (dc, align), handleJson(dc),    \
      align)                                                                                       \
    X(pass, "GDI32.dll", UINT, GetTextAlign, (HDC dc), (dc), handleJson(dc))                       \
    X(pass, "GDI32.dll", int, SetBkMode, (HDC dc, int mode), (dc, mode), handleJson(dc), mode)     \
    X(pass, "GDI32.dll", int, GetBkMode, (HDC dc), (dc), handleJson(dc))                           \
    X(own, "GDI32.dll", BOOL, TextOutA, (HDC dc, int x, int y, LPCSTR text, int n),                \
      (dc, x, y, text, n), handleJson(dc), x, y, textJson(text, n), n)                             \
    X(own, "KERNEL32.dll", HMODULE, LoadLibraryA, (LPCSTR name), (name), textJson(name))           \
    X(own, "SHELL32.dll", HINSTANCE, ShellExecuteA,                                                \
      (HWND w, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show),      \
      (w, operation, file, parameters, directory, show), handleJson(w), textJson(operation),       \
      textJson(file), textJson(parameters), textJson(directory), show)

// The calls only the native subset journals (the module imports none of
// them): X(NAME, (PARAMETERS), JOURNAL...). The helpers they use are the
// subset's (sim/win32/wnd.h).
#define SIM_WIN32_SUBSET_CALLS(X)                                                                  \
    X(RegisterClassA, (const WNDCLASSA *wc),                                                       \
      wc && wc->lpszClassName && !IS_INTRESOURCE(wc->lpszClassName) ? Json(wc->lpszClassName)      \
                                                                    : Json(nullptr))               \
    X(UnregisterClassA, (LPCSTR name, HINSTANCE instance), win32::className(name))                 \
    X(CreateWindowExA,                                                                             \
      (DWORD exStyle, LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int cx, int cy,         \
       HWND parent, HMENU menu, HINSTANCE instance, LPVOID param),                                 \
      exStyle, win32::className(cls), textJson(title), style, x, y, cx, cy, handleJson(parent),    \
      reinterpret_cast<LONG_PTR>(menu), handleJson(instance))                                      \
    X(DestroyWindow, (HWND w), handleJson(w))                                                      \
    X(DefWindowProcA, (HWND w, UINT msg, WPARAM wp, LPARAM lp), handleJson(w), msg, wp,            \
      lParamJson(msg, lp))                                                                         \
    X(CallWindowProcA, (WNDPROC proc, HWND w, UINT msg, WPARAM wp, LPARAM lp), handleJson(w), msg, \
      wp, lParamJson(msg, lp))                                                                     \
    X(PostMessageA, (HWND w, UINT msg, WPARAM wp, LPARAM lp), handleJson(w), msg, wp,              \
      lParamJson(msg, lp))                                                                         \
    X(PeekMessageA, (MSG * out, HWND w, UINT first, UINT last, UINT remove), handleJson(w), first, \
      last, remove)                                                                                \
    X(DispatchMessageA, (const MSG *m), m ? handleJson(m->hwnd) : Json(nullptr),                   \
      m ? m->message : 0)                                                                          \
    X(TranslateMessage, (const MSG *m))                                                            \
    X(ShowWindow, (HWND w, int cmd), handleJson(w), cmd)                                           \
    X(IsWindow, (HWND w), handleJson(w))                                                           \
    X(IsWindowVisible, (HWND w), handleJson(w))                                                    \
    X(GetDlgCtrlID, (HWND w), handleJson(w))                                                       \
    X(GetParent, (HWND w), handleJson(w))                                                          \
    X(GetWindow, (HWND w, UINT cmd), handleJson(w), cmd)                                           \
    X(GetClassNameA, (HWND w, LPSTR buf, int size), handleJson(w), size)                           \
    X(GetWindowLongA, (HWND w, int index), handleJson(w), index)                                   \
    X(SetWindowLongA, (HWND w, int index, LONG value), handleJson(w), index, value)                \
    X(GetWindowLongPtrA, (HWND w, int index), handleJson(w), index)                                \
    X(SetWindowLongPtrA, (HWND w, int index, LONG_PTR value), handleJson(w), index, value)         \
    X(SetPropA, (HWND w, LPCSTR name, HANDLE data), handleJson(w), win32::propKey(name),           \
      handleJson(data))                                                                            \
    X(GetPropA, (HWND w, LPCSTR name), handleJson(w), win32::propKey(name))                        \
    X(RemovePropA, (HWND w, LPCSTR name), handleJson(w), win32::propKey(name))                     \
    X(SetDlgItemTextA, (HWND dlg, int id, LPCSTR text), handleJson(dlg), id, textJson(text))       \
    X(GetDlgItemTextA, (HWND dlg, int id, LPSTR buf, int size), handleJson(dlg), id, size)         \
    X(GetFocus, (void))                                                                            \
    X(SetFocus, (HWND w), handleJson(w))                                                           \
    X(GetActiveWindow, (void))                                                                     \
    X(CreateDialogParamA, (HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM lp), \
      handleJson(instance), win32::templateName(name), handleJson(parent),                         \
      handleJson(reinterpret_cast<void *>(proc)), lParamJson(0, lp))                               \
    X(DefDlgProcA, (HWND dlg, UINT msg, WPARAM wp, LPARAM lp), handleJson(dlg), msg, wp,           \
      lParamJson(msg, lp))                                                                         \
    X(GetLastError, (void))                                                                        \
    X(SetLastError, (DWORD code), code)                                                            \
    X(FreeLibrary, (HMODULE module), handleJson(module))                                           \
    X(GetProcAddress, (HMODULE module, LPCSTR name), handleJson(module),                           \
      IS_INTRESOURCE(name) ? Json(reinterpret_cast<ULONG_PTR>(name)) : textJson(name))             \
    X(GetModuleHandleA, (LPCSTR name), textJson(name))                                             \
    X(GetModuleHandleExA, (DWORD flags, LPCSTR name, HMODULE * out), flags,                        \
      (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? handleJson(name) : textJson(name))        \
    X(GetModuleFileNameA, (HMODULE module, LPSTR buf, DWORD size), handleJson(module), size)       \
    X(CreateCompatibleDC, (HDC dc), handleJson(dc))                                                \
    X(DeleteDC, (HDC dc), handleJson(dc))                                                          \
    X(CreateDIBSection,                                                                            \
      (HDC dc, const BITMAPINFO *bmi, UINT usage, void **bits, HANDLE section, DWORD offset),      \
      handleJson(dc),                                                                              \
      bmi ? Json::array(                                                                           \
                {bmi->bmiHeader.biWidth, bmi->bmiHeader.biHeight, bmi->bmiHeader.biBitCount})      \
          : Json(nullptr),                                                                         \
      usage)                                                                                       \
    X(GetStockObject, (int which), which)                                                          \
    X(GetObjectA, (HANDLE obj, int size, LPVOID out), handleJson(obj), size)                       \
    X(GetCurrentObject, (HDC dc, UINT type), handleJson(dc), type)                                 \
    X(GetBkColor, (HDC dc), handleJson(dc))                                                        \
    X(SetBkColor, (HDC dc, COLORREF color), handleJson(dc), color)                                 \
    X(GetTextExtentPoint32A, (HDC dc, LPCSTR text, int n, SIZE *size), handleJson(dc),             \
      textJson(text, n), n)                                                                        \
    X(GdiFlush, (void))

namespace sim {

// A text argument; null stays null. With a length: its first n characters,
// "" for none.
SIMAPI Json textJson(LPCSTR s);
SIMAPI Json textJson(LPCSTR s, int n);

// A message's lParam: the text it carries, null for a buffer or structure
// that lives only for the call, a number, or a handle by its stable name.
SIMAPI Json lParamJson(UINT msg, LPARAM lParam);

// Events a user would see: a message box and the answer it got, a beep, a
// page opened in the shell.
SIMAPI void emitMessageBox(LPCSTR caption, LPCSTR text, UINT flags, int answer);
SIMAPI void emitBeep(UINT type);
SIMAPI void emitShell(LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

// The journal's arguments of each call, one function a call, named after it.
namespace win32args {

#define SIM_WIN32_DECLARE(name, parameters, ...) Json name parameters;
#define SIM_WIN32_DECLARE_MODULE_CALL(how, dll, result, name, parameters, arguments, ...) \
    Json name parameters;
SIM_WIN32_MODULE_CALLS(SIM_WIN32_DECLARE_MODULE_CALL)
#if !defined(_WIN32)
SIM_WIN32_SUBSET_CALLS(SIM_WIN32_DECLARE)
#endif
#undef SIM_WIN32_DECLARE
#undef SIM_WIN32_DECLARE_MODULE_CALL

} // namespace win32args

} // namespace sim

// Defines a call's function of sim::win32args from its line of a list.
#define SIM_WIN32_ARGUMENTS(name, parameters, ...) \
    Json name parameters { return Json::array({__VA_ARGS__}); }

// Opens the seam of a Win32 entry point and journals the call, its
// arguments made by the call's line of the lists, when the module is the
// caller (SIM_SEAM).
#define SIM_WIN32_SEAM_OF(name, arguments) \
    ::sim::Seam simSeam_;                  \
    if (simSeam_.journals())               \
    ::sim::journalCall("win32", #name, ::sim::win32args::name arguments)
#define SIM_WIN32_SEAM(name, ...) SIM_WIN32_SEAM_OF(name, (__VA_ARGS__))

#endif
