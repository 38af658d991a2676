/*
 * Runs Lua pattern searches with a backtracking matcher whose work is charged to the calling
 * script's budget. A Matcher holds one subject and one pattern. Match walks the pattern and calls
 * itself through the capture and repetition helpers, so a failed branch returns null and the
 * caller tries its next choice. The find, match, gmatch and gsub entry points choose the start
 * positions, call Reset before each attempt, and read the captures after a success.
 * InstallChargedPatterns puts these entry points into the state's string table.
 */
#include "platform/scripting/script_patterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "platform/scripting/lua_bridge.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {
namespace {

constexpr char kEscape = '%';
constexpr int kMaxCaptures = 32;
constexpr int kMaxRecursion = 200;  // as Lua's own matcher: "pattern too complex" beyond it
// Both markers are negative, so they can't collide with the length of a closed capture, which is
// zero or more.
constexpr ptrdiff_t kUnfinished = -1;
constexpr ptrdiff_t kPosition = -2;
// Steps are charged in batches: often enough that a runaway match stops within a few
// microseconds of the budget or the deadline, rarely enough to cost nothing measurable.
constexpr unsigned kChargeBatch = 256;

// Both arguments must be byte values from 0 to 255, because the ctype functions are undefined for
// other negative values than EOF; callers convert with U first. A letter that names no class, or a
// punctuation mark, stands for itself, so "%." matches only a dot.
bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c); break;
        case 'c': res = std::iscntrl(c); break;
        case 'd': res = std::isdigit(c); break;
        case 'g': res = std::isgraph(c); break;
        case 'l': res = std::islower(c); break;
        case 'p': res = std::ispunct(c); break;
        case 's': res = std::isspace(c); break;
        case 'u': res = std::isupper(c); break;
        case 'w': res = std::isalnum(c); break;
        case 'x': res = std::isxdigit(c); break;
        default: return cl == c;
    }
    // An upper-case class letter is the complement: "%D" on '7' finds isdigit true and returns
    // false.
    return std::isupper(cl) ? !res : res;
}

unsigned char U(char c) { return static_cast<unsigned char>(c); }

// One match of a pattern against a subject, with Lua's rules for classes, sets, captures,
// anchors, %b, %f and back references.
class Matcher {
public:
    // Only pointers are kept, so the Lua strings behind them must stay reachable, on the stack or
    // in an upvalue, for as long as the matcher is used.
    Matcher(lua_State* L, const char* s, size_t ls, const char* p, size_t lp)
        : L_(L), srcInit_(s), srcEnd_(s + ls), pEnd_(p + lp) {}

    // Needed before each new start position, since captures from an earlier attempt would
    // otherwise count as part of the next one. Steps not yet charged are kept, so many short
    // attempts still add up to a charge.
    void Reset() {
        level_ = 0;
        depth_ = kMaxRecursion;
    }

    // Returns the end of the match that starts at `s`, or null. Plain items advance in the loop
    // without recursion; captures and repetitions recurse, because what follows them must succeed
    // before their choice stands.
    const char* Match(const char* s, const char* p) {
        // Counts nested calls: with 200 allowed, the 201st finds zero and raises.
        if (depth_-- == 0) luaL_error(L_, "pattern too complex");
        Step();
        while (p != pEnd_) {
            switch (*p) {
                case '(':
                    s = p + 1 != pEnd_ && p[1] == ')' ? StartCapture(s, p + 2, kPosition) : StartCapture(s, p + 1, kUnfinished);
                    goto done;
                case ')': s = EndCapture(s, p + 1); goto done;
                case '$':
                    // A '$' anywhere but at the end of the pattern is an ordinary character and
                    // goes on to the single-class code below.
                    if (p + 1 != pEnd_) break;
                    s = s == srcEnd_ ? s : nullptr;
                    goto done;
                case kEscape:
                    if (p + 1 == pEnd_) break;  // classEnd reports the malformed pattern
                    if (p[1] == 'b') {
                        s = MatchBalance(s, p + 2);
                        if (s) {
                            // Skips the whole "%bxy" item, which is four characters long.
                            p += 4;
                            continue;
                        }
                        goto done;
                    }
                    if (p[1] == 'f') {
                        p += 2;
                        if (p == pEnd_ || *p != '[') luaL_error(L_, "missing '[' after '%%f' in pattern");
                        const char* ep = ClassEnd(p);
                        // The frontier compares the characters on both sides of `s` and consumes
                        // nothing. Both edges of the subject count as '\0': "%f[%w]" on "a"
                        // matches at the start, as '\0' is outside the set and 'a' is inside.
                        const int previous = s == srcInit_ ? '\0' : U(s[-1]);
                        const int current = s < srcEnd_ ? U(*s) : '\0';
                        if (!MatchBracketClass(previous, p, ep - 1) && MatchBracketClass(current, p, ep - 1)) {
                            p = ep;
                            continue;
                        }
                        s = nullptr;
                        goto done;
                    }
                    if (std::isdigit(U(p[1]))) {
                        s = MatchCapture(s, U(p[1]));
                        if (s) {
                            p += 2;
                            continue;
                        }
                        goto done;
                    }
                    break;
                default: break;
            }
            // A single character class, possibly followed by a repetition.
            const char* ep = ClassEnd(p);
            const char next = ep < pEnd_ ? *ep : '\0';
            if (!SingleMatch(s, p, ep)) {
                // These suffixes accept zero occurrences, so the item is skipped and `s` stays
                // where it is. A '+' needs at least one and fails here.
                if (next == '*' || next == '?' || next == '-') {
                    p = ep + 1;
                    continue;
                }
                s = nullptr;
                goto done;
            }
            switch (next) {
                case '?': {
                    // Tries with the character taken first; if the rest then fails, the loop goes
                    // on from the same `s` as if the item were absent.
                    if (const char* res = Match(s + 1, ep + 1)) {
                        s = res;
                        goto done;
                    }
                    p = ep + 1;
                    continue;
                }
                // The first occurrence has already been matched above, so expansion starts one
                // character later; for '*' it starts at `s` and may give back everything.
                case '+': s = MaxExpand(s + 1, p, ep); goto done;
                case '*': s = MaxExpand(s, p, ep); goto done;
                case '-': s = MinExpand(s, p, ep); goto done;
                default:
                    ++s;
                    p = ep;
                    continue;
            }
        }
    done:
        // Every return passes here, so the counter measures nesting and not the total number of
        // calls. MaxExpand and MinExpand can therefore call Match many times in a row without
        // using it up.
        ++depth_;
        return s;
    }

    int Level() const { return level_; }

    // Pushes capture `i` (the whole match s..e when the pattern has no captures).
    void PushCapture(int i, const char* s, const char* e) {
        if (i >= level_) {
            // Only index 0 may stand for the whole match; "%2" in a replacement for a pattern
            // without captures raises.
            if (i != 0) luaL_error(L_, "invalid capture index %%%d", i + 1);
            lua_pushlstring(L_, s, static_cast<size_t>(e - s));
            return;
        }
        const ptrdiff_t len = capture_[i].len;
        if (len == kUnfinished) luaL_error(L_, "unfinished capture");
        if (len == kPosition)
            lua_pushinteger(L_, static_cast<lua_Integer>(capture_[i].init - srcInit_) + 1);
        else
            lua_pushlstring(L_, capture_[i].init, static_cast<size_t>(len));
    }

    // Pushes every capture (or the whole match when there are none and `s` is given).
    int PushCaptures(const char* s, const char* e) {
        // A null `s` asks for explicit captures only. Find passes null because it has already
        // pushed the match's positions.
        const int n = level_ == 0 && s ? 1 : level_;
        luaL_checkstack(L_, n, "too many captures");
        for (int i = 0; i < n; ++i) PushCapture(i, s, e);
        return n;
    }

    // May not return: Charge raises a Lua error once the budget or the deadline is exceeded.
    void Step(unsigned n = 1) {
        steps_ += n;
        if (steps_ >= kChargeBatch) {
            ScriptSandbox::Of(L_).Charge(L_, steps_);
            steps_ = 0;
        }
    }

private:
    struct Capture {
        const char* init;
        ptrdiff_t len;
    };

    // Returns the position just after one single-character item, where a repetition suffix would
    // stand. It also validates the item, so the matching functions can read it without checking
    // the pattern's end again.
    const char* ClassEnd(const char* p) {
        const char c = *p++;
        if (c == kEscape) {
            if (p == pEnd_) luaL_error(L_, "malformed pattern (ends with '%%')");
            return p + 1;
        }
        if (c == '[') {
            if (p != pEnd_ && *p == '^') ++p;
            // The body consumes a character before the first test for ']', so a ']' right after
            // '[' or '[^' is a member: in "[]a]" the set holds ']' and 'a', and the last bracket
            // closes it. Reaching the pattern's end repeats the loop so that the error is raised.
            do {
                if (p == pEnd_) luaL_error(L_, "malformed pattern (missing ']')");
                // An escaped character is skipped with its '%', so "%]" does not close the set.
                if (*(p++) == kEscape && p < pEnd_) ++p;
            } while (p == pEnd_ || *p != ']');
            return p + 1;
        }
        return p;
    }

    // `p` at the '[' of a set, `ec` at its ']'.
    bool MatchBracketClass(int c, const char* p, const char* ec) {
        bool sig = true;
        if (p[1] == '^') {
            sig = false;
            ++p;
        }
        while (++p < ec) {
            if (*p == kEscape) {
                ++p;
                if (MatchClass(c, U(*p))) return sig;
            } else if (p[1] == '-' && p + 2 < ec) {
                p += 2;
                if (U(p[-2]) <= c && c <= U(*p)) return sig;
            } else if (U(*p) == c) {
                return sig;
            }
        }
        return !sig;
    }

    bool SingleMatch(const char* s, const char* p, const char* ep) {
        // Must come before the read of `*s`; it also ends the loops in MaxExpand and MinExpand at
        // the end of the subject.
        if (s >= srcEnd_) return false;
        const int c = U(*s);
        switch (*p) {
            case '.': return true;
            case kEscape: return MatchClass(c, U(p[1]));
            case '[': return MatchBracketClass(c, p, ep - 1);
            default: return U(*p) == c;
        }
    }

    // `p` points at the two delimiters. Returns the position after the balancing close, or null:
    // with "%b()" on "(a(b))c" the depth goes 1, 2, 1, 0 and the result points at 'c'.
    const char* MatchBalance(const char* s, const char* p) {
        if (p + 1 >= pEnd_) luaL_error(L_, "malformed pattern (missing arguments to '%%b')");
        if (s >= srcEnd_ || *s != *p) return nullptr;
        const char open = p[0], close = p[1];
        int depth = 1;
        while (++s < srcEnd_) {
            Step();
            // The close is tested before the open, so with equal delimiters, as in "%b''", the
            // next one ends the match.
            if (*s == close) {
                if (--depth == 0) return s + 1;
            } else if (*s == open) {
                ++depth;
            }
        }
        return nullptr;
    }

    // Takes as many characters as possible, then gives them back one at a time until the rest
    // matches. For "a*ab" on "aab" it counts 2, fails to find 'a' at 'b', and succeeds with 1.
    const char* MaxExpand(const char* s, const char* p, const char* ep) {
        ptrdiff_t i = 0;
        while (SingleMatch(s + i, p, ep)) {
            ++i;
            Step();
        }
        for (; i >= 0; --i)
            if (const char* res = Match(s + i, ep + 1)) return res;
        return nullptr;
    }

    // Tries the rest of the pattern first and takes one more character only when that fails, so
    // the shortest expansion wins.
    const char* MinExpand(const char* s, const char* p, const char* ep) {
        for (;;) {
            if (const char* res = Match(s, ep + 1)) return res;
            if (!SingleMatch(s, p, ep)) return nullptr;
            ++s;
        }
    }

    const char* StartCapture(const char* s, const char* p, ptrdiff_t what) {
        if (level_ >= kMaxCaptures) luaL_error(L_, "too many captures");
        capture_[level_] = {s, what};
        ++level_;
        const char* res = Match(s, p);
        // Undoes the capture when the rest fails, so the next alternative tried by a caller sees
        // the level it started with.
        if (!res) --level_;
        return res;
    }

    const char* EndCapture(const char* s, const char* p) {
        const int l = CaptureToClose();
        capture_[l].len = s - capture_[l].init;
        const char* res = Match(s, p);
        // Reopens the capture on failure, so that a later attempt with another length can close it
        // again.
        if (!res) capture_[l].len = kUnfinished;
        return res;
    }

    // The innermost open capture is the one a ')' closes: in "(a(b)c)" the first ')' closes index
    // 1 and the second index 0. Position captures carry their own marker and are passed over.
    int CaptureToClose() {
        for (int l = level_ - 1; l >= 0; --l)
            if (capture_[l].len == kUnfinished) return l;
        luaL_error(L_, "invalid pattern capture");
        return 0;
    }

    const char* MatchCapture(const char* s, int digit) {
        const int l = digit - '1';
        // "%0" gives -1 here and is rejected, as is a reference to a capture that is still open.
        if (l < 0 || l >= level_ || capture_[l].len == kUnfinished) luaL_error(L_, "invalid capture index %%%d", l + 1);
        const auto len = static_cast<size_t>(capture_[l].len);
        Step(static_cast<unsigned>(len / 64));
        if (static_cast<size_t>(srcEnd_ - s) >= len && std::memcmp(capture_[l].init, s, len) == 0) return s + len;
        return nullptr;
    }

    lua_State* L_;
    // The start of the whole subject, even when a search begins later: position captures count
    // from it, and the frontier may look at the character before the search start.
    const char* srcInit_;
    const char* srcEnd_;
    const char* pEnd_;
    int depth_ = kMaxRecursion;
    int level_ = 0;
    unsigned steps_ = 0;
    Capture capture_[kMaxCaptures];
};

// A start position as Lua reads it: negative counts from the end, 0 and below the start is 1.
size_t StartIndex(lua_Integer pos, size_t len) {
    if (pos > 0) return static_cast<size_t>(pos);
    if (pos == 0) return 1;
    if (pos < -static_cast<lua_Integer>(len)) return 1;
    // Unsigned wrap-around does the subtraction: length 5 and position -2 give 4. The result is
    // 1-based and can lie beyond the end, which callers check.
    return len + static_cast<size_t>(pos) + 1;
}

bool HasSpecials(const char* p, size_t lp) {
    for (size_t i = 0; i < lp; ++i)
        if (std::strchr("^$*+?.([%-", p[i]) && p[i] != '\0') return true;
    return false;
}

// Plain substring search, charged by the bytes compared.
const char* FindPlain(Matcher& m, const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    // One past the last start where the whole needle fits: 5 bytes and a needle of 2 leave starts
    // 0 to 3.
    const char* end = s + (ls - lp) + 1;
    for (const char* at = s; at < end;) {
        const auto* hit = static_cast<const char*>(std::memchr(at, *p, static_cast<size_t>(end - at)));
        if (!hit) return nullptr;
        m.Step(static_cast<unsigned>(1 + static_cast<size_t>(hit - at) / 64 + lp / 64));
        if (std::memcmp(hit + 1, p + 1, lp - 1) == 0) return hit;
        at = hit + 1;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const size_t init = StartIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    // A start equal to the length is allowed, since an empty match can succeed at the very end.
    if (init > ls) {
        luaL_pushfail(L);
        return 1;
    }
    Matcher m(L, s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, lp))) {
        if (const char* hit = FindPlain(m, s + init, ls - init, p, lp)) {
            lua_pushinteger(L, static_cast<lua_Integer>(hit - s) + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(hit - s + lp));
            return 2;
        }
    } else {
        const bool anchor = lp > 0 && *p == '^';
        if (anchor) {
            ++p;
            --lp;
        }
        Matcher anchored(L, s, ls, p, lp);
        const char* s1 = s + init;
        do {
            anchored.Reset();
            if (const char* e = anchored.Match(s1, p)) {
                if (find) {
                    lua_pushinteger(L, static_cast<lua_Integer>(s1 - s) + 1);
                    // Zero-based exclusive `e` equals the 1-based inclusive end: "l+" in "hello"
                    // gives offsets 2 and 4, returned as 3 and 4. An empty match returns an end
                    // one below its start.
                    lua_pushinteger(L, static_cast<lua_Integer>(e - s));
                    return anchored.PushCaptures(nullptr, nullptr) + 2;
                }
                return anchored.PushCaptures(s1, e);
            }
        } while (s1++ < s + ls && !anchor);
    }
    luaL_pushfail(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

// The iterator of gmatch: upvalues are the subject, the pattern and the next start position
// (0-based, as an integer, so the closure holds no pointers into collectable strings).
// A match may not end where the previous one did, as in Lua's own gmatch.
int GmatchNext(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    auto from = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
    const lua_Integer last = lua_tointeger(L, lua_upvalueindex(4));  // end of the last match, -1 none
    Matcher m(L, s, ls, p, lp);
    for (const char* src = s + from; src <= s + ls; ++src) {
        m.Reset();
        const char* e = m.Match(src, p);
        // Rejecting a repeated end keeps an empty match from following directly on the previous
        // one. With "%a*" on "ab c", the first match ends at 2, the empty one at 2 is refused, and
        // the next is "c".
        if (e && e - s != last) {
            lua_pushinteger(L, e - s);
            lua_copy(L, -1, lua_upvalueindex(3));
            lua_replace(L, lua_upvalueindex(4));
            return m.PushCaptures(src, e);
        }
    }
    // A start beyond the end makes further calls of the iterator skip the loop and return nothing.
    lua_pushinteger(L, static_cast<lua_Integer>(ls) + 1);
    lua_replace(L, lua_upvalueindex(3));
    return 0;
}

// Unlike the other functions, a leading '^' is not stripped here, so the matcher treats it as an
// ordinary character.
int Gmatch(lua_State* L) {
    size_t ls = 0;
    luaL_checklstring(L, 1, &ls);
    luaL_checkstring(L, 2);
    size_t init = StartIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    if (init > ls) init = ls + 1;
    // Leaves exactly the subject and pattern, so the two numbers pushed next become upvalues 3 and
    // 4. The checks above have already turned number arguments into strings in place.
    lua_settop(L, 2);
    lua_pushinteger(L, static_cast<lua_Integer>(init));
    lua_pushinteger(L, -1);
    lua_pushcclosure(L, GmatchNext, 4);
    return 1;
}

// Appends the replacement string (argument 3) with %0..%9 and %% expanded.
void AddString(Matcher& m, lua_State* L, luaL_Buffer& b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(L, 3, &l);
    m.Step(static_cast<unsigned>(l / 16));
    const char* p;
    while ((p = static_cast<const char*>(std::memchr(news, kEscape, l))) != nullptr) {
        luaL_addlstring(&b, news, static_cast<size_t>(p - news));
        ++p;
        if (p == news + l) luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        if (*p == kEscape) {
            luaL_addchar(&b, *p);
        } else if (*p == '0') {
            luaL_addlstring(&b, s, static_cast<size_t>(e - s));
        } else if (std::isdigit(U(*p))) {
            // With no captures "%1" is the whole match, through PushCapture's rule for index 0.
            m.PushCapture(*p - '1', s, e);
            // A position capture is an integer, so it is converted to text; the original is
            // removed from below because luaL_addvalue takes the value on top of the stack.
            luaL_tolstring(L, -1, nullptr);
            lua_remove(L, -2);
            luaL_addvalue(&b);
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        }
        l -= static_cast<size_t>(p + 1 - news);
        news = p + 1;
    }
    luaL_addlstring(&b, news, l);
}

// Appends the replacement of the match s..e; false when the original text was kept.
bool AddValue(Matcher& m, lua_State* L, luaL_Buffer& b, const char* s, const char* e, int kind) {
    switch (kind) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = m.PushCaptures(s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            // The table is looked up by the first capture, or by the whole match when the pattern
            // has none.
            m.PushCapture(0, s, e);
            lua_gettable(L, 3);
            break;
        default: AddString(m, L, b, s, e); return true;
    }
    // A nil or false result keeps the matched text, which is copied here so the buffer stays
    // complete for later replacements.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        luaL_addlstring(&b, s, static_cast<size_t>(e - s));
        return false;
    }
    if (!lua_isstring(L, -1)) return luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(&b);
    return true;
}

int Gsub(lua_State* L) {
    size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* const srcEnd = src + srcl;
    const int kind = lua_type(L, 3);
    // By default one more than the length, the most matches possible: an empty pattern on "abc"
    // matches at offsets 0 to 3.
    const lua_Integer maxN = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    luaL_argexpected(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                     "string/function/table");
    const bool anchor = lp > 0 && *p == '^';
    if (anchor) {
        ++p;
        --lp;
    }
    Matcher m(L, src, srcl, p, lp);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    const char* lastMatch = nullptr;
    lua_Integer n = 0;
    bool changed = false;
    while (n < maxN) {
        m.Reset();
        const char* e = m.Match(src, p);
        if (e && e != lastMatch) {
            ++n;
            // AddValue has to stand first, because `||` would skip it, and with it the
            // replacement, once `changed` is true.
            changed = AddValue(m, L, b, src, e, kind) || changed;
            src = lastMatch = e;
        } else if (src < srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    // When no text was replaced the original string is returned and the buffer is ignored; `n`
    // still counts the matches.
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        luaL_addlstring(&b, src, static_cast<size_t>(srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// The string library must already be open in `L`, since its table is fetched and changed in place.
void InstallChargedPatterns(lua_State* L) {
    const luaL_Reg functions[] = {{"find", Find}, {"match", MatchFunction}, {"gmatch", Gmatch}, {"gsub", Gsub}};
    lua_getglobal(L, LUA_STRLIBNAME);
    for (const auto& f : functions) {
        lua_pushcfunction(L, f.func);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace Quillon::Platform
