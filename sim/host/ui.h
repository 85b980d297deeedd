// The host's state of the windows it manages for modules: control dialogs
// opened with oapiOpenDialogEx and the scenario editor with its pages. Each
// window keeps the host's state of it in DWLP_USER, set by the host's wrapper
// procedure.
#ifndef PALVANE_SIM_UI_H
#define PALVANE_SIM_UI_H

#include "internal.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

struct Dialog {
    HWND hwnd = nullptr; // null once destroyed
    HINSTANCE inst = nullptr;
    int resource = 0;
    DLGPROC proc = nullptr;
    DWORD flags = 0;
    void *context = nullptr;
    SimVessel *vessel = nullptr;
    bool module = false; // proc is module code
};

struct EditorPage {
    std::string label;
    HINSTANCE inst = nullptr;
    int resource = 0;
    DLGPROC proc = nullptr;
    HWND hwnd = nullptr;
    bool module = false;
};

struct Editor {
    HWND window = nullptr;
    SimVessel *vessel = nullptr;
    HMODULE library = nullptr; // loaded for the class's EditorModule, freed at the close
    std::vector<std::unique_ptr<EditorPage>> pages;
    EditorPage *current = nullptr;
};

// The host's state of a window: handed over with WM_INITDIALOG, then kept
// in the window's DWLP_USER.
template <typename R> R *windowState(HWND w, UINT msg, LPARAM lp)
{
    if (msg != WM_INITDIALOG)
        return reinterpret_cast<R *>(GetWindowLongPtrA(w, DWLP_USER));
    SetWindowLongPtrA(w, DWLP_USER, LONG_PTR(lp));
    return reinterpret_cast<R *>(lp);
}

// Calls a dialog procedure of a module or of a stand-in.
INT_PTR callProc(DLGPROC proc, bool module, HWND w, UINT msg, WPARAM wp, LPARAM lp);

} // namespace sim

#endif
