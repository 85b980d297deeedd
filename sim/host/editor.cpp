// The scenario editor as far as modules take part in it: a host window that
// takes pages (WM_USER, LOWORD(wParam) 2, lParam an EditorPageSpec) while
// the secInit of the library that the vessel's class file names as its
// EditorModule runs, one page shown at a time, and for every page the host's
// wrapper procedure, which answers WM_USER / 4 with the edited vessel's
// handle. Leaves out the editor's own pages (vessel list, creation, state
// forms) and its buttons other than the page labels.
#include "controls.h"
#include "text.h"
#include "ui.h"

#include <cstring>

namespace sim {

namespace {

const char *const editorClass = "PalvaneSimScenarioEditor";
constexpr WORD addPage = 2, editedVessel = 4;

HostInternals *internals() { return HostInternals::current(); }

void answerVessel(LPARAM lp)
{
    // Without an open editor the asker gets null instead of keeping what its variable held; a null
    // address is skipped.
    Editor *e = internals() ? internals()->editor() : nullptr;
    if (lp)
        *reinterpret_cast<OBJHANDLE *>(lp) = e ? e->vessel : nullptr;
}

INT_PTR CALLBACK pageWrapper(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    EditorPage *p = windowState<EditorPage>(w, msg, lp);
    if (!p)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        p->hwnd = w;
        Editor *e = internals() ? internals()->editor() : nullptr;
        // The page gets the edited vessel as its init parameter, in place of the EditorPage
        // pointer. openEditor sets the vessel before a page can be added.
        lp = LPARAM(e ? e->vessel : nullptr);
    }
    // Answered before the module's procedure is called, so that procedure does not see the
    // request.
    if (msg == WM_USER && LOWORD(wp) == editedVessel) {
        answerVessel(lp);
        return TRUE;
    }
    INT_PTR r = callProc(p->proc, p->module, w, msg, wp, lp);
    // Cleared after the module has handled the message. The record stays in pages, and the null
    // handle keeps editorPage from showing it and closeEditor from destroying it again.
    if (msg == WM_DESTROY)
        p->hwnd = nullptr;
    return r;
}

LRESULT CALLBACK editorProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_USER && LOWORD(wp) == addPage) {
        internals()->addEditorPage(reinterpret_cast<const EditorPageSpec *>(lp));
        return TRUE;
    }
    if (msg == WM_USER && LOWORD(wp) == editedVessel) {
        answerVessel(lp);
        return TRUE;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

#if defined(_WIN32)
const char *const moduleSuffix = ".dll";
#else
const char *const moduleSuffix = ".so";
#endif

// A library name as LoadLibraryA takes it: without ".dll", the name it
// stands for ignoring case.
std::string stem(std::string name, const char *suffix)
{
    size_t n = std::strlen(suffix);
    if (name.size() > n && iequals(name.substr(name.size() - n), suffix))
        name.resize(name.size() - n);
    return name;
}

std::string fileName(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The secInit of the library a class file names as its EditorModule, found
// as the simulator's LoadLibrary(name) finds it: a module of the session
// whose file has that name, or else what LoadLibraryA finds, which looks
// beside the host's executable and never in the module folder. A library
// loaded for it is kept in `loaded` until the editor closes.
void (*editorEntry(const VesselClass &c, const std::string &vessel, HMODULE &loaded))(HWND,
                                                                                      OBJHANDLE)
{
    auto missing = [&](const std::string &why) {
        notice(c.file, c.editorModuleLine,
               "EditorModule " + c.editorModule + " " + why +
                   ": the scenario editor adds no page of its own for " + vessel);
        return nullptr;
    };
    const std::string name = c.editorModule;
    if (name.find_first_of("/\\") == std::string::npos)
        for (Module *m : internals()->moduleList()) {
            std::string own = m->path.empty() ? m->name : stem(fileName(m->path), moduleSuffix);
            if (iequals(own, stem(name, ".dll")))
                return m->exports.secInit ? m->exports.secInit : missing("has no secInit");
        }
    loaded = LoadLibraryA(name.c_str());
    if (!loaded)
        return missing("is not a module the simulator has loaded, nor a library beside it");
    auto entry = reinterpret_cast<void (*)(HWND, OBJHANDLE)>(
        reinterpret_cast<void *>(GetProcAddress(loaded, "secInit")));
    return entry ? entry : missing("has no secInit");
}

} // namespace

Editor *HostInternals::editor() const { return host_.editor_.get(); }

void HostInternals::addEditorPage(const EditorPageSpec *spec)
{
    Editor *e = editor();
    if (!e || !spec || !spec->TabProc)
        return;
    auto p = std::make_unique<EditorPage>();
    // The label, like the other fields, is copied, so the spec need not outlive this call. strnlen
    // bounds the read for a label that fills its array and has no terminator.
    p->label.assign(spec->btnlabel, strnlen(spec->btnlabel, sizeof spec->btnlabel));
    p->inst = spec->hDLL;
    p->resource = spec->ResId;
    p->proc = spec->TabProc;
    p->module = isModuleInstance(spec->hDLL);
    EditorPage *rec = p.get();
    e->pages.push_back(std::move(p));
    HWND w = CreateDialogParamA(rec->inst, MAKEINTRESOURCEA(rec->resource), e->window, pageWrapper,
                                LPARAM(rec));
    // A failed page leaves no record, so its label is neither listed in the editor event nor
    // selectable. The failure event goes out first, since pop_back frees rec.
    if (!w) {
        emitEvent("editor-page-failed", {{"page", rec->label}, {"resource", rec->resource}});
        e->pages.pop_back();
        return;
    }
    rec->hwnd = w;
    // Hidden until chosen; openEditor shows the first page once secInit has returned.
    ShowWindow(w, SW_HIDE);
}

Action Host::openEditor(SimVessel *v)
{
    if (!internals_->vesselOf(v))
        return Action::NoWindow;
    closeEditor();
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = editorProc;
        wc.lpszClassName = editorClass;
        registered = RegisterClassA(&wc) != 0;
    }
    editor_ = std::make_unique<Editor>();
    editor_->vessel = v;
    editor_->window = CreateWindowExA(0, editorClass, "Scenario Editor", WS_OVERLAPPEDWINDOW, 0, 0,
                                      540, 600, nullptr, nullptr, nullptr, nullptr);
    if (!editor_->window) {
        editor_.reset();
        return Action::NoWindow;
    }
    nameHandle(editor_->window, "editor");
    const VesselClass &c = *v->cls;
    void (*entry)(HWND, OBJHANDLE) = nullptr;
    if (!c.editorModule.empty())
        entry = editorEntry(c, v->name, editor_->library);
    else if (c.module && c.module->exports.secInit)
        notice(c.file, 0,
               "no EditorModule: the scenario editor does not call the secInit of module " +
                   c.module->name + ", so " + v->name + " gets no page of its own");
    if (entry) {
        ModuleScope scope;
        entry(editor_->window, v);
    }
    Json labels = Json::array();
    for (auto &p : editor_->pages)
        labels.push_back(p->label);
    emitEvent("editor", {{"vessel", v->name}, {"pages", labels}});
    if (!editor_->pages.empty())
        editorPage(editor_->pages.front()->label);
    return Action::Done;
}

Action Host::editorPage(const std::string &label)
{
    if (!editor_)
        return Action::NoWindow;
    for (auto &p : editor_->pages) {
        // The first page with this label and a live window wins, so of two pages labelled alike
        // the second is reached only when the first one's window is gone.
        if (p->label != label || !p->hwnd)
            continue;
        if (editor_->current && editor_->current != p.get() && editor_->current->hwnd)
            ShowWindow(editor_->current->hwnd, SW_HIDE);
        editor_->current = p.get();
        ShowWindow(p->hwnd, SW_SHOW);
        return Action::Done;
    }
    return Action::NoPage;
}

HWND Host::editorPageWindow() const
{
    return editor_ && editor_->current ? editor_->current->hwnd : nullptr;
}

Json Host::editorJson() const
{
    Json j = Json::object();
    j["vessel"] = editor_ ? Json(editor_->vessel->name) : Json(nullptr);
    j["page"] = editor_ && editor_->current ? Json(editor_->current->label) : Json(nullptr);
    HWND w = editorPageWindow();
    j["controls"] = w ? controlsJson(w) : Json::object();
    return j;
}

Action Host::editorHelp()
{
    HWND w = editorPageWindow();
    if (!w)
        return Action::NoWindow;
    sendCommand(w, IDHELP);
    return Action::Done;
}

bool Host::editorOpen() const { return editor_ != nullptr; }

SimVessel *HostInternals::editorVessel() const { return editor() ? editor()->vessel : nullptr; }

void Host::closeEditor()
{
    if (!editor_)
        return;
    for (auto &p : editor_->pages)
        if (p->hwnd)
            DestroyWindow(p->hwnd);
    if (editor_->window)
        DestroyWindow(editor_->window);
    if (editor_->library)
        FreeLibrary(editor_->library);
    editor_.reset();
}

} // namespace sim
