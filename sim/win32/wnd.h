// Inside the native Win32 subset: window records and classes shared by the
// window manager (user32.cpp), the controls (controls.cpp) and the dialog
// manager (dialog.cpp). Not for use outside sim/win32.
#ifndef PALVANE_SIM_WIN32_WND_H
#define PALVANE_SIM_WIN32_WND_H

#include "host/journal.h"
#include "host/win32calls.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim::win32 {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    int extraBytes = 0;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    bool system = false; // the predefined classes belong to no instance
};

// A control's own state beyond what every window has.
struct ControlData {
    virtual ~ControlData() = default;
};

struct Window {
    HWND handle = nullptr;
    const WindowClass *cls = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0, exStyle = 0;
    LONG_PTR id = 0;
    HWND parent = nullptr;      // WS_CHILD windows
    HWND owner = nullptr;       // top-level windows created with a parent
    std::vector<HWND> children; // creation order, which is also Z and tab order
    std::string text;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;
    std::map<std::string, HANDLE> props; // keys upper case
    bool destroying = false;
    int x = 0, y = 0, cx = 0, cy = 0;
    HGDIOBJ font = nullptr;    // WM_SETFONT
    HWND savedFocus = nullptr; // a dialog's control that has the focus when it is active
    std::unique_ptr<ControlData> data;
};

// A live window, or null (and ERROR_INVALID_WINDOW_HANDLE) for a handle that
// never was or is destroyed. The shared pointer keeps a window whose
// procedure is running valid while it destroys itself.
std::shared_ptr<Window> liveWindow(HWND hwnd);

template <class T> T &controlData(Window &w)
{
    if (!w.data)
        w.data = std::make_unique<T>();
    return static_cast<T &>(*w.data);
}

// The device context a window is erased and painted with (one for all
// windows, as the window manager's cache hands out).
HDC windowDC();

// WM_COMMAND from a control to its parent with a notification code.
void notifyParent(HWND control, WORD code);

// What every predefined control does with a message it has no use for:
// keeps its font (WM_SETFONT, WM_GETFONT), else DefWindowProcA.
LRESULT controlDefault(HWND, UINT, WPARAM, LPARAM);

// The predefined window procedures.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);

// Case-insensitive comparison as the window manager does it for names.
int compareNoCase(const std::string &a, const std::string &b);
std::string upper(const std::string &s);

// Names as the journal shows them: a class ("#49153" for an atom), a
// window property's key (upper case) and a dialog template ("101").
std::string className(LPCSTR name);
std::string propKey(LPCSTR name);
std::string templateName(LPCSTR name);

// Path of a loaded module (its load address), empty when none is there.
std::string moduleFileName(HMODULE module);
// Drops the registered and the cached dialog templates.
void clearResources();
// For reset(): every window gone without a message, as at a process's end,
// with the fonts the dialog manager made for them; no focus, no active
// window, no posted message. Handles stay unused.
void forgetWindows();
void forgetDialogFonts();
// For reset(): every DC and every GDI object but the stock ones gone.
void forgetGdiObjects();

} // namespace sim::win32

#endif
