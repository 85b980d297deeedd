/*
 * Ends the process when the payload library cannot be loaded, after offering to open its download
 * page.
 */
#include "VesselWithVorrel.h"

#include <cstdlib>

// A build setting (CMake's PALVANE_DOWNLOAD_URL), kept in one place.
#ifndef PALVANE_DOWNLOAD_URL
#error "PALVANE_DOWNLOAD_URL names the payload library's download page"
#endif

void ReportMissingVorrel()
{
    // Adjacent literals are joined at compile time, so PALVANE_DOWNLOAD_URL has to be a quoted
    // string.
    static const char text[] = "Vorrel.dll not found.\n"
                               "Please, reinstall Vorrel for Orbiter.\n"
                               "You can download it from " PALVANE_DOWNLOAD_URL "\n"
                               "Orbiter will be closed now, sorry for inconveniences.\n"
                               "\n"
                               "Would you like to open download location right now?";
    if (MessageBoxA(NULL, text, "Vorrel", MB_YESNO | MB_ICONERROR | MB_SYSTEMMODAL) == IDYES)
        ShellExecuteA(NULL, NULL, PALVANE_DOWNLOAD_URL, NULL, NULL, SW_SHOWNORMAL);
    // Reached whatever the answer, which keeps the [[noreturn]] promise: the calling constructor
    // never goes on to init_vorrel.
    exit(1);
}
