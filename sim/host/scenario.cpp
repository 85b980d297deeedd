// Reading and writing scenario files: the layout, the vessel blocks and the
// scenario FILEHANDLE functions (the standard vessel lines are standard.cpp's).
// A written line is two blanks, the key, one blank and the value. Every real
// is written as the shortest text that reads back as the same double
// (formatExact), where the simulator's writers round: a saved scenario loads
// into exactly the state that was saved.
#include "scenario.h"
#include "files.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace sim {

namespace {

// One word NAME:CLASS, as a vessel block begins.
bool looksLikeHeader(const std::string &t)
{
    // "GL-01:Glider" passes; ":Glider", "GL-01:" and "POS 1:2" do not, for want of a name, of a
    // class, or because of the blank.
    size_t colon = t.find(':');
    return t.find_first_of(" \t") == std::string::npos && colon != std::string::npos && colon > 0 &&
           colon + 1 < t.size();
}

// The cast is unchecked, so a non-null handle must point to a ScenarioFile. One open for writing
// gives null, which keeps the read and write functions from touching each other's files.
ScenarioFile *asReader(FILEHANDLE f)
{
    auto *s = static_cast<ScenarioFile *>(f);
    return s && !s->writer ? s : nullptr;
}

ScenarioFile *asWriter(FILEHANDLE f)
{
    auto *s = static_cast<ScenarioFile *>(f);
    return s && s->writer ? s : nullptr;
}

} // namespace

// Does nothing when f is null or a reader. A null item is written as an empty key.
void writeItem(FILEHANDLE f, const char *item, const std::string &value)
{
    if (ScenarioFile *w = asWriter(f)) {
        w->out += "  ";
        w->out += item ? item : "";
        w->out += ' ';
        w->out += value;
        w->out += '\n';
    }
}

// Indents like writeItem; the module's oapiWriteLine below does not.
void writeLine(FILEHANDLE f, const std::string &line)
{
    if (ScenarioFile *w = asWriter(f)) {
        w->out += "  ";
        w->out += line;
        w->out += '\n';
    }
}

// One line at a time, section by section: the text and the layout's lines
// take what the file takes, however many lines it has.
class Host::ScenarioReader {
public:
    // Keeps references to text and name, so both must outlive the reader.
    ScenarioReader(Host &host, const std::string &text, const std::string &name)
        : host_(host), text_(text), name_(name), lines_(text)
    {
    }

    void read()
    {
        noticeNuls();
        for (i_ = 0; lines_.at(i_); ++i_) {
            std::string t = trim(lines_.line());
            // The section readers consume their own end lines, so one that arrives here has no
            // open section. substr(4) drops "END_", leaving "SHIPS" or "FOCUS" for the message.
            if (t == "END_SHIPS" || t == "END_FOCUS")
                fail(i_, t + " without BEGIN_" + t.substr(4));
            // readShips and readFocus return with i_ on their END line, and the loop's ++i_ then
            // steps past it.
            if (t == "BEGIN_SHIPS")
                readShips();
            else if (t == "BEGIN_FOCUS")
                readFocus();
            else
                readOther(t);
        }
    }

private:
    [[noreturn]] void fail(size_t i, const std::string &msg) const
    {
        // i counts from 0 and the message from 1. The host is filled while reading, so after this
        // throw it holds whatever came before the bad line.
        throw InputError(name_, int(i + 1), msg);
    }

    // The next line, trimmed; false past the last.
    bool next(std::string &t)
    {
        // Moves i_ even when there is no further line; callers that then fail report i_ - 1, the
        // last line of the file.
        if (!lines_.at(++i_))
            return false;
        t = trim(lines_.line());
        return true;
    }

    // The simulator reads each line as a C string.
    void noticeNuls() const
    {
        if (text_.find('\0') == std::string::npos)
            return;
        // Walks the text with its own ForwardLines, so lines_ still starts at the first line for
        // the real reading. The search above spares this pass when the text has no NUL.
        ForwardLines all(text_);
        for (size_t i = 0; all.at(i); ++i)
            if (all.line().find('\0') != std::string::npos)
                notice(name_, int(i + 1),
                       "a NUL byte: the simulator reads this line only up to it");
    }

    void readShips()
    {
        // saveText writes all living vessels for every Ships piece of the layout, so two pieces
        // would save each vessel twice.
        if (ships_)
            fail(i_, "second BEGIN_SHIPS");
        ships_ = true;
        host_.layout_.push_back({Chunk::Ships, ""});
        for (std::string t;;) {
            if (!next(t))
                fail(i_ - 1, "BEGIN_SHIPS without END_SHIPS");
            if (t == "END_SHIPS")
                return;
            if (!t.empty())
                host_.blocks_.push_back(readBlock(t));
        }
    }

    // A vessel's block from its header NAME:CLASS to its END.
    Block readBlock(const std::string &header)
    {
        // Split at the first colon: a later one becomes part of the class.
        size_t colon = header.find(':');
        if (colon == std::string::npos)
            fail(i_, "expected a vessel block NAME:CLASS, found \"" + header + "\"");
        Block b;
        b.name = trim(header.substr(0, colon));
        b.cls = trim(header.substr(colon + 1));
        b.line = int(i_ + 1);
        std::string why;
        if (b.cls.empty())
            fail(i_, "vessel block needs a class: \"" + header + "\"");
        if (!validVesselName(b.name, &why))
            fail(i_, why + ": \"" + header + "\"");
        // When the name is already there in any case, emplace inserts nothing and returns the
        // earlier entry. Its spelling then tells a plain repeat ("Ship", "Ship") from names that
        // differ only in case ("Ship", "SHIP").
        auto [first, fresh] = names_.emplace(b.name, b.line);
        if (!fresh && first->first == b.name)
            fail(i_, "second vessel named " + b.name);
        if (!fresh)
            fail(i_, "vessel name " + b.name + " differs from " + first->first + " (line " +
                         std::to_string(first->second) +
                         ") only in case: the simulator takes them for one name");
        // A missing END is reported at the block's header, not at the line where it was noticed.
        size_t start = i_;
        for (;;) {
            // A vessel reads its lines as C strings: a NUL ends one here
            // too, so that what is told apart is what it keeps.
            bool more = lines_.at(++i_);
            std::string t = more ? trim(lines_.line().substr(0, lines_.line().find('\0'))) : "";
            if (!more || t == "END_SHIPS")
                fail(start, "vessel block " + b.name + " has no END");
            if (t == "END")
                return b;
            if (t.empty())
                continue;
            // One word NAME:CLASS is the next vessel's header, not a line of
            // this block.
            if (looksLikeHeader(t))
                fail(start, "vessel block " + b.name + " has no END before \"" + t + "\"");
            // lines and lineNos grow together and share their index. The numbers are stored
            // because blank lines are skipped, so they can't be worked out from the header's line.
            b.lines.push_back(t);
            b.lineNos.push_back(int(i_ + 1));
        }
    }

    void readFocus()
    {
        if (focus_)
            fail(i_, "second BEGIN_FOCUS");
        focus_ = true;
        host_.layout_.push_back({Chunk::Focus, ""});
        for (std::string t;;) {
            if (!next(t))
                fail(i_ - 1, "BEGIN_FOCUS without END_FOCUS");
            if (t == "END_FOCUS")
                return;
            std::string rest;
            // With several Ship lines the last one counts. Whether that vessel exists is left to
            // checkFocus, since the ships section may come later in the file.
            if (keyIs(t, "Ship", &rest)) {
                if (rest.empty())
                    fail(i_, "Ship needs a vessel name");
                host_.focusName_ = rest;
                host_.focusLine_ = int(i_ + 1);
            } else if (!t.empty()) {
                // Kept trimmed, as saveText puts the two blanks back in front.
                host_.focusLines_.push_back(t);
            }
        }
    }

    // A line of the sections the host keeps without reading them, but the
    // date it writes anew.
    void readOther(const std::string &t)
    {
        std::string rest, head = t.substr(0, t.find_first_of(" \t"));
        if (open_.empty() && looksLikeHeader(t))
            notice(name_, int(i_ + 1),
                   t + " reads as a vessel block, but outside BEGIN_SHIPS ... END_SHIPS: the "
                       "simulator makes no vessel of it");
        // A BEGIN_ line opens a section even with more words behind it, while an END_ line closes
        // one only when it stands alone. Either way the line goes on to the layout below, so a
        // save writes it back.
        if (head.compare(0, 6, "BEGIN_") == 0 && head.size() > 6) {
            open_.push_back(head.substr(6));
        } else if (head == t && head.compare(0, 4, "END_") == 0 && head.size() > 4) {
            // Searches from the innermost section outwards. A reverse iterator's base() points one
            // past its element, hence std::next before erasing. Only the match goes: with A and B
            // open, END_A leaves B open.
            auto it = std::find(open_.rbegin(), open_.rend(), head.substr(4));
            if (it == open_.rend())
                notice(name_, int(i_ + 1), head + " without BEGIN_" + head.substr(4));
            else
                open_.erase(std::next(it).base());
        }
        std::vector<Chunk> &layout = host_.layout_;
        if (keyIs(t, "Date", &rest) && keyIs(rest, "MJD", &rest)) {
            double v;
            if (!parseNumbers(rest, &v, 1))
                fail(i_, "Date MJD needs a number");
            // With several Date MJD lines the last sets the start date, but each gets its own
            // place in the layout.
            host_.mjd0_ = v;
            // The save writes the date it is made at, as the simulator does.
            const std::string &l = lines_.line();
            // Only the indent is kept: for "  Date MJD 51982.5" the piece holds two blanks, and
            // saveText adds the key and the current date.
            layout.push_back({Chunk::Date, l.substr(0, l.find_first_not_of(" \t"))});
            return;
        }
        // Lines in a row make one piece of the layout.
        if (!layout.empty() && layout.back().kind == Chunk::Line)
            layout.back().text.append(1, '\n').append(lines_.line());
        else
            layout.push_back({Chunk::Line, lines_.line()});
    }

    Host &host_;
    const std::string &text_;
    const std::string &name_;
    ForwardLines lines_;
    // Index from 0 of the line being read, shared by the section readers; it only grows.
    size_t i_ = 0;
    bool ships_ = false, focus_ = false;
    std::vector<std::string> open_; // sections kept without reading
    // The blocks' names so far, ignoring case as the simulator finds names,
    // with their lines.
    std::unordered_map<std::string, int, NameHash, NameEqual> names_;
};

void Host::parse(const std::string &text, const std::string &name)
{
    scenarioName_ = name;
    ScenarioReader(*this, text, name).read();
}

// A scenario that names no focus vessel passes. This needs the blocks and the focus name, so it
// has to run after parse.
void Host::checkFocus() const
{
    if (focusName_.empty())
        return;
    for (const Block &b : blocks_)
        if (sameName(b.name, focusName_))
            return;
    throw InputError(scenarioName_, focusLine_,
                     "focus vessel " + focusName_ + " is not in the scenario");
}

std::vector<std::string> Host::scenarioVesselNames() const
{
    std::vector<std::string> out;
    for (const Block &b : blocks_)
        out.push_back(b.name);
    return out;
}

ScenarioFile *HostInternals::reading() const { return host_.reading_; }

// On false, file and line are left as they were.
bool HostInternals::readingAt(std::string &file, int &line) const
{
    if (!reading())
        return false;
    file = host_.scenarioName_;
    line = reading()->currentLine();
    return true;
}

void HostInternals::noteError(const std::string &message)
{
    // Later errors are often the result of the first, so they must not replace it.
    if (!host_.firstError_.empty())
        return;
    host_.firstError_ = message;
    // 0 when no vessel is reading a block, as there is no line to point at then.
    host_.errorLine_ = reading() ? reading()->currentLine() : 0;
}

// Replays layout_ in file order: kept lines as they were, with the date, focus and ships sections
// made anew from the present state. It runs each living vessel's clbkSaveState, so module code
// runs during a save.
std::string Host::saveText()
{
    std::string out;
    auto focusSection = [&] {
        // Without a focus vessel the whole section is left out, together with the lines kept from
        // it.
        if (!focus_)
            return;
        out += "BEGIN_FOCUS\n  Ship " + focus_->name + "\n";
        for (const std::string &l : focusLines_)
            out += "  " + l + "\n";
        out += "END_FOCUS\n";
    };
    auto shipsSection = [&] {
        out += "BEGIN_SHIPS\n";
        for (auto &v : vessels_.all()) {
            if (v->gone)
                continue;
            // A fresh file for each vessel, so that what its callback writes lands in its own
            // block.
            ScenarioFile f;
            f.writer = true;
            // The name keeps the transcript free of "#1" style numbers for this handle. It is
            // forgotten below because f is a local whose address may be used again for something
            // else.
            nameHandle(&f, "scenario");
            {
                // The braces end the scope right after the callback, so the host's own work below
                // doesn't count as the module's.
                CallbackScope calling(*this, v.get());
                v->callbacks->clbkSaveState(&f);
            }
            forgetHandle(&f);
            out += v->name + ":" + v->scenarioClass + "\n" + f.out + "END\n";
        }
        out += "END_SHIPS\n";
    };
    // Both are found before anything is written: a focus section that comes after the ships must
    // be known when the ships are reached, or the focus would be written twice.
    bool hasFocus = false, hasShips = false;
    for (const Chunk &c : layout_) {
        hasFocus = hasFocus || c.kind == Chunk::Focus;
        hasShips = hasShips || c.kind == Chunk::Ships;
    }
    for (const Chunk &c : layout_) {
        if (c.kind == Chunk::Line) {
            out += c.text + "\n";
        } else if (c.kind == Chunk::Date) {
            out += c.text + "Date MJD " + formatExact(mjd()) + "\n";
        } else if (c.kind == Chunk::Focus) {
            focusSection();
        } else {
            // A vessel took the focus though the file had no such section: it goes just before the
            // ships.
            if (!hasFocus)
                focusSection();
            shipsSection();
        }
    }
    // A file without a ships section gets one at its end, even when no vessel is left to put in
    // it.
    if (!hasShips) {
        if (!hasFocus)
            focusSection();
        shipsSection();
    }
    return out;
}

void Host::checkReach(double until) const
{
    // Vessels that are attached, landed or placed by kept elements are passed over; for the others
    // a straight line from rpos along rvel is tested.
    for (const auto &v : vessels_.all()) {
        if (v->gone || v->parent() || v->landed() || !v->kept[size_t(Std::Elements)].empty())
            continue;
        bool finite = true;
        // A velocity of 1e308 over 10 s gives 1e309, above the largest double of about 1.8e308, so
        // the sum is infinite.
        for (int i = 0; i < 3; ++i)
            finite = finite && std::isfinite(v->rpos.data[i] + v->rvel.data[i] * until);
        if (finite)
            continue;
        int line = 0;
        for (const Block &b : blocks_)
            if (b.name == v->name)
                for (size_t i = 0; i < b.lines.size(); ++i)
                    if (keyIs(b.lines[i], "RVEL") || (!line && keyIs(b.lines[i], "RPOS")))
                        line = b.lineNos[i] ? b.lineNos[i] : b.line;
        const VECTOR3 &r = v->rvel;
        throw InputError(scenarioName_, line,
                         v->name + " at RVEL " + formatExact(r.x) + " " + formatExact(r.y) + " " +
                             formatExact(r.z) + " leaves the range of a double within the run (" +
                             formatExact(until) + " s): a save of it would not load");
    }
}

// An empty result means that a save may go on. Not-a-number is caught as well as infinity.
std::string Host::unsaveable() const
{
    for (const auto &v : vessels_.all())
        for (int i = 0; i < 3 && !v->gone; ++i)
            if (!std::isfinite(v->rpos.data[i]) || !std::isfinite(v->rvel.data[i]))
                return "the position or velocity of " + v->name +
                       " is beyond a double's range: not saved, it would not load";
    return "";
}

bool Host::save(const std::string &path, std::string *error)
{
    // What a save writes must load again.
    if (std::string why = unsaveable(); !why.empty()) {
        if (error)
            *error = why;
        return false;
    }
    // With ec the file system calls return false on an error instead of throwing. equivalent
    // compares the files themselves, so another spelling of the same path, such as "./a.scn" for
    // "a.scn", is refused too.
    std::error_code ec;
    for (const std::string &in : inputFiles())
        if (fs::exists(path, ec) && fs::equivalent(path, in, ec)) {
            if (error)
                *error = "will not write over the input file " + path;
            return false;
        }
    // The text is complete before writeWhole is called, so an exception thrown while it is built
    // leaves the target file untouched.
    return writeWhole(path, saveText(), error);
}

} // namespace sim

using namespace sim;

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line)
{
    SIM_SEAM("host", "oapiReadScenario_nextline", handleJson(scn));
    ScenarioFile *r = asReader(scn);
    // line is not changed on false, which also covers a handle open for writing.
    if (!r || !r->lines || r->next >= r->lines->size())
        return false;
    const std::string &l = (*r->lines)[r->next++];
    // Copied because the module gets a writable char pointer and may alter the text in place. The
    // buffer is reused, so the pointer holds only until the next call on this handle.
    r->buf.assign(l.begin(), l.end());
    r->buf.push_back(0);
    line = r->buf.data();
    return true;
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string)
{
    SIM_SEAM("host", "oapiWriteScenario_string", handleJson(scn), item ? item : "",
             string ? Json(string) : Json(nullptr));
    // A null string is journaled as null but written as an empty value.
    writeItem(scn, item, string ? string : "");
}

void oapiWriteScenario_int(FILEHANDLE scn, char *item, int i)
{
    SIM_SEAM("host", "oapiWriteScenario_int", handleJson(scn), item ? item : "", i);
    writeItem(scn, item, std::to_string(i));
}

void oapiWriteScenario_float(FILEHANDLE scn, char *item, double d)
{
    SIM_SEAM("host", "oapiWriteScenario_float", handleJson(scn), item ? item : "", d);
    writeItem(scn, item, formatExact(d));
}

void oapiWriteLine(FILEHANDLE file, char *line)
{
    SIM_SEAM("host", "oapiWriteLine", handleJson(file), line ? line : "");
    if (ScenarioFile *w = asWriter(file)) {
        // Written exactly as given, without the two blanks; a null line gives an empty one.
        w->out += line ? line : "";
        w->out += '\n';
    }
}
