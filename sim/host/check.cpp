#include "check.h"
#include "scenario.h"
#include "text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace sim {

namespace {

constexpr int kDeckSlots = 20;   // the deck's SetMaximumPayloadsNumber
constexpr size_t kTagLength = 8; // the deck's tag: the first 8 characters of its name
constexpr size_t kNameLength = 255;
// The deck takes no vessel of a class whose name begins so as its core.
constexpr const char *kDeckClassPrefix = "Palvane";

// The deck's own keys, matched as the deck matches them: ignoring case, over
// the key's length.
const char *const deckKeys[] = {"CORE_NAME", "JETTISONSPEED", "JETTISONINT", "ALLOW_SEND_FOCUS",
                                "DEF_ATT_PARAMS"};

// This is a prefix test, not a word test: a line goes on matching whatever follows the key, and a
// line shorter than the key never does.
bool startsWith(const std::string &line, const char *key)
{
    size_t n = std::strlen(key);
    return line.size() >= n && iequals(line.substr(0, n), key);
}

// Numbers read as the deck reads them, with sscanf's "%lf" from the text
// after its key: how many, and the text where reading stopped.
int deckNumbers(const char *text, int most, double &first, std::string &rest)
{
    int got = 0;
    const char *p = text;
    for (; got < most; ++got) {
        char *end;
        double v = std::strtod(p, &end);
        if (end == p)
            break;
        if (got == 0)
            first = v;
        p = end;
    }
    rest = trim(p);
    return got;
}

bool isDeckModule(const VesselClass *c) { return c && iequals(c->moduleName, "Palvane"); }

// Collects the notices of reading class files, each a finding.
class Notices : public Sink {
public:
    // The sink is replaced for the lifetime of this object and the previous one is put back at its
    // end, so such objects must end in the reverse order of their making.
    explicit Notices(std::vector<Finding> &out) : out_(out), previous_(setSink(this)) {}
    ~Notices() override { setSink(previous_); }
    void record(double, const std::string &key, const Json &v) override
    {
        if (key != "event" || v.value("kind", "") != "notice")
            return;
        std::string at = v["at"];
        // The last colon splits file from line, so a path with a colon of its own stays whole:
        // "C:/a.cfg:12" gives "C:/a.cfg" and 12.
        size_t colon = at.rfind(':');
        long line = 0;
        parseInt(at.substr(colon + 1), line);
        out_.push_back({at.substr(0, colon), int(line), v["message"]});
    }

private:
    std::vector<Finding> &out_;
    Sink *previous_;
};

struct Payload {
    std::string name;
    long slot;
    int line;
};

struct Vessel {
    const Host::Block *block;
    VesselClass *cls = nullptr;
    bool deck = false;
    SimVessel state; // what its standard lines say
    bool positioned = false, placed = false;
    int attachedLine = 0;
    std::string parent;
    long parentPoint = 0, ownPoint = 0;
    std::string core;
    int coreLine = 0;
    std::vector<Payload> payloads;
    // A deck's points for a child when the simulator links the saved vessels:
    // the payload library's, made in slot order up to each slot it is given.
    size_t slotPoints = 0;
};

class Checker {
public:
    Checker(Host &host, std::vector<Finding> &out)
        : host_(host), out_(out), scn_(host.scenarioName())
    {
    }

    void run()
    {
        if (!host_.focusName().empty() && !byName(host_.focusName()))
            add(host_.focusLine(), "focus vessel " + host_.focusName() + " is not in the scenario");
        for (const Host::Block &b : host_.blocks())
            vessels_.push_back(read(b));
        for (Vessel &v : vessels_)
            named_[v.block->name] = &v;
        for (Vessel &v : vessels_)
            if (v.deck)
                checkDeck(v);
        for (const auto &[core, decks] : riders_)
            if (decks.size() > 1)
                checkShared(core, decks);
        for (Vessel &v : vessels_) {
            checkLink(v);
            checkPlace(v);
        }
    }

private:
    void add(int line, const std::string &message) { out_.push_back({scn_, line, message}); }

    const Host::Block *byName(const std::string &name) const
    {
        for (const Host::Block &b : host_.blocks())
            if (sameName(b.name, name))
                return &b;
        return nullptr;
    }

    Vessel read(const Host::Block &b)
    {
        Vessel v;
        v.block = &b;
        try {
            v.cls = host_.readClass(b.cls, scn_, b.line);
        } catch (const InputError &e) {
            out_.push_back({e.file, e.line, e.message});
        }
        v.deck = isDeckModule(v.cls);
        for (size_t i = 0; i < b.lines.size(); ++i) {
            const std::string &l = b.lines[i];
            int n = b.lineNos[i];
            if (v.deck)
                if (std::string why = deckLineReading(l); !why.empty())
                    add(n, why);
            if (v.deck && readDeckLine(v, l, n))
                continue;
            // A module present takes its own lines first; whole words keep
            // those of other modules out of the standard ones.
            StandardLine r = readStandardLine(v.state, l, !v.deck);
            if (!r.error.empty())
                add(n, r.error);
            if (r.link) {
                v.attachedLine = n;
                v.parent = r.attach.parent;
                v.parentPoint = r.attach.parentPoint;
                v.ownPoint = r.attach.ownPoint;
            }
            v.positioned =
                v.positioned || startsWith(trim(l), "RPOS") || startsWith(trim(l), "ELEMENTS");
            v.placed = v.placed || startsWith(trim(l), "POS");
        }
        return v;
    }

    bool readDeckLine(Vessel &v, const std::string &line, int n)
    {
        std::string l = trim(line);
        if (startsWith(l, "CORE_NAME")) {
            std::vector<std::string> w = words(l.substr(9));
            v.core = w.empty() ? "" : w[0].substr(0, kNameLength);
            v.coreLine = n;
            return true;
        }
        for (const char *k : deckKeys)
            if (startsWith(l, k))
                return true;
        // The deck's own link goes to the payload library alone: it couples
        // itself after creation.
        if (startsWith(l, "ATTACHED"))
            return true;
        if (!keyIs(l, "PAYLOAD"))
            return false;
        std::vector<std::string> w = words(l);
        // Read as the payload library reads it: decimal digits, "010" is ten.
        bool digits = w.size() > 1 && !w[1].empty() &&
                      w[1].find_first_not_of("0123456789") == std::string::npos;
        long slot = 0;
        for (size_t i = 0; digits && i < w[1].size(); ++i)
            slot = std::min(slot * 10 + (w[1][i] - '0'), long(kDeckSlots));
        if (w.size() != 3 || !digits || w[2].size() > kNameLength) {
            add(n, "PAYLOAD needs SLOT NAME: a slot 0 to " + std::to_string(kDeckSlots - 1) +
                       " and one vessel's name");
            return true;
        }
        if (slot >= kDeckSlots) {
            add(n, "PAYLOAD slot " + w[1] + " is beyond the deck's " + std::to_string(kDeckSlots) +
                       " slots (0 to " + std::to_string(kDeckSlots - 1) + ")");
            return true;
        }
        bool taken = true; // by the library, which makes its slot's point then
        for (const Payload &p : v.payloads) {
            if (p.slot == slot)
                add(n, "slot " + w[1] + " of deck " + v.block->name + " is used twice (line " +
                           std::to_string(p.line) + ")");
            taken = taken && p.slot != slot && p.name != w[2];
        }
        if (taken)
            v.slotPoints = std::max(v.slotPoints, size_t(slot) + 1);
        v.payloads.push_back({w[2], slot, n});
        return true;
    }

    // A shorter name is its own tag. "DeckAlpha1" and "DeckAlpha2" both give "DeckAlph".
    static std::string tagOf(const std::string &name) { return name.substr(0, kTagLength); }

    void checkDeck(const Vessel &d)
    {
        const std::string &name = d.block->name;
        for (const Payload &p : d.payloads) {
            if (sameName(p.name, name))
                add(p.line, "deck " + name + " names itself as a payload");
            else if (!named_.count(p.name))
                add(p.line, "payload " + p.name + " of deck " + name + " is not in the scenario");
            auto [at, fresh] = payloadOf_.emplace(p.name, std::make_pair(&d, &p));
            if (!fresh && at->second.second != &p)
                add(p.line, p.name + " is already the payload in slot " +
                                std::to_string(at->second.second->slot) + " of deck " +
                                at->second.first->block->name + " (line " +
                                std::to_string(at->second.second->line) + ")");
        }
        if (d.core.empty()) {
            add(d.block->line, "deck " + name + " has no CORE_NAME: it rides on no ship");
            return;
        }
        if (sameName(d.core, name)) {
            add(d.coreLine, "deck " + name + " names itself as its core ship");
            return;
        }
        auto core = named_.find(d.core);
        if (core == named_.end()) {
            add(d.coreLine,
                "the core ship " + d.core + " of deck " + name + " is not in the scenario");
            return;
        }
        for (const Payload &p : d.payloads)
            if (sameName(p.name, d.core))
                add(d.coreLine, "the core ship " + d.core + " of deck " + name +
                                    " is also its payload (slot " + std::to_string(p.slot) +
                                    ", line " + std::to_string(p.line) + ")");
        const VesselClass *cc = core->second->cls;
        std::string coreClass = cc ? cc->className : core->second->block->cls;
        if (coreClass.compare(0, std::strlen(kDeckClassPrefix), kDeckClassPrefix) == 0) {
            add(d.coreLine, "the core ship " + d.core + " of deck " + name + " is a deck (class " +
                                coreClass + "): no deck is a core, so " + name +
                                " rides on no ship");
            return;
        }
        riders_[core->second->block->name].push_back(&d);
        // The deck finds its point on the core by its tag, comparing at most
        // 8 characters: decks of one tag make points of one id, and which
        // hangs on which is left to the order they couple in.
        std::string tag = tagOf(name);
        auto [other, fresh] = tags_.emplace(core->second->block->name + "\n" + tag, &d);
        if (!fresh)
            add(d.coreLine, "decks " + other->second->block->name + " and " + name +
                                " meet on core " + d.core + " with one tag, " + tag +
                                ": the core gets two points of one id, each deck the first "
                                "one free (line " +
                                std::to_string(other->second->coreLine) +
                                "); rename one so that the first 8 characters differ");
        if (!cc || !cc->moduleName.empty())
            return;
        for (size_t i = 0, n = 0; i < cc->points.size(); ++i) {
            if (cc->points[i].toparent)
                continue;
            if (cc->points[i].id.compare(0, kTagLength, tag) == 0)
                add(d.coreLine, "the tag " + tag + " of deck " + name + " is the id of point " +
                                    std::to_string(n) + " of " + d.core + "'s class " + cc->name +
                                    ": the deck takes that point");
            ++n;
        }
    }

    // Several decks on one core: the core's empty mass carries all their
    // payloads, its moments and cross sections only one deck's. Said at the
    // second deck's line.
    void checkShared(const std::string &core, const std::vector<const Vessel *> &decks)
    {
        std::string names;
        for (size_t i = 0; i < decks.size(); ++i)
            names += (i == 0 ? "" : i + 1 == decks.size() ? " and " : ", ") + decks[i]->block->name;
        add(decks[1]->coreLine,
            "decks " + names + " ride one core, " + core +
                ": its empty mass carries all their payloads, its PMI and cross sections its "
                "own with those of the deck that last reported a change only (line " +
                std::to_string(decks[0]->coreLine) + ")");
    }

    void checkLink(const Vessel &v)
    {
        if (!v.attachedLine)
            return;
        const std::string &name = v.block->name;
        auto parent = named_.find(v.parent);
        if (sameName(v.parent, name)) {
            add(v.attachedLine, name + " is ATTACHED to itself");
            return;
        }
        if (parent == named_.end()) {
            add(v.attachedLine, "ATTACHED names an unknown vessel " + v.parent);
            return;
        }
        auto payload = payloadOf_.find(name);
        if (payload != payloadOf_.end() && !sameName(payload->second.first->block->name, v.parent))
            add(v.attachedLine, name + " is ATTACHED to " + v.parent +
                                    " and is the payload in slot " +
                                    std::to_string(payload->second.second->slot) + " of deck " +
                                    payload->second.first->block->name + " (line " +
                                    std::to_string(payload->second.second->line) + ")");
        // The points a plain class has are its class file's, a deck's those
        // the payload library has made by the time the simulator links the
        // saved vessels; another module makes its own.
        const VesselClass *pc = parent->second->cls, *cc = v.cls;
        auto count = [](const VesselClass *c, bool toparent) {
            return size_t(
                std::count_if(c->points.begin(), c->points.end(),
                              [&](const ClassPoint &p) { return p.toparent == toparent; }));
        };
        // A deck's payload that has no point of its own yet stays free at
        // the link, and the payload library takes it back.
        bool takenBack =
            payload != payloadOf_.end() && sameName(payload->second.first->block->name, v.parent);
        // Without its own point the simulator leaves the vessel free and
        // looks at the parent's no further.
        if (!cc || !cc->moduleName.empty())
            return;
        if (size_t(v.ownPoint) >= count(cc, true)) {
            if (!takenBack)
                add(v.attachedLine, name + "'s class " + cc->name + " has no point " +
                                        std::to_string(v.ownPoint) + " to a parent");
            return;
        }
        if (!pc || (!pc->moduleName.empty() && !parent->second->deck))
            return;
        size_t have = parent->second->deck ? parent->second->slotPoints : count(pc, false);
        if (size_t(v.parentPoint) >= have)
            add(v.attachedLine, unlinkableParentPoint(v.parent, v.parentPoint, have));
    }

    void checkPlace(const Vessel &v)
    {
        // These vessels get their place from another one: a parent, the deck that carries them, or
        // the deck's core ship. They need no position of their own.
        if (v.attachedLine || payloadOf_.count(v.block->name) || (v.deck && !v.core.empty()))
            return;
        const std::string &name = v.block->name;
        if (v.state.landed()) {
            if (!v.placed)
                add(v.block->line, name + " is landed and has no POS");
        } else if (!v.positioned) {
            // The second word of the status is taken as the body, so "Orbiting Earth" gives
            // "Earth".
            std::vector<std::string> status = words(v.state.status);
            std::string body = status.size() > 1 ? status[1] : "its body";
            add(v.block->line, name +
                                   " is free and has no RPOS or ELEMENTS: the simulator "
                                   "starts it at the centre of " +
                                   body);
        }
    }

    Host &host_;
    std::vector<Finding> &out_;
    std::string scn_;
    std::vector<Vessel> vessels_;
    // By name, ignoring case as the simulator finds vessels.
    std::map<std::string, Vessel *, NameLess> named_;
    std::map<std::string, std::pair<const Vessel *, const Payload *>, NameLess> payloadOf_;
    std::map<std::string, const Vessel *> tags_;
    std::map<std::string, std::vector<const Vessel *>> riders_; // by core, in file order
};

} // namespace

std::string deckLineReading(const std::string &line)
{
    std::string l = trim(line);
    if (l.empty() || keyIs(l, "PAYLOAD"))
        return "";
    struct Numbers {
        const char *key;
        int count;
    };
    const Numbers numbers[] = {{"JETTISONSPEED", 1}, {"JETTISONINT", 1}, {"DEF_ATT_PARAMS", 9}};
    for (const Numbers &k : numbers) {
        if (!startsWith(l, k.key))
            continue;
        std::string rest;
        double first = 0;
        int got = deckNumbers(l.c_str() + std::strlen(k.key), k.count, first, rest);
        if (got == 0)
            return "the deck reads no number in \"" + l + "\": it keeps the value it has";
        if (rest.empty())
            return "";
        return "the deck reads \"" + l + "\" as " +
               (k.count == 1 ? formatExact(first)
                             : "its first " + std::to_string(got) + " numbers") +
               " and ignores \"" + rest + "\"";
    }
    for (const char *k : deckKeys)
        if (startsWith(l, k))
            return "";
    SimVessel scratch;
    if (readStandardLine(scratch, l, false).taken)
        return "";
    return "no one reads \"" + l +
           "\": it is not a line of the deck, of the payload library or of the simulator, and a "
           "save drops it";
}

void noticeDeckLines(const Host &host)
{
    for (const Host::Block &b : host.blocks())
        if (isDeckModule(b.vc))
            for (size_t i = 0; i < b.lines.size(); ++i)
                if (std::string why = deckLineReading(b.lines[i]); !why.empty())
                    notice(host.scenarioName(), b.lineNos[i], why);
}

std::vector<Finding> checkScenario(const std::string &path, const HostOptions &options)
{
    std::vector<Finding> out;
    {
        // What reading the scenario and its class files tells is a finding.
        Notices notices(out);
        Host host(options);
        host.read(path);
        Checker(host, out).run();
    }
    // The scenario's own lines first, then those of its class files.
    std::stable_sort(out.begin(), out.end(), [&](const Finding &a, const Finding &b) {
        if ((a.file == path) != (b.file == path))
            return a.file == path;
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Finding &a, const Finding &b) {
                              return a.file == b.file && a.line == b.line && a.message == b.message;
                          }),
              out.end());
    return out;
}

} // namespace sim
