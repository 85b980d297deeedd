// A small vessel module for the host's tests. It uses the host as a module
// does (class capabilities, its own scenario lines, a dialog, an editor page,
// the HUD, keys) and reports every callback as an event {"kind":"probe",
// "callback":..., "vessel":...}, so that tests can read the host's order of
// calls from the records. Built twice: Probe on VESSEL2, and with
// PROBE_VESSEL3 Probe3 on VESSEL3, which also draws its HUD on the host's
// sketchpad and answers as its scenario line PROBE_SKETCHPAD 0|1 says
// (default 1: drawn). Leaves out everything a real vessel would fly with.
#include "orbiter_sdk.h"

#include "host/journal.h"

#include <cstdio>
#include <cstring>

namespace {

// Set by InitModule and needed later to find the dialog and the editor page among this module's
// resources.
HINSTANCE g_instance = nullptr;

// A null handle gives an empty name, so callbacks may pass on whatever handle they received, such
// as a focus change without a former vessel.
std::string nameOf(OBJHANDLE h)
{
    char buf[64] = "";
    if (h)
        oapiGetObjectName(h, buf, sizeof buf);
    return buf;
}

// The members of more are laid flat beside kind, callback and vessel, not nested. They are copied
// last, so a member with one of those three names would replace it.
void report(const char *callback, const std::string &vessel, sim::Json more = sim::Json::object())
{
    sim::Json e = sim::Json::object();
    e["kind"] = "probe";
    e["callback"] = callback;
    e["vessel"] = vessel;
    for (auto &m : more.items())
        e[m.key()] = m.value();
    sim::emit("event", e);
}

INT_PTR CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK PageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

#if defined(PROBE_VESSEL3)
using ProbeBase = VESSEL3;
#else
using ProbeBase = VESSEL2;
#endif

class Probe final : public ProbeBase {
public:
    Probe(OBJHANDLE h, int fmodel) : ProbeBase(h, fmodel) {}

    std::string name() const { return GetName(); }

    void clbkSetClassCaps(FILEHANDLE) override
    {
        report("clbkSetClassCaps", name());
        SetSize(5);
        SetEmptyMass(500);
        // Each of the two points is the first in its direction, so both have index 0. release()
        // finds HOLD by that index, so a child point created before it would be released in its
        // place.
        CreateAttachment(true, _V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0), "PROBE");
        CreateAttachment(false, _V(0, 0, 2), _V(0, 0, 1), _V(0, 1, 0), "HOLD");
    }

    void clbkLoadStateEx(FILEHANDLE scn, void *status) override
    {
        // Every line is recorded as it was read, before it is interpreted, so the report also
        // shows lines that the probe does not use.
        sim::Json lines = sim::Json::array();
        char *line;
        while (oapiReadScenario_nextline(scn, line)) {
            lines.push_back(line);
            // The offsets 11, 13 and 15 are the lengths of the keywords. Fields missing from a
            // line keep their defaults, and %7s leaves room for the terminator in releaseIn. Lines
            // with PROBE_ and another word, such as the PROBE_REAL and PROBE_TEXT of a save, stop
            // here; the rest go to the default parser.
            if (!std::strncmp(line, "PROBE_FLAGS", 11))
                std::sscanf(line + 11, "%d", &flags);
            else if (!std::strncmp(line, "PROBE_RELEASE", 13)) // PRE|POST time speed
                std::sscanf(line + 13, "%7s %lf %lf", releaseIn, &releaseAt, &releaseSpeed);
            else if (!std::strncmp(line, "PROBE_SKETCHPAD", 15))
                std::sscanf(line + 15, "%d", &sketchpadDone);
            else if (std::strncmp(line, "PROBE_", 6))
                ParseScenarioLineEx(line, status);
        }
        report("clbkLoadStateEx", name(), {{"lines", lines}});
    }

    void clbkSaveState(FILEHANDLE scn) override
    {
        // Arrays, not literals, because the oapiWriteScenario functions take pointers to non-const
        // char.
        static char flagsKey[] = "PROBE_FLAGS", realKey[] = "PROBE_REAL", textKey[] = "PROBE_TEXT";
        static char text[] = "two words";
        SaveDefaultState(scn);
        oapiWriteScenario_int(scn, flagsKey, flags);
        // A third has no finite decimal form, so the saved line shows how the host rounds a float.
        oapiWriteScenario_float(scn, realKey, 1.0 / 3.0);
        oapiWriteScenario_string(scn, textKey, text);
    }

    void clbkPostCreation() override { report("clbkPostCreation", name()); }

    void clbkFocusChanged(bool getfocus, OBJHANDLE hNew, OBJHANDLE hOld) override
    {
        report("clbkFocusChanged", name(),
               {{"focus", getfocus}, {"new", nameOf(hNew)}, {"old", nameOf(hOld)}});
    }

    void clbkPreStep(double simt, double simdt, double mjd) override
    {
        // The time passed in and the time the API gives are both recorded, so that a test can
        // compare them within one callback.
        report("clbkPreStep", name(),
               {{"simt", simt}, {"dt", simdt}, {"mjd", mjd}, {"now", oapiGetSimTime()}});
        // Called after the report, so the callback's event comes before any event of the detach.
        release("PRE", simt);
    }

    void clbkPostStep(double simt, double simdt, double mjd) override
    {
        report("clbkPostStep", name(),
               {{"simt", simt}, {"dt", simdt}, {"mjd", mjd}, {"now", oapiGetSimTime()}});
        release("POST", simt);
    }

    // PROBE_RELEASE: what HOLD holds is let go in the first pre- or
    // post-step at or after that time.
    void release(const char *in, double simt)
    {
        // releaseIn is empty by default and matches neither phase. With "PROBE_RELEASE PRE 5 2"
        // and pre-steps at 4.9 and 5.1, the first returns here and the second lets go at speed 2.
        if (std::strcmp(releaseIn, in) || releaseAt < 0 || simt < releaseAt)
            return;
        // A negative time means nothing is pending, so the release happens only once, whether or
        // not HOLD held anything.
        releaseAt = -1;
        DetachChild(GetAttachmentHandle(false, 0), releaseSpeed);
    }

    void clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hdc) override
    {
        report("clbkDrawHUD", name(),
               {{"mode", mode}, {"W", hps->W}, {"H", hps->H}, {"color", GetTextColor(hdc)}});
        TextOutA(hdc, 10, 20, "probe", 5);
    }

#if defined(PROBE_VESSEL3)
    bool clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp) override
    {
        // SetTextColor returns the colour it replaces. Setting black and then putting the old
        // colour back reads the current colour without changing it for the text below.
        DWORD colour = skp->SetTextColor(0);
        skp->SetTextColor(colour);
        report("clbkDrawHUD sketchpad", name(), {{"mode", mode}, {"W", hps->W}, {"H", hps->H}, {
                                                     "color",
                                                     colour
                                                 }});
        skp->Text(10, 40, "probe3", 6);
        // The answer comes from the scenario line, but the text is drawn and the event reported in
        // either case.
        return sketchpadDone != 0;
    }
#endif

    int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate) override
    {
        sim::Json held = sim::Json::array();
        // The high bit of a byte in kstate marks a key that is down; the indexes of those keys go
        // into the event.
        for (int i = 0; i < 256; ++i)
            if (kstate[i] & 0x80)
                held.push_back(i);
        report("clbkConsumeBufferedKey", name(), {{"key", key}, {"down", down}, {"held", held}});
        // Key releases are reported too, but they are never consumed and open no dialog.
        if (!down)
            return 0;
        if (key == 0x20) { // D: the control dialog, opened with this vessel's flags
            // The vessel goes along as the dialog's context, which is how DialogProc finds its way
            // back to it.
            dialog = oapiOpenDialogEx(g_instance, 300, DialogProc, DWORD(flags), this);
            return 1;
        }
        // J is consumed without doing anything else; other keys are left to the host.
        return key == OAPI_KEY_J;
    }

    int flags = 7;
    int sketchpadDone = 1;
    HWND dialog = nullptr;
    char releaseIn[8] = "";
    double releaseAt = -1, releaseSpeed = 0;
};

// The dialog's context is the Probe that opened it. While the dialog is being set up the pointer
// comes from lp, and for later messages from oapiGetDialogContext; the init event records whether
// the two agree.
INT_PTR CALLBACK DialogProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto *p = reinterpret_cast<Probe *>(lp);
        report("dialog init", p->name(), {{"context", oapiGetDialogContext(w) == p}});
        static char one[] = "one", two[] = "two", three[] = "three";
        for (char *item : {one, two, three})
            SendDlgItemMessageA(w, 13, CB_ADDSTRING, 0, LPARAM(item));
        EnableWindow(GetDlgItem(w, 11), FALSE);
        return FALSE;
    }
    auto *p = static_cast<Probe *>(oapiGetDialogContext(w));
    if (msg == WM_COMMAND && p) {
        // Reported before the dialog is closed, while the list and the check box can still be
        // read.
        report("dialog command", p->name(),
               {{"id", LOWORD(wp)},
                {"code", HIWORD(wp)},
                {"selection", SendDlgItemMessageA(w, 13, CB_GETCURSEL, 0, 0)},
                {"checked", IsDlgButtonChecked(w, 12)}});
        if (LOWORD(wp) == IDCANCEL) {
            p->dialog = nullptr;
            oapiCloseDialog(w);
        }
        // Only the help button is answered as handled, although every command has been reported.
        return LOWORD(wp) == IDHELP;
    }
    if (msg == WM_DESTROY && p)
        report("dialog destroy", p->name());
    return oapiDefDialogProc(w, msg, wp, lp);
}

INT_PTR CALLBACK PageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // At init lp is the handle of the vessel being edited. Later messages don't carry it, so
        // the command branch asks the editor window for it.
        report("page init", nameOf(reinterpret_cast<OBJHANDLE>(lp)));
        // Limits what a user can type to 4 characters; text set by a program is not cut.
        SendDlgItemMessageA(w, 20, EM_LIMITTEXT, 4, 0);
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        // Null beforehand, so an editor that does not answer leads to an empty name in the event.
        OBJHANDLE edited = nullptr;
        SendMessageA(w, WM_USER, 4, LPARAM(&edited));
        char text[32] = "";
        GetWindowTextA(GetDlgItem(w, 20), text, sizeof text);
        report("page command", nameOf(edited), {{"id", LOWORD(wp)}, {"text", text}});
        return TRUE;
    }
    return FALSE;
}

} // namespace

DLLCLBK void InitModule(HINSTANCE hModule)
{
    g_instance = hModule;
    report("InitModule", "");
}

DLLCLBK void ExitModule(HINSTANCE) { report("ExitModule", ""); }

DLLCLBK VESSEL *ovcInit(OBJHANDLE hVessel, int fmodel)
{
    report("ovcInit", nameOf(hVessel), {{"fmodel", fmodel}});
    // The object is handed to the host here and comes back to ovcExit, which deletes it.
    return new Probe(hVessel, fmodel);
}

DLLCLBK void ovcExit(VESSEL *vessel)
{
    if (!vessel)
        return;
    // The cast holds because ovcInit creates nothing but Probes. The name is read before the
    // delete, as it comes from the object.
    auto *p = static_cast<Probe *>(vessel);
    report("ovcExit", p->name());
    delete p;
}

DLLCLBK int GetModuleVersion()
{
    static char date[] = "Dec 22 2026";
    return Date2Int(date);
}

DLLCLBK void secInit(HWND hEditor, OBJHANDLE hVessel)
{
    report("secInit", nameOf(hVessel), {{"editor", sim::handleJson(hEditor)}});
    EditorPageSpec spec{};
    std::strcpy(spec.btnlabel, "Probe");
    spec.hDLL = g_instance;
    spec.ResId = 400;
    spec.TabProc = PageProc;
    // SendMessage returns only after the editor has handled the message, so the spec may live on
    // this stack.
    SendMessageA(hEditor, WM_USER, 2, LPARAM(&spec));
}
