/*
 * Reads dialogs out of resource scripts, given as a file or as text, and finds them by id or name.
 * Preprocessor turns the source lines into one flat token list with directives run and macros
 * expanded; run closes it with an End token and hands it to Parser, which fills the RcFile. Both
 * use Expr for numbers, and it moves their read position on. Errors on this path are thrown as
 * Failure with file and line, and run turns them into a message. Tokens point at names held by the
 * Preprocessor, so it has to outlive the parsing. parseRcFile puts a cache in front.
 */
#include "rc.h"

#include "host/files.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace sim::win32 {

namespace {

// Names a script may use without defining them.
// clang-format off
#define K(n) {#n, static_cast<long long>(n)}
// Built on the first call and shared afterwards. In K, #n keeps the name as written while the cast
// receives its expanded value. Macros are expanded before Expr looks here, so a script's own
// #define of one of these names wins; #ifdef and defined() look at the script's defines alone and
// do not see this table.
const std::map<std::string, long long> &win32Constants()
{
    static const std::map<std::string, long long> table = {
        K(WS_OVERLAPPED), K(WS_POPUP), K(WS_CHILD), K(WS_MINIMIZE), K(WS_VISIBLE),
        K(WS_DISABLED), K(WS_CLIPSIBLINGS), K(WS_CLIPCHILDREN), K(WS_MAXIMIZE), K(WS_CAPTION),
        K(WS_BORDER), K(WS_DLGFRAME), K(WS_VSCROLL), K(WS_HSCROLL), K(WS_SYSMENU),
        K(WS_THICKFRAME), K(WS_GROUP), K(WS_TABSTOP), K(WS_MINIMIZEBOX), K(WS_MAXIMIZEBOX),
        K(WS_OVERLAPPEDWINDOW), K(WS_POPUPWINDOW),
        K(WS_EX_DLGMODALFRAME), K(WS_EX_NOPARENTNOTIFY), K(WS_EX_TOPMOST), K(WS_EX_TRANSPARENT),
        K(WS_EX_TOOLWINDOW), K(WS_EX_WINDOWEDGE), K(WS_EX_CLIENTEDGE), K(WS_EX_CONTEXTHELP),
        K(WS_EX_STATICEDGE), K(WS_EX_CONTROLPARENT), K(WS_EX_APPWINDOW),
        K(DS_ABSALIGN), K(DS_SYSMODAL), K(DS_LOCALEDIT), K(DS_SETFONT), K(DS_MODALFRAME),
        K(DS_NOIDLEMSG), K(DS_SETFOREGROUND), K(DS_3DLOOK), K(DS_FIXEDSYS), K(DS_NOFAILCREATE),
        K(DS_CONTROL), K(DS_CENTER), K(DS_CENTERMOUSE), K(DS_CONTEXTHELP), K(DS_SHELLFONT),
        K(BS_PUSHBUTTON), K(BS_DEFPUSHBUTTON), K(BS_CHECKBOX), K(BS_AUTOCHECKBOX),
        K(BS_RADIOBUTTON), K(BS_3STATE), K(BS_AUTO3STATE), K(BS_GROUPBOX), K(BS_USERBUTTON),
        K(BS_AUTORADIOBUTTON), K(BS_PUSHBOX), K(BS_OWNERDRAW), K(BS_TYPEMASK), K(BS_LEFTTEXT),
        K(BS_TEXT), K(BS_LEFT), K(BS_RIGHT), K(BS_CENTER), K(BS_TOP), K(BS_BOTTOM),
        K(BS_VCENTER), K(BS_PUSHLIKE), K(BS_MULTILINE), K(BS_NOTIFY), K(BS_FLAT),
        K(SS_LEFT), K(SS_CENTER), K(SS_RIGHT), K(SS_ICON), K(SS_BLACKRECT), K(SS_SIMPLE),
        K(SS_LEFTNOWORDWRAP), K(SS_NOPREFIX), K(SS_NOTIFY), K(SS_CENTERIMAGE), K(SS_SUNKEN),
        K(ES_LEFT), K(ES_CENTER), K(ES_RIGHT), K(ES_MULTILINE), K(ES_UPPERCASE),
        K(ES_LOWERCASE), K(ES_PASSWORD), K(ES_AUTOVSCROLL), K(ES_AUTOHSCROLL), K(ES_NOHIDESEL),
        K(ES_OEMCONVERT), K(ES_READONLY), K(ES_WANTRETURN), K(ES_NUMBER),
        K(CBS_SIMPLE), K(CBS_DROPDOWN), K(CBS_DROPDOWNLIST), K(CBS_OWNERDRAWFIXED),
        K(CBS_OWNERDRAWVARIABLE), K(CBS_AUTOHSCROLL), K(CBS_OEMCONVERT), K(CBS_SORT),
        K(CBS_HASSTRINGS), K(CBS_NOINTEGRALHEIGHT), K(CBS_DISABLENOSCROLL), K(CBS_UPPERCASE),
        K(CBS_LOWERCASE),
        K(IDOK), K(IDCANCEL), K(IDABORT), K(IDRETRY), K(IDIGNORE), K(IDYES), K(IDNO),
        K(IDCLOSE), K(IDHELP),
    };
    return table;
}
#undef K
// clang-format on

struct Token {
    enum Kind { Ident, Number, String, Punct, End } kind = End;
    std::string text; // identifier, punctuator, or the string's bytes
    long long value = 0;
    // Points into Preprocessor::files_; whoever makes a token has to set it, because the error
    // paths dereference it.
    const std::string *file = nullptr;
    int line = 0;
    // Offset in the joined line; directive() compares it to tell A(x) from A (x).
    size_t col = 0;
};

// Thrown from any stage and caught in run. The message is a string of its own, so it survives the
// unwinding that destroys the Preprocessor and its file names.
struct Failure {
    std::string message;
};

std::string where(const std::string &file, int line)
{
    return file + ":" + std::to_string(line) + ": ";
}

// Only a is upper-cased, so b has to be in upper case already: ieq("ok", "OK") holds, ieq("OK",
// "ok") does not.
bool ieq(const std::string &a, const char *b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// Expression evaluation over tokens, C precedence. The resource compiler's
// own operators are a subset; #if adds defined() and the comparisons.
class Expr {
public:
    // pos is the caller's own index and is left at the first token that does not belong to the
    // expression. The list has to end with an End token: nothing here steps past it, which keeps
    // peek() in range.
    Expr(const std::vector<Token> &t, size_t &pos, bool inIf) : t_(t), pos_(pos), inIf_(inIf) {}

    long long parse(int minLevel = 0) { return binary(minLevel); }

private:
    const Token &peek() const { return t_[pos_]; }
    [[noreturn]] void fail(const std::string &msg) const
    {
        throw Failure{where(*peek().file, peek().line) + msg};
    }
    bool isPunct(const char *p) const { return peek().kind == Token::Punct && peek().text == p; }

    static int level(const std::string &op)
    {
        static const std::map<std::string, int> levels = {
            {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
            {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
            {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
        auto it = levels.find(op);
        return it == levels.end() ? -1 : it->second;
    }

    // Precedence climbing: takes operators of minLevel or higher and leaves weaker ones to the
    // caller. The right side is read with lv + 1, which groups operators of equal level to the
    // left: in 10 - 4 - 3 the first right side stops at the second minus, giving 6 and then 3.
    long long binary(int minLevel)
    {
        long long lhs = unary();
        for (;;) {
            const Token &op = peek();
            int lv = op.kind == Token::Punct ? level(op.text) : -1;
            // Outside #if the operators let through are | (3), & (5) and the arithmetic from level
            // 9 up. Any other ends the expression and is left for the caller to reject.
            if (lv < 0 || lv < minLevel || (!inIf_ && lv != 3 && lv != 5 && lv < 9))
                return lhs;
            std::string o = op.text;
            ++pos_;
            long long rhs = binary(lv + 1);
            if ((o == "/" || o == "%") && rhs == 0)
                fail("division by zero");
            if (o == "||")
                lhs = lhs || rhs;
            else if (o == "&&")
                lhs = lhs && rhs;
            else if (o == "|")
                lhs |= rhs;
            else if (o == "^")
                lhs ^= rhs;
            else if (o == "&")
                lhs &= rhs;
            else if (o == "==")
                lhs = lhs == rhs;
            else if (o == "!=")
                lhs = lhs != rhs;
            else if (o == "<")
                lhs = lhs < rhs;
            else if (o == ">")
                lhs = lhs > rhs;
            else if (o == "<=")
                lhs = lhs <= rhs;
            else if (o == ">=")
                lhs = lhs >= rhs;
            else if (o == "<<")
                lhs <<= rhs;
            else if (o == ">>")
                lhs >>= rhs;
            else if (o == "+")
                lhs += rhs;
            else if (o == "-")
                lhs -= rhs;
            else if (o == "*")
                lhs *= rhs;
            else if (o == "/")
                lhs /= rhs;
            else
                lhs %= rhs;
        }
    }

    // Signs and ~ recurse into unary, so they bind tighter than the binary operators: -2 + 5 is 3.
    // tk refers to the token itself, not to the position, so tk.value still reads the right one
    // after ++pos_.
    long long unary()
    {
        const Token &tk = peek();
        if (tk.kind == Token::Punct) {
            if (tk.text == "-")
                return ++pos_, -unary();
            if (tk.text == "+")
                return ++pos_, unary();
            if (tk.text == "~")
                return ++pos_, ~unary();
            if (tk.text == "!" && inIf_)
                return ++pos_, !unary();
            if (tk.text == "(") {
                ++pos_;
                // Level 0 starts afresh inside parentheses, so a | is read here even when the
                // caller, such as style() with level 4, stops at one outside.
                long long v = binary(0);
                if (!isPunct(")"))
                    fail("expected ')'");
                ++pos_;
                return v;
            }
        }
        if (tk.kind == Token::Number)
            return ++pos_, tk.value;
        if (tk.kind == Token::Ident) {
            auto it = win32Constants().find(tk.text);
            if (it != win32Constants().end())
                return ++pos_, it->second;
            if (inIf_)
                return ++pos_, 0; // an undefined name in #if is 0, as in C
            fail("unknown name '" + tk.text + "'");
        }
        if (tk.kind == Token::End)
            fail("expected a number");
        fail("expected a number, found '" + tk.text + "'");
    }

    const std::vector<Token> &t_;
    size_t &pos_;
    bool inIf_;
};

// Turns source lines into tokens, runs the directives and expands
// object-like macros.
class Preprocessor {
public:
    std::vector<Token> out;
    std::vector<std::pair<std::string, std::string>> sources; // each file read, with its bytes

    // Works through one source; an #include comes back here through file() with depth + 1, and its
    // tokens land in out at the place of the directive. Defines are shared between the levels, so
    // those of a header hold for the lines after the #include.
    void text(const std::string &src, const std::string &file, int depth)
    {
        // The main script is depth 0, so 16 nested levels pass and the 17th fails. This also ends
        // a file that includes itself.
        if (depth > 16)
            throw Failure{file + ": includes nested too deeply"};
        // Set nodes keep their address when more names go in, so tokens can hold this pointer
        // while further files are read.
        const std::string *name = &*files_.insert(file).first;
        // Copies the lines up front: src may be an element of sources, and a nested #include can
        // move those when the vector grows.
        std::vector<std::pair<int, std::string>> lines = joinLines(src);
        bool inComment = false;
        size_t condDepth = conds_.size();
        for (auto &[lineNo, line] : lines) {
            // Tried before tokenizing, since a path in <...> or the words after #error need not
            // form valid tokens. Inside a comment a # means nothing, hence the test of inComment.
            if (!inComment && rawDirective(line, name, lineNo, depth))
                continue;
            // Lines of a skipped branch are tokenized too: a comment may open there, and nested
            // #if and #endif have to be seen to keep conds_ in step.
            std::vector<Token> toks = tokenize(line, name, lineNo, inComment);
            if (!toks.empty() && toks[0].kind == Token::Punct && toks[0].text == "#")
                directive(toks, name, lineNo, depth);
            else if (active())
                expandInto(toks, out, {});
        }
        if (inComment)
            throw Failure{where(*name, lines.empty() ? 1 : lines.back().first) +
                          "unterminated comment"};
        if (conds_.size() != condDepth)
            throw Failure{where(*conds_.back().file, conds_.back().line) + "#if without #endif"};
    }

    // from and fromLine name the #include that asked for the file and go into the error; an empty
    // from marks the main script, whose error names its own path. The bytes stay in sources so
    // that parseRcFile can later tell whether they changed.
    void file(const std::string &path, int depth, const std::string &from, int fromLine)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Failure{(from.empty() ? path + ": " : where(from, fromLine)) + "cannot read " +
                          (from.empty() ? "the file" : "'" + path + "'")};
        noteRead(path);
        std::stringstream ss;
        ss << in.rdbuf();
        sources.emplace_back(path, ss.str());
        text(sources.back().second, path, depth);
    }

    // Gives the End token a name to point at when the script has no tokens and so no last one to
    // take it from.
    const std::string *endFile() { return &*files_.insert("").first; }

private:
    // One open #if. active says whether its current branch is read, taken that the condition of
    // some branch has already held, so later ones are skipped. file and line are those of the
    // opening directive, for the error.
    struct Cond {
        bool active;
        bool taken;
        bool sawElse;
        const std::string *file;
        int line;
    };

    // The innermost entry is enough, as the enclosing state was worked into its active flag when
    // it was pushed.
    bool active() const { return conds_.empty() || conds_.back().active; }

    static std::vector<std::pair<int, std::string>> joinLines(const std::string &src)
    {
        std::vector<std::pair<int, std::string>> lines;
        std::string cur;
        int no = 1, start = 1;
        bool continued = false;
        for (size_t i = 0; i <= src.size(); ++i) {
            if (i == src.size() || src[i] == '\n') {
                // The carriage return has to go first, or a backslash before CRLF would not be the
                // last character and the line would not be continued.
                if (!cur.empty() && cur.back() == '\r')
                    cur.pop_back();
                if (!cur.empty() && cur.back() == '\\' && i != src.size()) {
                    cur.pop_back();
                    continued = true;
                } else {
                    lines.emplace_back(start, cur);
                    cur.clear();
                    continued = false;
                }
                ++no;
                if (!continued)
                    start = no;
                if (i == src.size())
                    break;
            } else {
                cur += src[i];
            }
        }
        return lines;
    }

    // One line's tokens; a comment left open goes on in the next line.
    static std::vector<Token> tokenize(const std::string &s, const std::string *file, int line,
                                       bool &inComment)
    {
        std::vector<Token> toks;
        size_t i = 0;
        while (skipBlanks(s, i, inComment)) {
            Token tk;
            tk.file = file;
            tk.line = line;
            tk.col = i;
            unsigned char c = static_cast<unsigned char>(s[i]);
            // The L prefix is skipped and leaves no trace in the token; the text holds the
            // script's bytes either way.
            bool wide = (c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"';
            if (c == '"' || wide) {
                i += wide ? 2 : 1;
                readString(s, i, tk);
            } else if (std::isalpha(c) || c == '_') {
                readName(s, i, tk);
            } else if (std::isdigit(c)) {
                readNumber(s, i, tk);
            } else {
                readPunct(s, i, tk);
            }
            toks.push_back(std::move(tk));
        }
        return toks;
    }

    [[noreturn]] static void fail(const Token &at, const std::string &m)
    {
        throw Failure{where(*at.file, at.line) + m};
    }

    // Past blanks and comments; false at the end of the line's tokens.
    static bool skipBlanks(const std::string &s, size_t &i, bool &inComment)
    {
        while (i < s.size()) {
            if (inComment) {
                size_t e = s.find("*/", i);
                if (e == std::string::npos)
                    return false;
                i = e + 2;
                inComment = false;
            } else if (std::isspace(static_cast<unsigned char>(s[i]))) {
                ++i;
            } else if (s.compare(i, 2, "//") == 0) {
                return false;
            } else if (s.compare(i, 2, "/*") == 0) {
                inComment = true;
                i += 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // From just after the opening quote: "" is a quote, and the escapes rc
    // knows are turned into their characters.
    static void readString(const std::string &s, size_t &i, Token &tk)
    {
        tk.kind = Token::String;
        for (;;) {
            if (i >= s.size())
                fail(tk, "unterminated string");
            char ch = s[i++];
            if (ch == '"') {
                if (i < s.size() && s[i] == '"') {
                    tk.text += '"';
                    ++i;
                    continue;
                }
                return;
            }
            // A backslash that ends the line is kept as it is; the next round then fails with an
            // unterminated string.
            if (ch != '\\' || i >= s.size()) {
                tk.text += ch;
                continue;
            }
            char e = s[i++];
            if (char c = escaped(e)) {
                tk.text += c;
            } else {
                // An unknown escape keeps its backslash, so \d stays two characters.
                tk.text += '\\';
                tk.text += e;
            }
        }
    }

    // The character of an escape rc knows, 0 for one it keeps as written.
    static char escaped(char e)
    {
        switch (e) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'a':
            return '\a';
        case '\\':
        case '"':
            return e;
        default:
            return 0;
        }
    }

    static void readName(const std::string &s, size_t &i, Token &tk)
    {
        size_t b = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            ++i;
        tk.kind = Token::Ident;
        tk.text = s.substr(b, i - b);
    }

    // Decimal or 0x hexadecimal, with C's L and U suffixes.
    static void readNumber(const std::string &s, size_t &i, Token &tk)
    {
        size_t b = i;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i])))
            ++i;
        std::string num = s.substr(b, i - b);
        size_t digitsEnd = num.size();
        while (digitsEnd > 0 && std::strchr("LlUu", num[digitsEnd - 1]))
            --digitsEnd;
        std::string digits = num.substr(0, digitsEnd);
        bool hex = digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X') && digits[0] == '0';
        size_t used = 0;
        unsigned long long v = 0;
        try {
            v = std::stoull(hex ? digits.substr(2) : digits, &used, hex ? 16 : 10);
        } catch (...) {
            used = 0;
        }
        // used has to cover all that stoull was given, so 12ab is refused; an overflow throws and
        // ends up here with used at 0. For 0x10L the suffix is cut, digits is 0x10, and the part
        // after 0x gives 16.
        if (digits.empty() || used != (hex ? digits.size() - 2 : digits.size()))
            fail(tk, "bad number '" + num + "'");
        tk.kind = Token::Number;
        tk.value = static_cast<long long>(v);
        tk.text = num;
    }

    static void readPunct(const std::string &s, size_t &i, Token &tk)
    {
        static const char *two[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
        tk.kind = Token::Punct;
        // Pairs are looked for before single characters, or << would come out as two < tokens.
        for (const char *t : two)
            if (s.compare(i, 2, t) == 0)
                tk.text = t;
        if (tk.text.empty()) {
            char c = s[i];
            if (!std::strchr(",|&~()+-*/!=<>{}^%#", c))
                fail(tk, std::string("unexpected character '") + c + "'");
            tk.text = std::string(1, c);
        }
        i += tk.text.size();
    }

    void expandInto(const std::vector<Token> &toks, std::vector<Token> &dst,
                    std::set<std::string> busy) const
    {
        // Names are expanded where they are used, with the defines of that moment. busy holds the
        // names being expanded and is passed by value, so it covers one chain and not its
        // neighbours: with A defined as B and B as A, A gives B, then A again, which is busy and
        // stays a plain name.
        for (const Token &tk : toks) {
            auto it = tk.kind == Token::Ident ? defines_.find(tk.text) : defines_.end();
            if (it == defines_.end() || busy.count(tk.text)) {
                dst.push_back(tk);
                continue;
            }
            // The expansion reports the line where the name is used.
            std::vector<Token> body = it->second;
            for (Token &b : body) {
                b.file = tk.file;
                b.line = tk.line;
            }
            std::set<std::string> inner = busy;
            inner.insert(tk.text);
            expandInto(body, dst, inner);
        }
    }

    long long ifValue(std::vector<Token> toks, const std::string *file, int line)
    {
        // defined(X) and defined X first, then macro expansion, then evaluation.
        std::vector<Token> pre;
        // Starts at 1 to skip the directive word. defined has to be resolved before the expansion:
        // once X has become 5, there is no name left to look up.
        for (size_t i = 1; i < toks.size(); ++i) {
            if (toks[i].kind == Token::Ident && toks[i].text == "defined") {
                size_t j = i + 1;
                bool paren = j < toks.size() && toks[j].text == "(";
                if (paren)
                    ++j;
                if (j >= toks.size() || toks[j].kind != Token::Ident)
                    throw Failure{where(*file, line) + "defined needs a name"};
                Token v = toks[j];
                v.kind = Token::Number;
                v.value = defines_.count(toks[j].text) ? 1 : 0;
                if (paren && (j + 1 >= toks.size() || toks[j + 1].text != ")"))
                    throw Failure{where(*file, line) + "expected ')'"};
                pre.push_back(v);
                // Leaves i on the last token used, and the loop's ++i moves on. For "if defined (
                // X ) && Y", j is 3, i becomes 4 and the next token read is the && at 5.
                i = paren ? j + 1 : j;
            } else {
                pre.push_back(toks[i]);
            }
        }
        std::vector<Token> ex;
        expandInto(pre, ex, {});
        if (ex.empty())
            throw Failure{where(*file, line) + "#if needs an expression"};
        Token end;
        end.file = file;
        end.line = line;
        ex.push_back(end);
        size_t pos = 0;
        long long v = Expr(ex, pos, true).parse();
        // Expr stops without an error at a token it cannot join to the expression, so leftovers as
        // in "#if 1 2" are caught here.
        if (ex[pos].kind != Token::End)
            throw Failure{where(*file, line) + "unexpected '" + ex[pos].text + "' in #if"};
        return v;
    }

    // Directives whose rest is not made of tokens: #include, #pragma, #error.
    bool rawDirective(const std::string &line, const std::string *file, int lineNo, int depth)
    {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#')
            return false;
        i = line.find_first_not_of(" \t", i + 1);
        size_t e =
            i == std::string::npos ? i : line.find_first_not_of("abcdefghijklmnopqrstuvwxyz", i);
        std::string word =
            i == std::string::npos ? "" : line.substr(i, e == std::string::npos ? e : e - i);
        if (word != "include" && word != "pragma" && word != "error")
            return false;
        if (!active() || word == "pragma")
            return true;
        std::string rest = e == std::string::npos ? "" : line.substr(e);
        size_t b = rest.find_first_not_of(" \t");
        if (word == "error")
            throw Failure{where(*file, lineNo) + "#error" +
                          (b == std::string::npos ? "" : " " + rest.substr(b))};
        char open = b == std::string::npos ? 0 : rest[b];
        size_t close = open == '"'   ? rest.find('"', b + 1)
                       : open == '<' ? rest.find('>', b + 1)
                                     : std::string::npos;
        if (close == std::string::npos)
            throw Failure{where(*file, lineNo) + "#include needs \"file\" or <file>"};
        if (open == '"') { // <...> names system headers: the Win32 names are built in
            // The path is taken relative to the including file: a/b.rc with "c.h" reads a/c.h. dir
            // keeps its slash and stays empty when the name has none.
            std::string dir;
            size_t slash = file->find_last_of('/');
            if (slash != std::string::npos)
                dir = file->substr(0, slash + 1);
            this->file(dir + rest.substr(b + 1, close - b - 1), depth + 1, *file, lineNo);
        }
        return true;
    }

    void directive(std::vector<Token> &toks, const std::string *file, int line, int depth)
    {
        auto fail = [&](const std::string &m) { throw Failure{where(*file, line) + m}; };
        if (toks.size() < 2) // a lone '#' is a null directive
            return;
        // Without the '#', toks[0] is the directive word and toks[1] its first argument, a layout
        // ifValue relies on too. d is bound after the erase, which moves the tokens down.
        toks.erase(toks.begin());
        const std::string &d = toks[0].text;
        if (d == "ifdef" || d == "ifndef") {
            if (toks.size() < 2 || toks[1].kind != Token::Ident)
                fail("#" + d + " needs a name");
            bool def = defines_.count(toks[1].text) > 0;
            bool cond = d == "ifdef" ? def : !def;
            conds_.push_back({active() && cond, cond, false, file, line});
        } else if (d == "if") {
            // In a skipped region the expression is not evaluated, so a mistake in its value
            // cannot stop the script.
            bool cond = active() && ifValue(toks, file, line) != 0;
            conds_.push_back({cond, cond, false, file, line});
        } else if (d == "elif" || d == "else") {
            if (conds_.empty() || conds_.back().sawElse)
                fail("#" + d + " without #if");
            Cond c = conds_.back();
            conds_.pop_back();
            // c is popped already, so active() speaks of the enclosing region here. For #if 0,
            // #elif 1, #else: the #elif finds taken false, evaluates to 1, becomes active and sets
            // taken; the #else then gets cond false. Once a branch was taken, a later #elif is not
            // evaluated.
            bool cond = !c.taken && (d == "else" || (active() && ifValue(toks, file, line) != 0));
            conds_.push_back({active() && cond, c.taken || cond, d == "else", c.file, c.line});
        } else if (d == "endif") {
            if (conds_.empty())
                fail("#endif without #if");
            conds_.pop_back();
        } else if (!active()) {
            // Stands after the conditionals, which are tracked in skipped regions too; #define,
            // #undef and unknown directives there have no effect.
            return;
        } else if (d == "define") {
            if (toks.size() < 2 || toks[1].kind != Token::Ident)
                fail("#define needs a name");
            // The parenthesis has to touch the name to make a macro with arguments. In "#define
            // A(x)" A is at column 8 and the parenthesis at 9, which is 8 + 1; in "#define A (1)"
            // it is at 10 and belongs to the body.
            if (toks.size() > 2 && toks[2].text == "(" &&
                toks[2].col == toks[1].col + toks[1].text.size())
                fail("macros with arguments are not supported");
            // The body may be empty, and the name then vanishes where it is used. A second #define
            // replaces the first.
            defines_[toks[1].text] = std::vector<Token>(toks.begin() + 2, toks.end());
        } else if (d == "undef") {
            if (toks.size() < 2 || toks[1].kind != Token::Ident)
                fail("#undef needs a name");
            defines_.erase(toks[1].text);
        } else {
            fail("unsupported directive #" + d);
        }
    }

    std::set<std::string> files_;
    std::map<std::string, std::vector<Token>> defines_;
    std::vector<Cond> conds_;
};

// Control statements: class, style always set, style set only when the
// statement gives none, and whether the statement starts with a text.
struct ControlKind {
    const char *keyword;
    const char *className;
    DWORD base;
    DWORD whenNoStyle;
    bool hasText;
};
// Keywords are in upper case because isWord hands them to ieq as its second argument.
const ControlKind kControlKinds[] = {
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, 0, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, 0, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, 0, true},
    {"LTEXT", "Static", SS_LEFT, WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT, WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER, WS_GROUP, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 0, false},
    {"COMBOBOX", "ComboBox", 0, CBS_SIMPLE | WS_TABSTOP, false},
};

// Gives the four known classes one spelling, so "BUTTON" and button both become Button; any other
// name comes back unchanged.
std::string canonicalClass(const std::string &name)
{
    static const char *known[] = {"Button", "Edit", "Static", "ComboBox"};
    for (const char *k : known) {
        std::string up;
        for (const char *p = k; *p; ++p)
            up += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (ieq(name, up.c_str()))
            return k;
    }
    return name;
}

// Recursive descent with pos_ as the single read position; number() and style() lend it to an
// Expr, which moves it on. The End token is not consumed: a method looks at the token before it
// steps over it, or fails.
class Parser {
public:
    explicit Parser(std::vector<Token> &t) : t_(t) {}

    void parse(RcFile &out)
    {
        while (peek().kind != Token::End)
            out.dialogs.push_back(dialog());
    }

private:
    const Token &peek() const { return t_[pos_]; }
    [[noreturn]] void fail(const std::string &msg) const
    {
        throw Failure{where(*peek().file, peek().line) + msg};
    }
    std::string found() const
    {
        return peek().kind == Token::End ? "the end of the file" : "'" + peek().text + "'";
    }
    bool isPunct(const char *p) const { return peek().kind == Token::Punct && peek().text == p; }
    bool isWord(const char *w) const { return peek().kind == Token::Ident && ieq(peek().text, w); }
    void comma()
    {
        if (!isPunct(","))
            fail("expected ',', found " + found());
        ++pos_;
    }
    long long number() { return Expr(t_, pos_, false).parse(); }
    int coordinate()
    {
        long long v = number();
        // The result is 16 bits wide, and the unsigned half is accepted and wraps: 65535 becomes
        // -1 and 40000 becomes -25536.
        if (v < -32768 || v > 65535)
            fail("value out of range");
        return static_cast<int>(static_cast<short>(v));
    }
    std::string string()
    {
        if (peek().kind != Token::String)
            fail("expected a text in double quotes, found " + found());
        return t_[pos_++].text;
    }
    // Terms joined by '|'; NOT clears its bits from what the terms before
    // it (and the statement's default) set.
    DWORD style(DWORD start)
    {
        DWORD v = start;
        for (;;) {
            bool clear = isWord("NOT");
            if (clear)
                ++pos_;
            // Level 4 keeps | (level 3) out of the term, so that each term can have its own NOT.
            // Starting from WS_CHILD | WS_VISIBLE, "NOT WS_VISIBLE | WS_TABSTOP" goes from
            // 0x50000000 to 0x40000000 and then to 0x40010000.
            DWORD term = static_cast<DWORD>(Expr(t_, pos_, false).parse(4));
            v = clear ? (v & ~term) : (v | term);
            if (!isPunct("|"))
                return v;
            ++pos_;
        }
    }
    bool optionalComma()
    {
        if (!isPunct(","))
            return false;
        ++pos_;
        return true;
    }

    RcDialog dialog()
    {
        RcDialog d;
        d.file = *peek().file;
        d.line = peek().line;
        // A name that the script defines as a number has been replaced by that number by now and
        // takes the other branch. The names that remain are stored in upper case, which find needs
        // for ieq.
        if (peek().kind == Token::Ident || peek().kind == Token::String) {
            for (char c : peek().text)
                d.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ++pos_;
        } else {
            long long id = number();
            if (id < 0 || id > 0xFFFF)
                fail("resource id out of range");
            d.id = static_cast<int>(id);
        }
        if (isWord("DIALOGEX"))
            d.ex = true;
        else if (!isWord("DIALOG"))
            fail("unsupported resource statement " + found() + " (only DIALOG and DIALOGEX)");
        ++pos_;
        static const char *memoryFlags[] = {"MOVEABLE", "FIXED",      "PURE",       "IMPURE",
                                            "PRELOAD",  "LOADONCALL", "DISCARDABLE"};
        // Goes round until a full pass finds no flag, so they may come in any order and repeat.
        // They leave no trace in the dialog.
        for (bool more = true; more;) {
            more = false;
            for (const char *f : memoryFlags)
                if (isWord(f))
                    ++pos_, more = true;
        }
        d.x = coordinate(), comma();
        d.y = coordinate(), comma();
        d.cx = coordinate(), comma();
        d.cy = coordinate();
        if (d.ex && optionalComma())
            number(); // help id
        // Kept apart from d.style, since STYLE 0 is a style that was given and must not bring in
        // the default.
        bool hasStyle = false;
        while (!isWord("BEGIN") && !isPunct("{")) {
            if (isWord("STYLE")) {
                ++pos_;
                d.style = style(0);
                hasStyle = true;
            } else if (isWord("EXSTYLE")) {
                ++pos_;
                d.exStyle = style(0);
            } else if (isWord("CAPTION")) {
                ++pos_;
                d.caption = string();
            } else if (isWord("CLASS")) {
                ++pos_;
                // A class given by number is stored as # and its digits: CLASS 32770 becomes
                // #32770.
                d.className =
                    peek().kind == Token::String ? string() : "#" + std::to_string(number());
            } else if (isWord("FONT")) {
                ++pos_;
                d.hasFont = true;
                d.pointSize = static_cast<int>(number());
                comma();
                d.face = string();
                if (optionalComma())
                    d.weight = static_cast<int>(number());
                if (optionalComma())
                    d.italic = number() != 0;
                if (optionalComma())
                    d.charset = static_cast<int>(number());
            } else {
                fail("unsupported dialog statement " + found());
            }
        }
        ++pos_;
        if (!hasStyle)
            d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        // These bits are added after the loop because STYLE assigns d.style outright and would
        // wipe what an earlier CAPTION or FONT had set. An empty caption adds nothing.
        if (!d.caption.empty())
            d.style |= WS_CAPTION;
        if (d.hasFont)
            d.style |= DS_SETFONT;
        while (!isWord("END") && !isPunct("}")) {
            // Checked ahead of control(), so that a missing END is reported with the line where
            // the dialog began and not as a bad control statement.
            if (peek().kind == Token::End)
                fail("missing END of the dialog that starts at line " + std::to_string(d.line));
            d.controls.push_back(control(d.ex));
        }
        ++pos_;
        return d;
    }

    RcControl control(bool ex)
    {
        RcControl c;
        c.line = peek().line;
        if (peek().kind != Token::Ident)
            fail("expected a control statement, found " + found());
        bool generic = isWord("CONTROL");
        const ControlKind *kind = nullptr;
        for (const ControlKind &k : kControlKinds)
            if (isWord(k.keyword))
                kind = &k;
        if (!generic && !kind)
            fail("unsupported control statement " + found());
        ++pos_;
        // kind is null for CONTROL, so it may be read only behind the test of generic.
        if (generic || kind->hasText) {
            c.text = string();
            comma();
        }
        long long id = number();
        // DIALOG cuts ids to 16 bits and DIALOGEX does not: -1 is stored as 65535 in the first and
        // as -1 in the second.
        c.id = ex ? static_cast<int>(id) : static_cast<int>(static_cast<WORD>(id));
        comma();
        DWORD base = WS_CHILD | WS_VISIBLE;
        // CONTROL has its class and style before the coordinates and requires both; the other
        // statements take the class from the table and may give a style after the coordinates.
        if (generic) {
            if (peek().kind == Token::String || peek().kind == Token::Ident)
                c.className = canonicalClass(t_[pos_++].text);
            else
                fail("expected a window class, found " + found());
            comma();
            c.style = style(base);
            comma();
        }
        c.x = coordinate(), comma();
        c.y = coordinate(), comma();
        c.cx = coordinate(), comma();
        c.cy = coordinate();
        if (!generic) {
            c.className = kind->className;
            base |= kind->base;
            // style() starts from base, so NOT can remove a bit of the table: EDITTEXT with NOT
            // WS_BORDER has no border. whenNoStyle stays out as soon as a style is given, so such
            // an LTEXT has WS_GROUP only if it names it.
            if (optionalComma())
                c.style = style(base);
            else
                c.style = base | kind->whenNoStyle;
        }
        if (optionalComma())
            c.exStyle = style(0);
        if (ex && optionalComma())
            number(); // help id
        return c;
    }

    std::vector<Token> &t_;
    size_t pos_ = 0;
};

// Runs both stages; the callers differ in how read feeds the Preprocessor. out is cleared at the
// start and again on a Failure, so the dialogs parsed before an error do not reach the caller.
bool run(const std::function<void(Preprocessor &)> &read, RcFile &out, std::string &error)
{
    out = RcFile{};
    error.clear();
    try {
        Preprocessor pp;
        read(pp);
        Token end;
        // End takes the file and line of the last token, so an error at the end of the script
        // points there.
        end.file = pp.out.empty() ? pp.endFile() : pp.out.back().file;
        end.line = pp.out.empty() ? 1 : pp.out.back().line;
        pp.out.push_back(end);
        Parser(pp.out).parse(out);
        return true;
    } catch (const Failure &f) {
        out = RcFile{};
        error = f.message;
        return false;
    }
}

} // namespace

// The first match wins. A pointer value up to 0xFFFF is an id, as MAKEINTRESOURCE makes them, and
// null therefore looks for id 0. A negative id marks a dialog with a name, so it cannot match a
// number.
const RcDialog *RcFile::find(LPCSTR templateName) const
{
    for (const RcDialog &d : dialogs) {
        if (IS_INTRESOURCE(templateName)) {
            if (d.id == static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)))
                return &d;
        } else if (d.id < 0 && templateName && ieq(std::string(templateName), d.name.c_str())) {
            return &d;
        }
    }
    return nullptr;
}

namespace {

// Scripts read before, with the bytes of every file that went into them: a
// session that opens a module's dialogs again reads its files again but
// parses them only when one has changed.
struct Parsed {
    std::vector<std::pair<std::string, std::string>> sources;
    RcFile file;
};

std::map<std::string, Parsed> &parsedScripts()
{
    static std::map<std::string, Parsed> cache;
    return cache;
}

// The result depends on these bytes alone, since includes resolve next to the including file and
// the constants are fixed; equal bytes therefore allow the stored parse to be used. A file that
// cannot be opened counts as changed, and reading it again then reports the error.
bool unchanged(const Parsed &p)
{
    for (const auto &[path, bytes] : p.sources) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream now;
        if (!in || !(now << in.rdbuf()) || now.str() != bytes)
            return false;
    }
    return true;
}

} // namespace

bool parseRcFile(const std::string &path, RcFile &out, std::string &error)
{
    constexpr size_t kMaxScripts = 16;
    std::map<std::string, Parsed> &cache = parsedScripts();
    auto it = cache.find(path);
    if (it != cache.end() && unchanged(it->second)) {
        out = it->second.file;
        error.clear();
        return true;
    }
    std::vector<std::pair<std::string, std::string>> sources;
    bool ok = run(
        [&](Preprocessor &pp) {
            pp.file(path, 0, "", 0);
            // Taken inside the callback because the Preprocessor is gone when run returns.
            sources = std::move(pp.sources);
        },
        out, error);
    // The old entry goes even when the new parse failed, and before the size check, so that
    // replacing one of 16 scripts does not clear the other 15.
    if (it != cache.end())
        cache.erase(it);
    if (ok) {
        // At the limit the whole cache is dropped, and the scripts in it are parsed again when
        // next asked for.
        if (cache.size() >= kMaxScripts)
            cache.clear();
        cache[path] = Parsed{std::move(sources), out};
    }
    return ok;
}

bool parseRcText(const std::string &text, const std::string &fileName, RcFile &out,
                 std::string &error)
{
    // Goes past the cache. fileName is not opened: it serves the error messages and is the base
    // for #include paths.
    return run([&](Preprocessor &pp) { pp.text(text, fileName, 0); }, out, error);
}

} // namespace sim::win32
