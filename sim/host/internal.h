// The session as the stand-ins' own entry points use it, beside what host.h
// gives the runner and the tests: the vessels behind the handles modules
// hold, the loaded modules, the dialogs and editor pages modules open, the
// scenario block a vessel is reading, and which vessel's callback runs.
// Included by sim/host and the payload library, and by tests of these
// internals only; the runner drives a session through host.h alone.
#ifndef PALVANE_SIM_HOST_INTERNAL_H
#define PALVANE_SIM_HOST_INTERNAL_H

#include "host.h"

#include <optional>

namespace sim {

class SIMAPI HostInternals {
public:
    explicit HostInternals(Host &host) : host_(host) {}
    HostInternals(const HostInternals &) = delete;
    HostInternals &operator=(const HostInternals &) = delete;
    // The session that runs now; null when there is none.
    static HostInternals *current();
    Host &host() const { return host_; }

    // The vessel behind a handle: a living one or null, or any the session
    // made, also one that is gone.
    SimVessel *vesselOf(const void *handle) const;
    SimVessel *anyVesselOf(const void *handle) const;
    std::vector<Module *> moduleList() const;
    bool isModuleInstance(HINSTANCE inst) const;

    // While a vessel reads its block: the block, and the scenario's name and
    // the line handed out last (for notices about that line).
    ScenarioFile *reading() const;
    bool readingAt(std::string &file, int &line) const;
    void noteError(const std::string &message); // the first kept: a bad standard line
    void addPendingAttach(const PendingAttach &p);

    // Control dialogs opened with oapiOpenDialogEx.
    Dialog *openDialog(HINSTANCE inst, int id, DLGPROC proc, DWORD flags, void *context);
    void dialogGone(Dialog *d);
    Dialog *findDialog(HWND w) const;

    // The scenario editor's window and pages.
    Editor *editor() const;
    SimVessel *editorVessel() const;
    void addEditorPage(const EditorPageSpec *spec);

private:
    Host &host_;
};

// Runs a vessel callback: module code inside a ModuleScope, and the host
// knows which vessel is being called back.
struct SIMAPI CallbackScope {
    CallbackScope(Host &host, SimVessel *v);
    ~CallbackScope();
    Host &host;
    SimVessel *previous;
    bool module;
    std::optional<ModuleScope> scope;
};

} // namespace sim

#endif
