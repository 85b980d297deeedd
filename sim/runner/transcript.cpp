#include "transcript.h"

#include "host/text.h"

#include <cfloat>

namespace sim::transcript {

namespace {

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

std::string value(const Json &v, bool quoteAll = false);

std::string members(const Json &o, bool firstBare)
{
    std::string s;
    bool first = true;
    for (const auto &m : o.items()) {
        if (objectList(m.value()))
            continue;
        if (!s.empty())
            s += ' ';
        if (first && firstBare && m.value().is_string())
            s += value(m.value());
        else
            s += m.key() + "=" + value(m.value());
        first = false;
    }
    return s;
}

std::string value(const Json &v, bool quoteAll)
{
    if (v.is_null())
        return "-";
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer() || v.is_number_unsigned())
        return dump(v);
    if (v.is_number())
        return formatNumber(v.get<double>());
    if (v.is_string()) {
        const std::string &s = v.get_ref<const std::string &>();
        return !quoteAll && bareText(s) ? s : dump(v);
    }
    std::string s;
    if (numberList(v)) {
        for (const Json &e : v)
            s += (s.empty() ? "" : ",") + value(e);
        return "(" + s + ")";
    }
    if (v.is_array()) {
        for (const Json &e : v)
            s += (s.empty() ? "" : ",") + value(e, quoteAll);
        return "[" + s + "]";
    }
    return "{" + members(v, false) + "}";
}

std::string singular(const std::string &name)
{
    return name.size() > 1 && name.back() == 's' ? name.substr(0, name.size() - 1) : name;
}

} // namespace

std::string text(double t, const std::string &key, const Json &v)
{
    char head[DBL_MAX_10_EXP + 16]; // room for every digit of the largest time
    std::snprintf(head, sizeof head, "t=%.2f ", t);
    std::string s = head + key;
    if (key == "call") {
        std::string args;
        for (const Json &a : v.value("args", Json::array()))
            args += (args.empty() ? "" : ", ") + value(a, true);
        return s + " " + v.value("to", "") + " " + v.value("name", "") + "(" + args + ")\n";
    }
    if (!v.is_object())
        return s + " " + value(v) + "\n";
    std::string line = members(v, true);
    s += (line.empty() ? "" : " ") + line + "\n";
    for (const auto &m : v.items()) {
        if (!objectList(m.value()))
            continue;
        std::string lead = "    " + singular(m.key()) + " ";
        if (m.value().is_array())
            for (const Json &e : m.value())
                s += lead + members(e, true) + "\n";
        else
            for (const auto &e : m.value().items())
                s += lead + e.key() + " " + members(e.value(), false) + "\n";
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
