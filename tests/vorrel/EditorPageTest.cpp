// The library's own page in the scenario editor.
#include "CarrierFixture.h"

#include "host/controls.h"
#include "host/ui.h"

namespace {

// Serves as the carrier module's secInit export, so opening the editor on a carrier leads here,
// and the library adds its page to the window passed on.
void CarrierEditor(HWND editor, OBJHANDLE vessel)
{
    Vorrel::DefineScenarioEditorPage(editor, vessel);
}

} // namespace

class EditorPageTest : public VorrelTest {
protected:
    void SetUp() override
    {
        // Gives a slot in each state: Crate1 exists and is attached in the first frame, Ghost1 is
        // no vessel of the scenario, so slot 2 keeps waiting, and no line names slot 1.
        Start("Crate1:Crate\nEND\n"
              "Carrier1:Carrier\n  PAYLOAD 0 Crate1\n  PAYLOAD 2 Ghost1\nEND\n");
        VESSEL *c = V("Carrier1");
        Vorrel::SetMaximumPayloadsNumber(c, 3);
        ASSERT_TRUE(
            Vorrel::SetSlotAttachmentParams(c, 1, _V(1.5, -2, 0), _V(0, 0, 1), _V(0, 1, 0)));
        ASSERT_TRUE(Vorrel::SetDetachSpeed(c, 1.0));
        // Boot leaves secInit unset, so it is put into the loaded module here, before a test opens
        // the editor.
        host->find("Carrier1")->cls->module->exports.secInit = CarrierEditor;
    }
    sim::Json Controls() { return host->editorJson()["controls"]; }
};

TEST_F(EditorPageTest, PageListsTheSlotsWithTheirPlaces)
{
    sim::Capture capture(false);
    ASSERT_EQ(host->openEditor(host->find("Carrier1")), sim::Action::Done);
    auto opened = capture.events("editor");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["pages"], sim::Json::array({"Vorrel"}));
    EXPECT_EQ(capture.events("editor-page-failed").size(), 0u);

    sim::Json controls = Controls();
    EXPECT_EQ(controls["3001"]["text"], "Payload slots of Carrier1");
    // Rows count from 1 where the calls count from 0: slot 1, placed at (1.5, -2, 0), is row 2.
    EXPECT_EQ(controls["3002"]["items"], sim::Json::array({"1. Crate1 at (0.00, 0.00, 0.00)",
                                                           "2. empty at (1.50, -2.00, 0.00)",
                                                           "3. (waiting) at (0.00, 0.00, 0.00)"}));
    EXPECT_EQ(controls["3003"]["text"],
              "jettison at 1.0 m/s, every 3.0 s; focus to the released: no");
}

TEST_F(EditorPageTest, RefreshShowsTheSlotsAsTheyAreNow)
{
    ASSERT_EQ(host->openEditor(host->find("Carrier1")), sim::Action::Done);
    Vorrel::DetachPayloadByIndex(V("Carrier1"), 0);
    // The detach alone does not redraw the page; the old text stays until control 3004 is clicked.
    EXPECT_EQ(Controls()["3002"]["items"][0], "1. Crate1 at (0.00, 0.00, 0.00)");
    ASSERT_EQ(sim::clickControl(host->editorPageWindow(), 3004), sim::Action::Done);
    EXPECT_EQ(Controls()["3002"]["items"][0], "1. empty at (0.00, 0.00, 0.00)");
}

TEST_F(EditorPageTest, VesselsWithoutAnInstanceGetNoPage)
{
    ASSERT_EQ(host->openEditor(host->find("Carrier1")), sim::Action::Done);
    HWND editor = sim::HostInternals(*host).editor()->window;
    // A vessel without an instance, a null vessel and a null window must add nothing: the one page
    // counted below came from openEditor.
    Vorrel::DefineScenarioEditorPage(editor, H("Crate1"));
    Vorrel::DefineScenarioEditorPage(editor, nullptr);
    Vorrel::DefineScenarioEditorPage(nullptr, H("Carrier1"));
    EXPECT_EQ(sim::HostInternals(*host).editor()->pages.size(), 1u);
}
