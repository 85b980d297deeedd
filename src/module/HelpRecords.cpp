/*
 * Defines both help records over the same two strings, with topic and index NULL.
 */
#include "HelpRecords.h"

namespace {
char kHelpFile[] = "html/vessels/Palvane.chm";
char kHelpToc[] = "html/vessels/Palvane.chm::/Palvane.hhc";
} // namespace

HELPCONTEXT g_controlDialogHelp = {kHelpFile, NULL, kHelpToc, NULL};
HELPCONTEXT g_editorPageHelp = {kHelpFile, NULL, kHelpToc, NULL};
