// Host interface of the simulator, as far as the deck module and the stand-in
// payload library use it. Our own declarations: names, argument types and
// order agree with the simulator's SDK so that a build against the real SDK
// only swaps the include folder.
#ifndef PALVANE_HOST_ORBITER_SDK_H
#define PALVANE_HOST_ORBITER_SDK_H

#include <windows.h>

// Module exports are plain C names; the host's own functions and the VESSEL
// classes are imported from the host executable.
#if defined(_WIN32)
#define DLLCLBK extern "C" __declspec(dllexport)
#if defined(PALVANE_HOST_BUILD)
// Chosen when the host itself is built with PALVANE_HOST_BUILD defined. The module then takes the
// other branch and imports the same names, so one set of declarations serves both sides of the
// boundary.
#define OAPIFUNC __declspec(dllexport)
#else
#define OAPIFUNC __declspec(dllimport)
#endif
#else
// Default visibility keeps these symbols findable by the dynamic loader even when the module is
// compiled with hidden visibility, which is what dllexport achieves on Windows. The extern "C"
// part keeps the names unmangled for a lookup by name.
#define DLLCLBK extern "C" __attribute__((visibility("default")))
#define OAPIFUNC __attribute__((visibility("default")))
#endif

typedef void *OBJHANDLE;
typedef void *ATTACHMENTHANDLE;
typedef void *FILEHANDLE;
typedef void *VISHANDLE;
typedef void *SURFHANDLE;
typedef void *PANELHANDLE;

// The array and the named members share storage: data[0] is x, data[1] is y and data[2] is z. A
// loop over the axes and code that uses the names therefore see the same values.
typedef union {
    double data[3];
    struct {
        double x, y, z;
    };
} VECTOR3;

inline VECTOR3 _V(double x, double y, double z)
{
    VECTOR3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

// Scale converts angles to pixels: with Scale at 20, a mark 5 degrees from the centre lies 100
// pixels from CX or CY.
typedef struct {
    int W, H;     // HUD size in pixels
    int CX, CY;   // HUD centre
    double Scale; // pixels per degree
    int Markersize;
} HUDPAINTSPEC;

// Holds pointers and no text, so the strings must outlive the oapiOpenHelp call that gets the
// structure. The members are plain char pointers, so a string literal needs a cast or a writable
// array.
typedef struct {
    char *helpfile;
    char *topic;
    char *toc;
    char *index;
} HELPCONTEXT;

// A page of the scenario editor, handed over with WM_USER / 2.
typedef struct {
    // The terminating null counts, which leaves 31 characters for the label.
    char btnlabel[32];
    // ResId is looked up among this module's resources, so it must be the instance of the module
    // that carries the dialog template, not that of the host.
    HINSTANCE hDLL;
    WORD ResId;
    DLGPROC TabProc;
} EditorPageSpec;

#define DLG_ALLOWMULTI 0x1
#define DLG_CAPTIONCLOSE 0x2
#define DLG_CAPTIONHELP 0x4

// Module entry glue and version helper.
OAPIFUNC void InitLib(HINSTANCE hModule);
// The parameter is not const, which is why the version export keeps its date in a char array and
// does not pass a literal.
OAPIFUNC int Date2Int(char *date);

// Vessels.
class VESSEL;
OAPIFUNC OBJHANDLE oapiGetVesselByName(char *name);
OAPIFUNC VESSEL *oapiGetVesselInterface(OBJHANDLE hVessel);
OAPIFUNC OBJHANDLE oapiGetVesselByIndex(int index);
// The count is unsigned while oapiGetVesselByIndex takes an int. Indices start at 0, so the last
// vessel is at count - 1, and that subtraction wraps round if the count is 0.
OAPIFUNC DWORD oapiGetVesselCount();
OAPIFUNC void oapiGetObjectName(OBJHANDLE hObj, char *name, int n);
OAPIFUNC OBJHANDLE oapiGetFocusObject();
OAPIFUNC OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);
OAPIFUNC double oapiGetSimTime();

// Scenario files.
OAPIFUNC bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line);
OAPIFUNC void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string);
OAPIFUNC void oapiWriteScenario_int(FILEHANDLE scn, char *item, int i);
OAPIFUNC void oapiWriteScenario_float(FILEHANDLE scn, char *item, double d);
OAPIFUNC void oapiWriteLine(FILEHANDLE file, char *line);

// Dialogs and help.
OAPIFUNC HWND oapiOpenDialogEx(HINSTANCE hDLLInst, int resourceId, DLGPROC msgProc, DWORD flag = 0,
                               void *context = 0);
OAPIFUNC void oapiCloseDialog(HWND hDlg);
OAPIFUNC void *oapiGetDialogContext(HWND hDlg);
OAPIFUNC INT_PTR oapiDefDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
OAPIFUNC bool oapiOpenHelp(HELPCONTEXT *hcontext);

// MFDs: mode 0 is "no display"; display 0 is the left, 1 the right.
#define MFD_NONE 0
#define MFD_LEFT 0
#define MFD_RIGHT 1
OAPIFUNC int oapiGetMFDMode(int id);
OAPIFUNC void oapiOpenMFD(int mode, int id);

// Drawing on the HUD: a sketchpad the host hands to a vessel's HUD callback,
// and fonts made for it. A module calls only the sketchpad's entries up to
// Text: those come first, in this order, in every version of the host;
// the later ones sit in different places in different versions, so they are
// not declared here.
enum FontStyle { FONT_NORMAL = 0, FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };

namespace oapi {

class Pen;
class Brush;

// A font of the host's; a module only hands it back.
class Font {
public:
    virtual ~Font() {}

protected:
    Font() {}
};

class Sketchpad {
public:
    enum TAlign_horizontal { LEFT, CENTER, RIGHT };
    enum TAlign_vertical { TOP, BASELINE, BOTTOM };
    enum BkgMode { BK_TRANSPARENT, BK_OPAQUE };

    virtual ~Sketchpad() {}
    // Each returns what was in force before.
    virtual Font *SetFont(Font *font) = 0;
    virtual Pen *SetPen(Pen *pen) = 0;
    virtual Brush *SetBrush(Brush *brush) = 0;
    virtual void SetTextAlign(TAlign_horizontal tah = LEFT, TAlign_vertical tav = TOP) = 0;
    virtual DWORD SetTextColor(DWORD col) = 0; // 0x00BBGGRR
    virtual DWORD SetBackgroundColor(DWORD col) = 0;
    virtual void SetBackgroundMode(BkgMode mode) = 0;
    virtual DWORD GetCharSize() = 0;
    virtual DWORD GetTextWidth(const char *str, int len = 0) = 0;
    virtual void SetOrigin(int x, int y) = 0;
    virtual void GetOrigin(int *x, int *y) const = 0;
    virtual bool Text(int x, int y, const char *str, int len) = 0;

protected:
    Sketchpad() {}
};

} // namespace oapi

OAPIFUNC oapi::Font *oapiCreateFont(int height, bool prop, char *face,
                                    FontStyle style = FONT_NORMAL);
OAPIFUNC void oapiReleaseFont(oapi::Font *font);

// Buffered key codes (the host's scan codes).
#define OAPI_KEY_ESCAPE 0x01
#define OAPI_KEY_1 0x02
#define OAPI_KEY_2 0x03
#define OAPI_KEY_3 0x04
#define OAPI_KEY_4 0x05
#define OAPI_KEY_5 0x06
#define OAPI_KEY_6 0x07
#define OAPI_KEY_7 0x08
#define OAPI_KEY_8 0x09
#define OAPI_KEY_9 0x0A
#define OAPI_KEY_0 0x0B
#define OAPI_KEY_MINUS 0x0C
#define OAPI_KEY_EQUALS 0x0D
#define OAPI_KEY_BACK 0x0E
#define OAPI_KEY_TAB 0x0F
#define OAPI_KEY_Q 0x10
#define OAPI_KEY_W 0x11
#define OAPI_KEY_E 0x12
#define OAPI_KEY_R 0x13
#define OAPI_KEY_T 0x14
#define OAPI_KEY_Y 0x15
#define OAPI_KEY_U 0x16
#define OAPI_KEY_I 0x17
#define OAPI_KEY_O 0x18
#define OAPI_KEY_P 0x19
#define OAPI_KEY_RETURN 0x1C
#define OAPI_KEY_LCONTROL 0x1D
#define OAPI_KEY_A 0x1E
#define OAPI_KEY_S 0x1F
#define OAPI_KEY_D 0x20
#define OAPI_KEY_F 0x21
#define OAPI_KEY_G 0x22
#define OAPI_KEY_H 0x23
#define OAPI_KEY_J 0x24
#define OAPI_KEY_K 0x25
#define OAPI_KEY_L 0x26
#define OAPI_KEY_LSHIFT 0x2A
#define OAPI_KEY_Z 0x2C
#define OAPI_KEY_X 0x2D
#define OAPI_KEY_C 0x2E
#define OAPI_KEY_V 0x2F
#define OAPI_KEY_B 0x30
#define OAPI_KEY_N 0x31
#define OAPI_KEY_M 0x32
#define OAPI_KEY_COMMA 0x33
#define OAPI_KEY_PERIOD 0x34
#define OAPI_KEY_SLASH 0x35
#define OAPI_KEY_RSHIFT 0x36
#define OAPI_KEY_LALT 0x38
#define OAPI_KEY_SPACE 0x39
#define OAPI_KEY_F1 0x3B
#define OAPI_KEY_F2 0x3C
#define OAPI_KEY_F3 0x3D
#define OAPI_KEY_F4 0x3E
#define OAPI_KEY_F5 0x3F
#define OAPI_KEY_F6 0x40
#define OAPI_KEY_F7 0x41
#define OAPI_KEY_F8 0x42
#define OAPI_KEY_F9 0x43
#define OAPI_KEY_F10 0x44
#define OAPI_KEY_NUMPAD7 0x47
#define OAPI_KEY_NUMPAD8 0x48
#define OAPI_KEY_NUMPAD9 0x49
#define OAPI_KEY_NUMPAD4 0x4B
#define OAPI_KEY_NUMPAD5 0x4C
#define OAPI_KEY_NUMPAD6 0x4D
#define OAPI_KEY_NUMPAD1 0x4F
#define OAPI_KEY_NUMPAD2 0x50
#define OAPI_KEY_NUMPAD3 0x51
#define OAPI_KEY_NUMPAD0 0x52
#define OAPI_KEY_F11 0x57
#define OAPI_KEY_F12 0x58
#define OAPI_KEY_RCONTROL 0x9D
#define OAPI_KEY_RALT 0xB8
#define OAPI_KEY_HOME 0xC7
#define OAPI_KEY_UP 0xC8
#define OAPI_KEY_PRIOR 0xC9
#define OAPI_KEY_LEFT 0xCB
#define OAPI_KEY_RIGHT 0xCD
#define OAPI_KEY_END 0xCF
#define OAPI_KEY_DOWN 0xD0
#define OAPI_KEY_NEXT 0xD1
#define OAPI_KEY_INSERT 0xD2
#define OAPI_KEY_DELETE 0xD3
#define KEYDOWN(kstate, key) (((kstate)[key] & 0x80) != 0)

struct SimVessel; // the host's own vessel record

// Interface to a vessel of the host. Every member is const, setters included.
// No virtual functions, and no destructor declared at all: the host exports
// none, and a declared one would be an import that no simulator satisfies.
class OAPIFUNC VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);
    // The interface the object is built on: 0 VESSEL, 1 VESSEL2, 2 VESSEL3.
    int Version() const { return version_; }

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
#endif
    const OBJHANDLE GetHandle() const;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    char *GetName() const;
    char *GetClassName() const;

    double GetSize() const;
    void SetSize(double size) const;
    double GetMass() const;
    double GetEmptyMass() const;
    void SetEmptyMass(double m) const;
    void GetPMI(VECTOR3 &pmi) const;
    void SetPMI(const VECTOR3 &pmi) const;
    void GetCrossSections(VECTOR3 &cs) const;
    void SetCrossSections(const VECTOR3 &cs) const;
    void GetCameraOffset(VECTOR3 &co) const;
    void SetCameraOffset(const VECTOR3 &co) const;
    void SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const;
    void EnableTransponder(bool enable) const;
    void AddForce(const VECTOR3 &F, const VECTOR3 &r) const;
    bool GetForceVector(VECTOR3 &F) const;

    void SaveDefaultState(FILEHANDLE scn) const;
    void ParseScenarioLineEx(char *line, void *status) const;

    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3 &pos, const VECTOR3 &dir,
                                      const VECTOR3 &rot, const char *id, bool loose = false) const;
    DWORD AttachmentCount(bool toparent) const;
    // The index counts within one direction, so the loop limit must come from AttachmentCount with
    // the same toparent value.
    ATTACHMENTHANDLE GetAttachmentHandle(bool toparent, DWORD i) const;
    const char *GetAttachmentId(ATTACHMENTHANDLE attachment) const;
    void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3 &pos, VECTOR3 &dir,
                             VECTOR3 &rot) const;
    void SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3 &pos, const VECTOR3 &dir,
                             const VECTOR3 &rot) const;
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    // The first attachment belongs to this vessel and the second to the child. Both have the same
    // type, so a swap compiles.
    bool AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment,
                     ATTACHMENTHANDLE child_attachment) const;
    bool DetachChild(ATTACHMENTHANDLE attachment, double vel = 0.0) const;

private:
    friend class VESSEL2;
    friend class VESSEL3;
    SimVessel *vessel_;
    short fmodel_;
    short version_;
};

// Vessel with callbacks; the vtable starts with clbkSetClassCaps and keeps
// the host's order.
class OAPIFUNC VESSEL2 : public VESSEL {
public:
    // VESSEL has no vtable and this class adds one, so a VESSEL pointer to the same object can
    // hold a different address. Convert with static_cast, not through void. Deleting through a
    // VESSEL pointer would also bypass the derived destructor, which is why ovcExit casts to
    // Palvane first.
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);

    // The host calls these by their place in the vtable. An override must repeat the signature
    // exactly, const included; otherwise it becomes a new function and the host keeps calling the
    // base version.
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    // The override reads lines with oapiReadScenario_nextline and gives those it does not know to
    // ParseScenarioLineEx, together with the same status pointer.
    virtual void clbkLoadStateEx(FILEHANDLE scn, void *status);
    virtual void clbkSetStateEx(const void *status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char *event_type,
                                   const char *event);
    virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, HDC hDC);
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    virtual void clbkAnimate(double simt);
    virtual int clbkConsumeDirectKey(char *kstate);
    // key is one of the OAPI_KEY codes and kstate can be tested with KEYDOWN for modifiers. A
    // nonzero result tells the host that the key is used up.
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char *kstate);
    virtual bool clbkLoadGenericCockpit();
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3 &p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

// VESSEL2 with seven more callbacks after its own, in the host's order, among
// them the HUD drawn on a sketchpad. Three hide VESSEL2's of the same name
// and stay so: Microsoft's layout groups a class's virtual functions of one
// name, so bringing VESSEL2's into this class would move them in its table.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif
class OAPIFUNC VESSEL3 : public VESSEL2 {
public:
    VESSEL3(OBJHANDLE hVessel, int fmodel = 1);

    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my, void *context);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void *context);
    virtual int clbkGeneric(int msgid = 0, int prm = 0, void *context = 0);
    virtual bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH);
    // True: the HUD is drawn; false: a host that offers one may call
    // VESSEL2's device-context callback after it.
    virtual bool clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *skp);
    virtual void clbkRenderHUD(int mode, const HUDPAINTSPEC *hps, SURFHANDLE hDefaultTex);
    virtual void clbkGetRadiationForce(const VECTOR3 &mflux, VECTOR3 &F, VECTOR3 &pos);
};
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
