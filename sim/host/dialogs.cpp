// Dialogs that modules open through the host (oapiOpenDialogEx): made from
// the module's template with CreateDialogParamA and the host's wrapper
// procedure, which hands WM_INITDIALOG the module's context and keeps the
// host's state of it on the window. The caption's close (flag 2) and help (flag 4)
// buttons send WM_COMMAND IDCANCEL / IDHELP. Leaves out dialog positions,
// the simulator's dialog styling and modal dialogs.
#include "controls.h"
#include "ui.h"
#include "win32calls.h"

#if !defined(_WIN32)
#include "win32subset.h"
// Lets openDialog add the subset's own account of a failed template to its event; a native Win32
// build leaves that field out.
#define PALVANE_HAVE_SUBSET 1
#endif

namespace sim {

namespace {

HostInternals *internals() { return HostInternals::current(); }

// Runs for every window openDialog makes. A message that finds no Dialog record gets FALSE, a
// dialog procedure's "not handled".
INT_PTR CALLBACK dialogWrapper(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Dialog *d = windowState<Dialog>(w, msg, lp);
    if (!d || !d->proc)
        return FALSE;
    // Storing the handle here, before CreateDialogParamA returns, lets the module's own
    // WM_INITDIALOG code call oapiGetDialogContext, which looks records up by handle. The lParam
    // held the Dialog record until now; the module gets its context instead.
    if (msg == WM_INITDIALOG) {
        d->hwnd = w;
        lp = LPARAM(d->context);
    }
    INT_PTR r = callProc(d->proc, d->module, w, msg, wp, lp);
    // The record is detached only after the module's procedure has run, so its WM_DESTROY code can
    // still look up the context.
    if (msg == WM_DESTROY && internals())
        internals()->dialogGone(d);
    return r;
}

} // namespace

INT_PTR callProc(DLGPROC proc, bool module, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!module)
        return proc(w, msg, wp, lp);
    // The scope lasts until the procedure returns, so it covers the whole call; procedures outside
    // a module run without one.
    ModuleScope scope;
    return proc(w, msg, wp, lp);
}

bool HostInternals::isModuleInstance(HINSTANCE inst) const
{
    for (auto &m : host_.modules_)
        if (m->instance == inst)
            return true;
    return false;
}

Dialog *HostInternals::openDialog(HINSTANCE inst, int id, DLGPROC proc, DWORD flags, void *context)
{
    if (!proc)
        return nullptr;
    // Context is not compared: the same template and procedure count as open even when asked for
    // with another context. Records of closed dialogs have a null handle and don't block.
    if (!(flags & DLG_ALLOWMULTI))
        for (auto &d : host_.dialogs_)
            if (d->hwnd && d->inst == inst && d->resource == id && d->proc == proc)
                return nullptr; // already open
    auto d = std::make_unique<Dialog>();
    d->inst = inst;
    d->resource = id;
    d->proc = proc;
    d->flags = flags;
    d->context = context;
    d->module = isModuleInstance(inst);
    // The context is only compared as an address, never dereferenced, so a module may pass any
    // pointer. One that equals neither of a vessel's two interface pointers falls through to
    // inCallback_.
    for (auto &v : host_.vessels_.all())
        if (!v->gone && v->iface &&
            (static_cast<void *>(v->iface) == context ||
             static_cast<void *>(v->callbacks) == context))
            d->vessel = v.get();
    if (!d->vessel)
        d->vessel = host_.inCallback_;
    Dialog *rec = d.get();
    // The record must be stored before the window is made, because creation already sends messages
    // to dialogWrapper. Growing the vector moves the owning pointers, not the Dialog, so rec stays
    // valid.
    host_.dialogs_.push_back(std::move(d));
    HWND w = CreateDialogParamA(inst, MAKEINTRESOURCEA(id), nullptr, dialogWrapper, LPARAM(rec));
    if (!w) {
        rec->hwnd = nullptr;
#if defined(PALVANE_HAVE_SUBSET)
        emitEvent("dialog-failed", {{"resource", id}, {"error", win32::lastResourceError()}});
#else
        emitEvent("dialog-failed", {{"resource", id}});
#endif
        return nullptr;
    }
    rec->hwnd = w;
    ShowWindow(w, SW_SHOW);
    return rec;
}

void HostInternals::dialogGone(Dialog *d) { d->hwnd = nullptr; }

Dialog *HostInternals::findDialog(HWND w) const
{
    // Closed records hold a null handle, so without this test a null argument would match one of
    // them.
    if (!w)
        return nullptr;
    for (auto &d : host_.dialogs_)
        if (d->hwnd == w)
            return d.get();
    return nullptr;
}

HWND Host::dialogOf(const SimVessel *v) const
{
    // Searched from the back, so the dialog opened last answers for a vessel that has several
    // open.
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
        if ((*it)->hwnd && (*it)->vessel == v)
            return (*it)->hwnd;
    return nullptr;
}

Json Host::dialogJson(const SimVessel *v) const
{
    HWND w = dialogOf(v);
    Json j = Json::object();
    j["vessel"] = v->name;
    j["title"] = w ? Json(windowText(w)) : Json(nullptr);
    j["controls"] = w ? controlsJson(w) : Json::object();
    return j;
}

Action Host::dialogFrameButton(const SimVessel *v, int command)
{
    HWND w = dialogOf(v);
    Dialog *d = internals_->findDialog(w);
    if (!d)
        return Action::NoWindow;
    // With flags 2 (close only), IDHELP needs 4, and 2 & 4 is 0, so the answer is NoButton;
    // IDCANCEL needs 2 and is sent.
    DWORD needs = command == IDHELP ? DLG_CAPTIONHELP : DLG_CAPTIONCLOSE;
    if (!(d->flags & needs))
        return Action::NoButton;
    sendCommand(w, command);
    return Action::Done;
}

void Host::closeDialogsOf(const SimVessel *v)
{
    // A null v closes every dialog. The loop goes by index and rereads the size because
    // DestroyWindow runs module code, which may open another dialog and grow the vector.
    for (size_t i = 0; i < dialogs_.size(); ++i) {
        Dialog *d = dialogs_[i].get();
        if (!d->hwnd || (v && d->vessel != v))
            continue;
        // A dialog its vessel left open outlives it: its context is gone.
        if (v)
            d->context = nullptr;
        DestroyWindow(d->hwnd);
    }
}

void Host::closeDialogs() { closeDialogsOf(nullptr); }

} // namespace sim

using namespace sim;

HWND oapiOpenDialogEx(HINSTANCE hDLLInst, int resourceId, DLGPROC msgProc, DWORD flag,
                      void *context)
{
    SIM_SEAM("host", "oapiOpenDialogEx", handleJson(hDLLInst), resourceId,
             handleJson(reinterpret_cast<void *>(msgProc)), flag, handleJson(context));
    Dialog *d = internals() ? internals()->openDialog(hDLLInst, resourceId, msgProc, flag, context)
                            : nullptr;
    return d ? d->hwnd : nullptr;
}

void oapiCloseDialog(HWND hDlg)
{
    SIM_SEAM("host", "oapiCloseDialog", handleJson(hDlg));
    // Only a handle with an open record is destroyed; any other window is left alone.
    if (internals() && internals()->findDialog(hDlg))
        DestroyWindow(hDlg);
}

void *oapiGetDialogContext(HWND hDlg)
{
    SIM_SEAM("host", "oapiGetDialogContext", handleJson(hDlg));
    Dialog *d = internals() ? internals()->findDialog(hDlg) : nullptr;
    return d ? d->context : nullptr;
}

INT_PTR oapiDefDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    SIM_SEAM("host", "oapiDefDialogProc", handleJson(hDlg), uMsg, lParamJson(0, LPARAM(wParam)),
             lParamJson(uMsg, lParam));
    return FALSE;
}
