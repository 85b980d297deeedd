// Modules under their Windows names, message boxes, beeps and shell opens,
// and the HUD picture.
#include "host/drawlog.h"
#include "host/win32subset.h"
#include "reset.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <dlfcn.h>

#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

class SystemTest : public testing::Test, private sim::FreshStandIns {};

TEST_F(SystemTest, MessageBoxIsAnsweredAndRecorded)
{
    // The configured answer is a preference, not a fixed result. A box without that button gives
    // its nearest one: IDYES becomes IDOK or IDRETRY, IDNO becomes IDCANCEL, and a box with only
    // OK gives IDOK.
    struct Case {
        UINT flags;
        int configured; // 0: as after a reset
        int answer;
    } cases[] = {{0x1014, 0, IDNO},
                 {0x1014, IDYES, IDYES},
                 {MB_YESNOCANCEL, IDNO, IDNO},
                 {MB_OK, IDNO, IDOK},
                 {MB_OKCANCEL, IDYES, IDOK},
                 {MB_OKCANCEL, IDNO, IDCANCEL},
                 {MB_RETRYCANCEL, IDYES, IDRETRY}};
    for (const Case &c : cases) {
        // Makes rows independent: a row with 0 sets no answer itself, so it would otherwise
        // inherit the one set by a row before it.
        sim::win32::resetConfiguration();
        if (c.configured)
            sim::win32::setMessageBoxAnswer(c.configured);
        sim::Capture capture;
        EXPECT_EQ(MessageBoxA(nullptr, "Vorrel.dll not found.\nbye", "Vorrel", c.flags), c.answer);
        // Stops here on a wrong count, since the next check indexes the first event.
        ASSERT_EQ(capture.events().size(), 1u);
        EXPECT_EQ(capture.events()[0], (sim::Json{{"kind", "messagebox"},
                                                  {"caption", "Vorrel"},
                                                  {"text", "Vorrel.dll not found.\nbye"},
                                                  {"flags", c.flags},
                                                  {"answer", c.answer}}));
    }
    sim::Capture capture;
    MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
    EXPECT_EQ(capture.events()[0]["caption"], "Error"); // what Windows shows for no caption
}

TEST_F(SystemTest, BeepAndShellOpenAreEvents)
{
    sim::Capture capture;
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    HINSTANCE r = ShellExecuteA(nullptr, nullptr, "https://example.invalid/vorrel", nullptr,
                                nullptr, SW_SHOWNORMAL);
    // ShellExecuteA's result is no real handle; values above 32 mean success.
    EXPECT_GT(reinterpret_cast<uintptr_t>(r), 32u);
    auto events = capture.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (sim::Json{{"kind", "beep"}, {"type", 0xFFFFFFFFu}}));
    // Omitted strings are recorded as JSON null rather than as empty text.
    EXPECT_EQ(events[1], sim::Json::parse(R"({"kind":"shell","operation":null,
        "file":"https://example.invalid/vorrel","parameters":null,"directory":null,"show":1})"));
}

TEST_F(SystemTest, LibrariesLoadUnderTheirWindowsNames)
{
    HMODULE v = LoadLibraryA("Vorrel.dll"); // libVorrel.so beside the executable
    ASSERT_NE(v, nullptr);
    char path[512];
    DWORD n = GetModuleFileNameA(v, path, sizeof path);
    EXPECT_GT(n, 0u);
    EXPECT_EQ(std::string(path).substr(std::string(path).rfind('/') + 1), "libVorrel.so");
    EXPECT_EQ(LoadLibraryA("VORREL.DLL"), v); // names ignore case; the same module
    // Two successful loads of the same module took two references, so exactly two frees succeed.
    EXPECT_TRUE(FreeLibrary(v));
    EXPECT_TRUE(FreeLibrary(v));
    EXPECT_FALSE(FreeLibrary(v)); // not loaded through LoadLibraryA any more

    // Hidden in one spelling and requested in another, so hiding must ignore case too.
    sim::win32::hideLibrary("Vorrel.dll");
    // Clears the error so that the code read below can only come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("vorrel.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    sim::win32::hideLibrary("Vorrel.dll", false);
    HMODULE again = LoadLibraryA("Vorrel.dll");
    EXPECT_EQ(again, v);
    FreeLibrary(again);

    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    char cut[8];
    // A path that doesn't fit is cut to seven characters plus the terminator, and the return value
    // is the buffer size, not the path length.
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), cut, sizeof cut), DWORD(sizeof cut));
    EXPECT_EQ(cut[7], 0);
}

TEST_F(SystemTest, ModuleFindsItsOwnExportsWhileLoadingAndItsTemplatesBesideIt)
{
    // Has to precede addModuleFolder, or the load would succeed.
    EXPECT_EQ(LoadLibraryA("SelfLoad.dll"), nullptr); // not in a folder LoadLibraryA knows
    sim::win32::addModuleFolder(SELFLOAD_DIR);
    HMODULE m = LoadLibraryA("SelfLoad.dll");
    ASSERT_NE(m, nullptr);
    auto exported = GetProcAddress(m, "SelfExport");
    ASSERT_NE(exported, nullptr);
    // FoundWhileLoading takes no arguments and returns the pointer its module's constructor
    // stored, hence a function type returning FARPROC.
    auto found = reinterpret_cast<FARPROC (*)()>(
        reinterpret_cast<void *>(GetProcAddress(m, "FoundWhileLoading")));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found(), exported); // GetProcAddress worked from the module's constructor
    Dl_info info;
    ASSERT_TRUE(dladdr(reinterpret_cast<void *>(exported), &info));
    EXPECT_EQ(m, info.dli_fbase); // the handle is the load address

    SetLastError(0);
    // A plain dlsym on a library handle also searches its dependencies, so the lookup must reject
    // symbols found there.
    EXPECT_EQ(GetProcAddress(m, "LoadLibraryA"), nullptr); // a library's it uses, not its own
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    // An ordinal is a small number in place of a name pointer and must not be read as a string.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(1)), nullptr);

    HWND dlg = CreateDialogParamA(m, MAKEINTRESOURCE(7), nullptr, nullptr, 0); // SelfLoad.rc
    ASSERT_NE(dlg, nullptr);
    char caption[16];
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "self");
    EXPECT_NE(GetDlgItem(dlg, IDOK), nullptr);
    DestroyWindow(dlg);

    HMODULE own = nullptr;
    EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCSTR>(exported), &own));
    EXPECT_EQ(own, m);
    EXPECT_EQ(GetModuleHandleA("SelfLoad.dll"), m);
    EXPECT_TRUE(FreeLibrary(m));
}

TEST_F(SystemTest, PngHoldsThePixelsAndFailureLeavesFilesAlone)
{
    const int w = 3, h = 2;
    // BGRA rows with a stride wider than the picture.
    unsigned char bgra[2][16] = {{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 9, 9, 9},
                                 {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 9, 9, 9, 9}};
    // The process id keeps test processes running at the same time from sharing a file.
    std::string path = testing::TempDir() + "/hud_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(sim::writePng(path, bgra, w, h, 16));
    int rw = 0, rh = 0, comp = 0;
    // The last argument asks for three channels, whatever the file holds.
    unsigned char *rgb = stbi_load(path.c_str(), &rw, &rh, &comp, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    std::vector<int> got(rgb, rgb + w * h * 3);
    stbi_image_free(rgb);
    // Channels come back as RGB without padding: bytes 10, 20, 30, 0 are read as 30, 20, 10, and
    // the 9s past the third pixel never appear.
    EXPECT_EQ(got, (std::vector<int>{255, 0, 0, 0, 255, 0, 0, 0, 255, 30, 20, 10, 60, 50, 40, 90,
                                     80, 70}));

    std::string keep = testing::TempDir() + "/keep_" + std::to_string(getpid()) + ".txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // calls below.
    std::ofstream(keep) << "saved";
    EXPECT_FALSE(sim::writePng(keep, bgra, 0, h, 16));
    // The parent here is a regular file, so the path can't be created.
    EXPECT_FALSE(sim::writePng(keep + "/inside.png", bgra, w, h, 16));
    std::ifstream in(keep);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "saved");
}
