// Dialogs of the module's templates with a dialog procedure that records
// every message it gets and can act on one (a test's hook).
#ifndef PALVANE_TESTS_WIN32_FIXTURE_H
#define PALVANE_TESTS_WIN32_FIXTURE_H

#include "host/win32subset.h"
#include "reset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Win32Test : public testing::Test, private sim::FreshStandIns {
protected:
    // Stands for a module's instance: templates are looked up by it only.
    inline static const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x5150000);
    inline static const std::string kRc = std::string(PALVANE_SOURCE_DIR) + "/resources/Palvane.rc";

    void SetUp() override
    {
        sim::win32::registerResources(kInstance, kRc);
        current() = this;
    }
    void TearDown() override { current() = nullptr; }

    HWND open(int id, HWND parent = nullptr, LPARAM param = 0)
    {
        return CreateDialogParamA(kInstance, MAKEINTRESOURCE(id), parent, &Win32Test::Proc, param);
    }

    // The command ids and notifications the dialog procedures got, in order.
    std::vector<std::pair<int, int>> commands() const
    {
        std::vector<std::pair<int, int>> out;
        for (const Received &r : received)
            if (r.msg == WM_COMMAND)
                out.emplace_back(LOWORD(r.wParam), HIWORD(r.wParam));
        return out;
    }
    std::vector<UINT> messages(HWND h) const
    {
        std::vector<UINT> out;
        for (const Received &r : received)
            if (r.hwnd == h)
                out.push_back(r.msg);
        return out;
    }

    std::vector<Received> received;
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> hook;

private:
    static Win32Test *&current()
    {
        static Win32Test *t = nullptr;
        return t;
    }
    static INT_PTR CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        Win32Test *t = current();
        if (!t)
            return FALSE;
        t->received.push_back({h, msg, w, l});
        return t->hook ? t->hook(h, msg, w, l) : FALSE;
    }
};

#endif
