// The stand-in simulator's session: one scenario, its vessels, time, focus,
// MFDs, HUD, dialogs and the scenario editor, driven by the runner or a test.
// What the stand-ins' own entry points use of it besides is in internal.h.
// Models what a module relies on from the simulator; leaves out physics
// beyond drifting positions and the places and turns of attached vessels,
// planets, time acceleration, panels, cockpits and the simulator's own
// dialogs.
#ifndef PALVANE_SIM_HOST_H
#define PALVANE_SIM_HOST_H

#include "finder.h"
#include "journal.h"
#include "vessels.h"
#include "world.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Bad input: reported as "FILE:LINE: message".
class SIMAPI InputError : public std::runtime_error {
public:
    InputError(const std::string &file, int line, const std::string &message);
    std::string file;
    int line;
    std::string message;
};

// The lines of the simulator pilots fly, which draw a vessel's HUD each its
// own way. Every line first asks a vessel built on VESSEL3 to draw on a
// sketchpad; when it answers false, or the vessel is a VESSEL2, the 2016
// release and the 2024 release's classic program (DirectX 7) hand it the
// sketchpad's device context through VESSEL2's callback. The 2024 release
// with a graphics client and the current version have no device context to
// offer. Every other callback is called alike in all of them.
enum class HostLine { V2016, V2024Classic, V2024, Current };
// "2016", "2024-classic", "2024", "current".
SIMAPI const char *hostLineName(HostLine line);
SIMAPI bool parseHostLine(const std::string &text, HostLine &out);
SIMAPI const char *hostLineChoices(); // "2016|2024-classic|2024|current"

struct HostOptions {
    // Simulator root; empty: the nearest folder above the scenario that holds
    // Config/Vessels.
    std::string root;
    // Second place for class files and modules (the runner's own folder).
    std::string ownDir;
    // Modules linked into the calling executable, by module name: used
    // instead of loading Modules/<name> when a class names them.
    std::map<std::string, ModuleExports> linkedModules;
    int hudWidth = 1024, hudHeight = 768;
    bool hud = true;
    // Last place for class files: the stand-in's own of the simulator's
    // stock ships (the runner's Stock folder). A class found only there is
    // told in a notice.
    std::string stockDir = "";
    HostLine line = HostLine::Current;
};

// A key press: the host's key code and the modifier keys held with it.
struct KeyPress {
    DWORD code = 0;
    std::vector<DWORD> held; // key codes of the modifiers (0x1D, 0x2A, ...)
    std::string text;        // as written, for records
};
// Parses "J", "Ctrl+1", "RCtrl+0", "Ctrl+Space", "Shift+J", "Alt+J", "KP1",
// "0x24", "Ctrl+0x24"; false when the text names no key.
SIMAPI bool parseKey(const std::string &text, KeyPress &out);

// Outcome of a pilot's or an author's action on a window.
enum class Action {
    Done,
    Unchanged,
    Disabled,
    NoWindow,
    NoControl,
    WrongKind,
    NoButton,
    NoItem,
    NoPage
};
SIMAPI const char *actionText(Action a);
// Empty, blanks or ':' in it, or longer than 255 characters: error set.
SIMAPI bool validVesselName(const std::string &name, std::string *error);

struct Dialog;
struct Editor;
class HudSketchpad;
struct Chunk;
struct ScenarioFile;
struct PendingAttach;
class HostInternals;

class SIMAPI Host {
public:
    explicit Host(HostOptions options = {});
    ~Host(); // ends the session
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;
    static Host *current();

    // Reads a scenario and resolves every class it uses (loading modules).
    // Throws InputError.
    void load(const std::string &path);
    void loadText(const std::string &text, const std::string &name = "scenario",
                  const std::string &dir = ".");
    // Only reads the scenario's layout and blocks: no class, no module
    // (palvane-sim check). Throws InputError when it cannot be read.
    void read(const std::string &path);
    // Creates the vessels in file order, then the focus, the saved links and
    // post-creation.
    // Throws InputError for bad standard lines met while vessels read their
    // blocks.
    void start();
    void frame(double dt);
    // Destroys every vessel and unloads the modules.
    void end();

    double time() const { return simt_; }
    // What oapiGetSimTime answers: the time, but during a post-step the
    // start of the step, as in the simulator (whose whole state reads as of
    // then until the step ends).
    double apiTime() const { return postStep_ ? stepStart_ : simt_; }
    bool inPostStep() const { return postStep_; }
    double mjd() const;
    long frames() const { return frames_; }

    // Vessels, in creation order (also those that are gone).
    const std::vector<std::unique_ptr<SimVessel>> &all() const { return vessels_.all(); }
    // A living vessel, its name matched ignoring case.
    SimVessel *find(std::string_view name) const { return vessels_.find(name); }
    const std::vector<SimVessel *> &living() const { return vessels_.living(); } // creation order
    SimVessel *focus() const { return focus_; }
    bool setFocus(SimVessel *v); // false when v is not a living vessel
    // Resolves a class (loading its module); throws InputError with file and
    // line of the asker.
    VesselClass *findClass(const std::string &name, const std::string &file = "", int line = 0);
    // Reads a class file without loading its module.
    VesselClass *readClass(const std::string &name, const std::string &file = "", int line = 0);
    // A vessel that appears while the simulation runs, as the simulator's
    // oapiCreateVessel makes one at the state of the focus vessel (else of
    // the first): there, linked to nothing, its class's tanks full. Null when
    // the name is taken or the class unknown (error set).
    SimVessel *create(const std::string &name, const std::string &cls, std::string *error);
    // The vessel goes now, the focus passing to the nearest other vessel, as
    // at the end of a frame in the simulator; false when it is not there.
    bool remove(SimVessel *v);
    // As the simulator's oapiDeleteVessel: the vessel stays, found and
    // stepped, until the end of the frame that runs next (or that runs now,
    // when asked from a callback), and goes then as remove() has it go.
    bool deleteVessel(SimVessel *v);

    // Keys go to the focus vessel; returns the down press's answer.
    int key(const KeyPress &k);
    int mfdMode(int id) const;
    void openMfd(int mode, int id);

    void setLine(HostLine line) { options_.line = line; }
    HostLine line() const { return options_.line; }
    void setHud(bool on) { hudOn_ = on; }
    bool hudDrawn() const { return hudDrawn_; }
    Json hudJson() const;
    // False when no HUD was drawn or the picture cannot be written (then
    // `error`, if given, says why).
    bool writeHudPng(const std::string &path, std::string *error = nullptr) const;

    Json vesselJson(const SimVessel *v) const;

    // The scenario as the simulator would save it now.
    std::string saveText();
    // Empty when every living vessel's position and velocity can be written
    // as finite numbers, so that a save loads again; else why not.
    std::string unsaveable() const;
    // Written whole to a new temporary file beside `path`, then renamed
    // into place; false with error text when that fails or when `path` is
    // one of the input files.
    bool save(const std::string &path, std::string *error);
    // Throws InputError at the vessel's RVEL line (or its block's) when a
    // free vessel flying until `until` leaves what a double holds, so that
    // no save of the run could be loaded again.
    void checkReach(double until) const;
    // Every file the session has read so far: the scenario, class files,
    // modules and their dialog templates. A save never writes over one, nor
    // over any other file the process has read (files.h).
    std::vector<std::string> inputFiles() const;
    // The folders the session finds class files and modules in: Config and
    // Modules of the root and of the runner's folder, and the stock classes.
    std::vector<std::string> inputFolders() const;
    std::vector<std::string> scenarioVesselNames() const;
    struct Block;
    const std::vector<Block> &blocks() const { return blocks_; }
    const std::string &scenarioName() const { return scenarioName_; }
    const std::string &focusName() const { return focusName_; }
    int focusLine() const { return focusLine_; }

    // Control dialogs opened by modules.
    HWND dialogOf(const SimVessel *v) const;
    Json dialogJson(const SimVessel *v) const;
    // The caption's close (IDCANCEL) or help (IDHELP) button.
    Action dialogFrameButton(const SimVessel *v, int command);

    // Scenario editor.
    Action openEditor(SimVessel *v);
    Action editorPage(const std::string &label);
    HWND editorPageWindow() const;
    Json editorJson() const;
    Action editorHelp();
    void closeEditor();
    bool editorOpen() const;

private:
    void readText(const std::string &path, std::string &text);
    // Reads a scenario's text into the layout, the blocks and the focus.
    class ScenarioReader;
    void parse(const std::string &text, const std::string &name);
    // parse, a read that runs out of memory an InputError at line 0.
    void parseWhole(const std::string &text, const std::string &name);
    void createVessel(SimVessel *v, const Block *b);
    void closeDialogs();
    void closeDialogsOf(const SimVessel *v);
    void freeHud();
    void resolveAttachments();
    void drawHud();
    void integrate(double dt);
    // The file under the root, then in the runner's own folder, then (for a
    // class file) among the stock classes; `fromStock` tells whether the
    // first one found is a stock class's.
    std::vector<std::string> searchFiles(const std::string &rel, bool stock = false,
                                         bool *fromStock = nullptr);
    // The folders searchFiles looks in, as messages name them.
    std::string searched(bool stock) const;
    Module *loadModule(const VesselClass &c); // null: not there or not loadable
    void checkFocus() const;

    HostOptions options_;
    std::string scenarioPath_, scenarioName_, dir_;
    std::vector<Chunk> layout_;
    std::vector<Block> blocks_;
    std::vector<PendingAttach> pending_;
    std::string focusName_;
    int focusLine_ = 0;
    std::vector<std::string> focusLines_; // the focus section's other lines
    double mjd0_ = 51544.5;
    std::vector<std::unique_ptr<VesselClass>> classes_;
    FileFinder finder_;
    std::vector<std::unique_ptr<Module>> modules_;
    VesselIndex vessels_;
    // Its object goes (the module's by ovcExit, the host's own deleted) and
    // the vessel is gone.
    void destroyVessel(SimVessel *v);
    void markGone(SimVessel *v);
    // remove() but for the "delete" event, which deleteVessel told already.
    void kill(SimVessel *v, bool tell);
    std::vector<SimVessel *> doomed_; // deleteVessel's, gone at the frame's end
    SimVessel *focus_ = nullptr;
    SimVessel *inCallback_ = nullptr;
    ScenarioFile *reading_ = nullptr;
    double simt_ = 0.0;
    bool postStep_ = false;
    double stepStart_ = 0.0;
    long frames_ = 0;
    double dt_ = 0.0, baseTime_ = 0.0;
    long baseFrame_ = 0;
    int mfd_[2] = {1, 2};
    bool started_ = false, ended_ = false;
    std::string firstError_;
    int errorLine_ = 0;

    bool hudOn_ = true, hudDrawn_ = false;
    HDC hudDC_ = nullptr;
    std::unique_ptr<HudSketchpad> hudSketchpad_; // over hudDC_
    HBITMAP hudBitmap_ = nullptr;
    void *hudBits_ = nullptr;
    SimVessel *hudVessel_ = nullptr;

    std::vector<std::unique_ptr<Dialog>> dialogs_;
    std::unique_ptr<Editor> editor_;

    // What the stand-ins' entry points use besides (internal.h).
    std::unique_ptr<HostInternals> internals_;
    friend class HostInternals;
    friend struct CallbackScope;
};

} // namespace sim

#endif
