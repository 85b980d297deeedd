/*
 * Turns a timed record, a key with a JSON value, into text or a JSON line and writes it to a
 * stream. The text form takes two passes over an object: the first puts plain members on the head
 * line, the second gives each entry of a nested object list its own indented line. Both passes
 * rest on the same test for such lists, so the first skips exactly what the second prints. Value
 * and member writers call each other to handle nesting.
 */
#include "transcript.h"

#include "host/text.h"

#include <cfloat>

namespace sim::transcript {

namespace {

// Indent -1 keeps the result on one line, and the replace handler substitutes invalid UTF-8 where
// the default would throw.
std::string dump(const Json &v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool bareText(const std::string &s)
{
    if (s.empty())
        return false;
    for (unsigned char c : s)
        if (c <= ' ' || c == '"' || c == '=' || c == '\\' || c == '(' || c == ')' || c == '[' ||
            c == ']' || c == '{' || c == '}' || c == ',' || c >= 0x7F)
            return false;
    return true;
}

bool numberList(const Json &v)
{
    if (!v.is_array() || v.empty())
        return false;
    for (const Json &e : v)
        if (!e.is_number())
            return false;
    return true;
}

// Empty or mixed containers do not count, so they stay on the head line, for example as [] or {}.
bool objectList(const Json &v)
{
    if (v.is_array() && !v.empty()) {
        for (const Json &e : v)
            if (!e.is_object())
                return false;
        return true;
    }
    if (v.is_object() && !v.empty()) {
        for (const auto &m : v.items())
            if (!m.value().is_object())
                return false;
        return true;
    }
    return false;
}

// The writers below append to one text, so that a record costs one string
// however many members it has; no value writes nothing.
void putValue(std::string &out, const Json &v, bool quoteAll = false);

void putMembers(std::string &out, const Json &o, bool firstBare)
{
    bool first = true;
    for (const auto &m : o.items()) {
        if (objectList(m.value()))
            continue;
        if (!first)
            out += ' ';
        // The flag drops only after a member is written, so skipped lists do not use up the bare
        // first place.
        if (!(first && firstBare && m.value().is_string()))
            out.append(m.key()).append(1, '=');
        putValue(out, m.value());
        first = false;
    }
}

void putValue(std::string &out, const Json &v, bool quoteAll)
{
    if (v.is_null()) {
        out += '-';
    } else if (v.is_boolean()) {
        // Integers must be tested before the general number case, which would match them too and
        // send them through a double.
        out += v.get<bool>() ? "true" : "false";
    } else if (v.is_number_integer() || v.is_number_unsigned()) {
        out += dump(v);
    } else if (v.is_number()) {
        out += formatNumber(v.get<double>());
    } else if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        out += !quoteAll && bareText(s) ? s : dump(v);
    } else if (numberList(v) || v.is_array()) {
        bool numbers = numberList(v);
        out += numbers ? '(' : '[';
        bool first = true;
        for (const Json &e : v) {
            if (!first)
                out += ',';
            // Forced quoting carries into nested lists, but not into objects.
            putValue(out, e, !numbers && quoteAll);
            first = false;
        }
        out += numbers ? ')' : ']';
    } else {
        out += '{';
        putMembers(out, v, false);
        out += '}';
    }
}

std::string singular(const std::string &name)
{
    return name.size() > 1 && name.back() == 's' ? name.substr(0, name.size() - 1) : name;
}

} // namespace

std::string text(double t, const std::string &key, const Json &v)
{
    // The largest double has 309 digits before the point; sign, "t=", decimals, blank and
    // terminator bring that to 317 of the 324 bytes.
    char head[DBL_MAX_10_EXP + 16]; // room for every digit of the largest time
    std::snprintf(head, sizeof head, "t=%.2f ", t);
    std::string s = head + key;
    // A call to "a" named "b" with arguments 1 and "x" at time 1 gives: t=1.00 call a b(1, "x").
    if (key == "call") {
        s.append(1, ' ').append(v.value("to", "")).append(1, ' ').append(v.value("name", ""));
        s += '(';
        auto args = v.find("args");
        bool first = true;
        if (args != v.end())
            for (const Json &a : *args) {
                if (!first)
                    s += ", ";
                putValue(s, a, true);
                first = false;
            }
        s += ")\n";
        return s;
    }
    s += ' ';
    if (!v.is_object()) {
        putValue(s, v);
        s += '\n';
        return s;
    }
    size_t bare = s.size();
    putMembers(s, v, true);
    // Nothing was written, so the blank after the key goes.
    if (s.size() == bare)
        s.pop_back();
    s += '\n';
    for (const auto &m : v.items()) {
        if (!objectList(m.value()))
            continue;
        std::string lead = "    " + singular(m.key()) + " ";
        if (m.value().is_array())
            for (const Json &e : m.value()) {
                s += lead;
                putMembers(s, e, true);
                s += '\n';
            }
        else
            for (const auto &e : m.value().items()) {
                // The entry's key already leads the line, so its first member keeps its name.
                s.append(lead).append(e.key()).append(1, ' ');
                putMembers(s, e.value(), false);
                s += '\n';
            }
    }
    return s;
}

std::string jsonLine(double t, const std::string &key, const Json &v)
{
    Json j = Json::object();
    j["t"] = t;
    j[key] = v;
    return dump(j) + "\n";
}

void Printer::record(double t, const std::string &key, const Json &v)
{
    std::string s = json_ ? jsonLine(t, key, v) : text(t, key, v);
    std::fwrite(s.data(), 1, s.size(), out_);
}

} // namespace sim::transcript
