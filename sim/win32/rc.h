// Dialog templates read from a resource script (.rc), the single source of
// the module's dialog layouts. Models the resource compiler for DIALOG and
// DIALOGEX with the control statements the module's script uses, its
// default styles (as the MinGW resource compiler applies them), `|` and NOT,
// #define names from included headers and the Win32 style constants. Other
// resource types, menus, LANGUAGE and the rest of the preprocessor's
// language (macros with arguments, #if expressions beyond numbers and
// defined()) are errors.
#ifndef PALVANE_SIM_WIN32_RC_H
#define PALVANE_SIM_WIN32_RC_H

#include "host/journal.h"

#include <windows.h>

#include <string>
#include <vector>

namespace sim::win32 {

struct RcControl {
    std::string text;
    int id = 0;            // as the template stores it: -1 stays -1 in DIALOGEX, 65535 in DIALOG
    std::string className; // "Button", "Edit", "Static", "ComboBox" or as written
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    int line = 0;
};

struct RcDialog {
    int id = -1;      // numeric name, or -1 when named by text
    std::string name; // text name (upper case, as the resource compiler stores it)
    bool ex = false;  // DIALOGEX
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, className;
    bool hasFont = false;
    int pointSize = 0, weight = 0, charset = 0;
    bool italic = false;
    std::string face;
    std::vector<RcControl> controls; // template order
    std::string file;
    int line = 0;
};

struct RcFile {
    std::vector<RcDialog> dialogs;
    const RcDialog *find(LPCSTR templateName) const; // MAKEINTRESOURCE id or text name
};

// Reads a script and the headers it includes with #include "..." (relative to
// the including file); <...> includes are skipped, the Win32 constants are
// built in. On failure error is "FILE:LINE: message". A script read before
// is parsed again only when one of its files has changed.
SIMAPI bool parseRcFile(const std::string &path, RcFile &out, std::string &error);
// The same for a script held in memory, named fileName in messages and for
// relative includes.
SIMAPI bool parseRcText(const std::string &text, const std::string &fileName, RcFile &out,
                        std::string &error);

} // namespace sim::win32

#endif
