// Reading and writing scenario files: the layout, the vessel blocks, the
// scenario FILEHANDLE functions and the standard vessel lines (STATUS, RPOS,
// RVEL, ATTACHED). A written line is two blanks, the key, one blank and the
// value; reals are written with "%g" (six significant digits), as the
// simulator's writers do.
#include "scenario.h"
#include "files.h"
#include "text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace sim {

namespace {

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

std::string vecText(const VECTOR3 &v, int decimals)
{
    return formatNumber(v.x, decimals) + " " + formatNumber(v.y, decimals) + " " +
           formatNumber(v.z, decimals);
}

int indexOf(const std::vector<SimAttachment *> &points, const SimAttachment *a)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == a)
            return int(i);
    return -1;
}

} // namespace

void Host::parse(const std::string &text, const std::string &name)
{
    scenarioName_ = name;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    auto fail = [&](size_t i, const std::string &msg) { throw InputError(name, int(i + 1), msg); };

    bool ships = false, focus = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string t = trim(lines[i]);
        if (t == "BEGIN_SHIPS") {
            if (ships)
                fail(i, "second BEGIN_SHIPS");
            ships = true;
            layout_.push_back({Chunk::Ships, ""});
            for (++i;; ++i) {
                if (i >= lines.size())
                    fail(i - 1, "BEGIN_SHIPS without END_SHIPS");
                t = trim(lines[i]);
                if (t.empty())
                    continue;
                if (t == "END_SHIPS")
                    break;
                size_t colon = t.find(':');
                if (colon == std::string::npos)
                    fail(i, "expected a vessel block NAME:CLASS, found \"" + t + "\"");
                Block b;
                b.name = trim(t.substr(0, colon));
                b.cls = trim(t.substr(colon + 1));
                b.line = int(i + 1);
                std::string why;
                if (b.cls.empty())
                    fail(i, "vessel block needs a class: \"" + t + "\"");
                if (!validVesselName(b.name, &why))
                    fail(i, why + ": \"" + t + "\"");
                for (const Block &o : blocks_)
                    if (o.name == b.name)
                        fail(i, "second vessel named " + b.name);
                size_t start = i;
                for (++i;; ++i) {
                    if (i >= lines.size() || trim(lines[i]) == "END_SHIPS")
                        fail(start, "vessel block " + b.name + " has no END");
                    t = trim(lines[i]);
                    if (t == "END")
                        break;
                    if (t.empty())
                        continue;
                    // One word NAME:CLASS is the next vessel's header, not a
                    // line of this block.
                    if (t.find_first_of(" \t") == std::string::npos && t.find(':') != std::string::npos &&
                        t.find(':') > 0 && t.find(':') + 1 < t.size())
                        fail(start, "vessel block " + b.name + " has no END before \"" + t + "\"");
                    b.lines.push_back(t);
                    b.lineNos.push_back(int(i + 1));
                }
                blocks_.push_back(std::move(b));
            }
        } else if (t == "BEGIN_FOCUS") {
            if (focus)
                fail(i, "second BEGIN_FOCUS");
            focus = true;
            layout_.push_back({Chunk::Focus, ""});
            for (++i;; ++i) {
                if (i >= lines.size())
                    fail(i - 1, "BEGIN_FOCUS without END_FOCUS");
                t = trim(lines[i]);
                if (t == "END_FOCUS")
                    break;
                std::string rest;
                if (keyIs(t, "Ship", &rest)) {
                    if (rest.empty())
                        fail(i, "Ship needs a vessel name");
                    focusName_ = rest;
                    focusLine_ = int(i + 1);
                }
            }
        } else {
            std::string rest;
            if (keyIs(t, "Date", &rest) && keyIs(rest, "MJD", &rest)) {
                double v;
                if (!parseNumbers(rest, &v, 1))
                    fail(i, "Date MJD needs a number");
                mjd0_ = v;
            }
            layout_.push_back({Chunk::Line, lines[i]});
        }
    }
    if (!focusName_.empty()) {
        bool known = false;
        for (const Block &b : blocks_)
            known = known || b.name == focusName_;
        if (!known)
            throw InputError(name, focusLine_, "focus vessel " + focusName_ + " is not in the scenario");
    }
    for (Block &b : blocks_)
        b.vc = findClass(b.cls, name, b.line);
}

std::vector<std::string> Host::scenarioVesselNames() const
{
    std::vector<std::string> out;
    for (const Block &b : blocks_)
        out.push_back(b.name);
    return out;
}

void Host::recordError(const std::string &message)
{
    if (!firstError_.empty())
        return;
    firstError_ = message;
    errorLine_ = reading_ ? reading_->currentLine() : 0;
}

void Host::addPendingAttach(const PendingAttach &p) { pending_.push_back(p); }

void Host::resolveAttachments()
{
    for (const PendingAttach &p : pending_) {
        SimVessel *parent = find(p.parent);
        if (!parent)
            throw InputError(scenarioName_, p.line, "ATTACHED names an unknown vessel " + p.parent);
        auto parentPoints = parent->points(false);
        auto ownPoints = p.child->points(true);
        // A point that a module makes later (post-creation) is not there yet:
        // the module attaches then.
        if (p.parentPoint < 0 || p.ownPoint < 0 || size_t(p.parentPoint) >= parentPoints.size() ||
            size_t(p.ownPoint) >= ownPoints.size())
            continue;
        attach(parent, parentPoints[p.parentPoint], p.child, ownPoints[p.ownPoint]);
    }
    pending_.clear();
}

std::string Host::saveText()
{
    std::string out;
    auto focusSection = [&] {
        if (focus_)
            out += "BEGIN_FOCUS\n  Ship " + focus_->name + "\nEND_FOCUS\n";
    };
    auto shipsSection = [&] {
        out += "BEGIN_SHIPS\n";
        for (auto &v : vessels_) {
            if (v->gone)
                continue;
            ScenarioFile f;
            f.writer = true;
            nameHandle(&f, "scenario");
            {
                CallbackScope cb(*this, v.get());
                v->cb->clbkSaveState(&f);
            }
            forgetHandle(&f);
            out += v->name + ":" + v->cls->name + "\n" + f.out + "END\n";
        }
        out += "END_SHIPS\n";
    };
    bool hasFocus = false, hasShips = false;
    for (const Chunk &c : layout_) {
        hasFocus = hasFocus || c.kind == Chunk::Focus;
        hasShips = hasShips || c.kind == Chunk::Ships;
    }
    for (const Chunk &c : layout_) {
        if (c.kind == Chunk::Line) {
            out += c.text + "\n";
        } else if (c.kind == Chunk::Focus) {
            focusSection();
        } else {
            if (!hasFocus)
                focusSection();
            shipsSection();
        }
    }
    if (!hasShips) {
        if (!hasFocus)
            focusSection();
        shipsSection();
    }
    return out;
}

bool Host::save(const std::string &path, std::string *error)
{
    std::error_code ec;
    for (const std::string &in : inputFiles())
        if (fs::exists(path, ec) && fs::equivalent(path, in, ec)) {
            if (error)
                *error = "will not write over the input file " + path;
            return false;
        }
    return writeWhole(path, saveText(), error);
}

} // namespace sim

using namespace sim;

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line)
{
    SIM_SEAM("host", "oapiReadScenario_nextline", handleJson(scn));
    ScenarioFile *r = asReader(scn);
    if (!r || !r->lines || r->next >= r->lines->size())
        return false;
    const std::string &l = (*r->lines)[r->next++];
    r->buf.assign(l.begin(), l.end());
    r->buf.push_back(0);
    line = r->buf.data();
    return true;
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string)
{
    SIM_SEAM("host", "oapiWriteScenario_string", handleJson(scn), item ? item : "",
             string ? Json(string) : Json(nullptr));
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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    writeItem(scn, item, buf);
}

void oapiWriteLine(FILEHANDLE file, char *line)
{
    SIM_SEAM("host", "oapiWriteLine", handleJson(file), line ? line : "");
    if (ScenarioFile *w = asWriter(file)) {
        w->out += line ? line : "";
        w->out += '\n';
    }
}

void VESSEL::SaveDefaultState(FILEHANDLE scn) const
{
    SIM_SEAM("host", "SaveDefaultState", handleJson(vessel_), handleJson(scn));
    if (!vessel_ || vessel_->gone || !asWriter(scn))
        return;
    writeItem(scn, StandardLines::status, vessel_->status);
    writeItem(scn, StandardLines::rpos, vecText(vessel_->rpos, 3));
    writeItem(scn, StandardLines::rvel, vecText(vessel_->rvel, 4));
    if (SimAttachment *own = vessel_->parentPoint()) {
        SimAttachment *held = own->peer;
        int parentIndex = indexOf(held->owner->points(false), held);
        int ownIndex = indexOf(vessel_->points(true), own);
        writeItem(scn, StandardLines::attached,
                  held->owner->name + " " + std::to_string(parentIndex) + " " +
                      std::to_string(ownIndex));
    }
}

void VESSEL::ParseScenarioLineEx(char *line, void *status) const
{
    SIM_SEAM("host", "ParseScenarioLineEx", handleJson(vessel_), line ? line : "");
    Host *host = Host::current();
    if (!line || !vessel_ || vessel_->gone || !host)
        return;
    std::string l = trim(line), rest;
    if (keyIs(l, StandardLines::status, &rest)) {
        if (rest.empty())
            host->recordError("STATUS needs a value");
        else
            vessel_->status = rest;
    } else if (keyIs(l, StandardLines::rpos, &rest)) {
        if (!parseNumbers(rest, vessel_->rpos.data, 3))
            host->recordError("RPOS needs three numbers");
    } else if (keyIs(l, StandardLines::rvel, &rest)) {
        if (!parseNumbers(rest, vessel_->rvel.data, 3))
            host->recordError("RVEL needs three numbers");
    } else if (keyIs(l, StandardLines::attached, &rest)) {
        std::vector<std::string> w = words(rest);
        PendingAttach p{vessel_, "", 0, 0, host->reading() ? host->reading()->currentLine() : 0};
        if (w.size() != 3 || !parseInt(w[1], p.parentPoint) || !parseInt(w[2], p.ownPoint))
            host->recordError("ATTACHED needs a vessel name and two point indices");
        else {
            p.parent = w[0];
            host->addPendingAttach(p);
        }
    }
    // Other lines belong to someone else (a module or a library).
}
