/*
 * Tells the user that the library is missing, opens the download page on Yes, and ends the process
 * either way.
 */
#include "VesselWithVorrel.h"

#include <cstdlib>

#ifndef PALVANE_DOWNLOAD_URL
#define PALVANE_DOWNLOAD_URL "https://www.orbithangar.com/search.php?search=Vorrel"
#endif

void ReportMissingVorrel()
{
    static const char text[] = "Vorrel.dll not found.\n"
                               "Please, reinstall Vorrel for Orbiter.\n"
                               "You can download it from " PALVANE_DOWNLOAD_URL "\n"
                               "Orbiter will be closed now, sorry for inconveniences.\n"
                               "\n"
                               "Would you like to open download location right now?";
    if (MessageBoxA(NULL, text, "Vorrel", MB_YESNO | MB_ICONERROR | MB_SYSTEMMODAL) == IDYES)
        ShellExecuteA(NULL, NULL, PALVANE_DOWNLOAD_URL, NULL, NULL, SW_SHOWNORMAL);
    // Ending here keeps the [[noreturn]] promise: the constructor that calls this never reaches
    // init_vorrel without the library.
    exit(1);
}
