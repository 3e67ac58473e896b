#include "fuzz/EchoFuzz.h"

#include <algorithm>
#include <optional>
#include <random>

#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/DataLog.h"
#include "link/Messages.h"
#include "link/ModemEcho.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Transaction.h"

namespace {

class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : m_engine() % n; }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_engine) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[Below(from.size())];
    }

private:
    std::mt19937 m_engine;
};

const std::string kNotice = "message send\r\n";
const std::string kStatusReply = "#STA:0000041;L:0020;K01:0101;O01:01;#";

// The passwords a case carries: six characters of which no four stand
// anywhere else in what the case sends or receives, so that noise cannot
// make one of other bytes and a password in the log is a leak.
std::string Password(Random& r, const std::string& elsewhere) {
    static const std::string digits = "0123456789";
    static const std::string mixed = "0123456789abcdefghjkmnpqrstuvwxyz";
    for (;;) {
        std::string p;
        switch (r.Below(4)) {
            case 0:  // "111111", "000000", ...
                p = std::string(6, r.Chance(0.5) ? "01"[r.Below(2)] : digits[r.Below(10)]);
                break;
            case 1:
                for (int i = 0; i < 6; ++i) p += mixed[r.Below(mixed.size())];
                break;
            default:
                for (int i = 0; i < 6; ++i) p += digits[r.Below(10)];
        }
        bool alone = true;
        for (std::size_t i = 0; i + 4 <= p.size(); ++i)
            alone = alone && elsewhere.find(p.substr(i, 4)) == std::string::npos;
        if (alone) return p;
    }
}

// A byte of line noise: any printable one, or a CR or LF.
char NoiseByte(Random& r) {
    const std::size_t b = r.Below(97);
    return b == 95 ? '\r' : b == 96 ? '\n' : static_cast<char>(' ' + b);
}

// What the modem sent back, each byte with where it came from: a written
// byte's place, or noise, or a line end of the modem's.
constexpr int kNoise = -1;
constexpr int kModemLineEnd = -2;
struct Sent {
    std::string bytes;
    std::vector<int> origin;
    void Append(const std::string& b, int from) {
        for (std::size_t i = 0; i < b.size(); ++i) {
            bytes += b[i];
            origin.push_back(from < 0 ? from : from + static_cast<int>(i));
        }
    }
};

void AddFault(Random& r, Sent& echo) {
    const std::size_t run = r.Chance(0.6) ? 1 : 2 + r.Below(7);
    std::string& bytes = echo.bytes;
    auto at = [&](std::size_t i) { return echo.origin.begin() + static_cast<long>(i); };
    switch (r.Below(3)) {
        case 0:  // changed
            if (bytes.empty()) return;
            for (std::size_t i = r.Below(bytes.size()), end = std::min(bytes.size(), i + run);
                 i < end; ++i) {
                char b;
                do b = NoiseByte(r);
                while (b == bytes[i]);
                bytes[i] = b;
                echo.origin[i] = kNoise;
            }
            return;
        case 1: {  // lost
            if (bytes.empty()) return;
            const std::size_t i = r.Below(bytes.size());
            const std::size_t n = std::min(run, bytes.size() - i);
            bytes.erase(i, n);
            echo.origin.erase(at(i), at(i + n));
            return;
        }
        default: {  // added
            std::string added;
            for (std::size_t i = 0; i < run; ++i) added += NoiseByte(r);
            const std::size_t i = r.Below(bytes.size() + 1);
            bytes.insert(i, added);
            echo.origin.insert(at(i), run, kNoise);
        }
    }
}

// How much a piece bears out the written bytes from `from` on (the rest's
// end free), scored as the dispatch's rule scores them: a byte as written
// +1, one changed, lost or added -1.
int Bears(const std::string& piece, const std::string& body, std::size_t from,
          bool* takesAll = nullptr) {
    const std::size_t n = body.size() - std::min(from, body.size());
    std::vector<int> row(n + 1), next(n + 1);
    for (std::size_t k = 0; k <= n; ++k) row[k] = -static_cast<int>(k);
    for (char c : piece) {
        const int came = -1;
        next[0] = row[0] + came;
        for (std::size_t k = 1; k <= n; ++k)
            next[k] = std::max({row[k - 1] + (body[from + k - 1] == c ? 1 : came), row[k] + came,
                                next[k - 1] - 1});
        std::swap(row, next);
    }
    const int best = *std::max_element(row.begin(), row.end());
    if (takesAll) *takesAll = row[n] == best;
    return best;
}

// How much the front of a piece bears out the written bytes taken up
// anywhere from `from` on: the rule's "plainly".
int BearsFurther(const std::string& piece, const std::string& body, std::size_t from) {
    const std::size_t n = body.size();
    constexpr int never = -1'000'000;
    std::vector<int> row(n + 1, never), next(n + 1);
    for (std::size_t k = std::min(from, n); k <= n; ++k) row[k] = 0;
    int best = 0;
    for (char c : piece) {
        next[0] = row[0] - 1;
        for (std::size_t k = 1; k <= n; ++k)
            next[k] =
                std::max({row[k - 1] + (body[k - 1] == c ? 1 : -1), row[k] - 1, next[k - 1] - 1});
        std::swap(row, next);
        best = std::max(best, *std::max_element(row.begin(), row.end()));
    }
    return best;
}

// Whether the answer lies within the rule's reach, by the rule's measures and
// what the fuzzer knows of each byte: which are the echo's, and where its
// lines end. Each line of the echo (split at its bursts and line ends) must
// bear out the written bytes: by one for its first line; a later one by two
// more (a short answer could be the missing bytes), unless it brings the last
// of them with a line end, or is, after a pause inside the line, the next
// written bytes as written. After the echo's line end at most three bytes of
// noise may follow in its burst (none after the modem's own command, which it
// answers at once). The answer must not bear out the missing bytes by these
// measures, nor plainly; glued, it must come after the echo's line end and be
// more than that noise may be.
EchoCase::Reach ReachOf(const EchoCase& c, const Sent& echo, const std::vector<std::size_t>& ends) {
    using R = EchoCase::Reach;
    R why = R::Within;
    const std::string written(WithoutLineEnd(c.written));
    const bool own = c.written.rfind("AT+BJSD=", 0) != 0;  // the modem's own: answered at once
    const std::size_t noise = own ? 0 : 3;
    std::string line;    // the echo's bytes so far, without its line ends
    bool ended = false;  // its line end came
    bool open = false;   // a pause came inside its line: no line end since
    std::size_t burst = 0, tail = 0;
    std::string piece;
    // Clean so far: the rule's alignment keeps every byte, and the next
    // written ones follow.
    auto clean = [&] { return written.compare(0, line.size(), line) == 0; };
    auto endsIt = [&](const std::string& p) {
        return clean() && p.size() <= written.size() - line.size() &&
               written.compare(written.size() - p.size(), p.size(), p) == 0;
    };
    auto close = [&](bool lineEnd) {
        if (piece.empty()) return true;
        if (ended) {
            tail += piece.size();
            if (tail > noise) return why = R::NoiseAfter, false;
        } else if (line.empty()) {
            if (Bears(piece, written, 0) < 1) return why = R::EchoLine, false;
        } else {
            bool all = false;
            const int gain = Bears(line + piece, written, 0, &all) - Bears(line, written, 0);
            const bool completes = lineEnd && ((all && gain > 0) || endsIt(piece));
            const bool next =
                open && clean() && written.compare(line.size(), piece.size(), piece) == 0;
            if (gain < 2 && !completes && !next) return why = R::EchoLine, false;
        }
        line += piece;
        piece.clear();
        return true;
    };
    for (std::size_t i = 0; i < echo.bytes.size(); ++i) {
        if (i == ends[burst]) {
            const bool inLine = !piece.empty() && !ended;
            if (!close(false)) return why;
            open = inLine || (open && !ended);
            ++burst;
            tail = ended ? 4 : 0;  // noise in a later burst is a burst of its own
        }
        const int o = echo.origin[i];
        if (IsLineEnd(echo.bytes[i])) {
            // A line end of the modem's, or the written one, ends the line;
            // one that opens a burst leaves what follows a burst of its own.
            const bool opens = piece.empty();
            if (!close(true)) return why;
            open = false;
            if (o != kNoise && !line.empty() && !ended) {
                ended = true;
                if (opens) tail = 4;
            }
            continue;
        }
        piece += echo.bytes[i];
    }
    const bool inLine = !piece.empty() && !ended;
    if (!close(false)) return why;
    open = inLine || (open && !ended);
    if (c.glued && !c.none && !line.empty()) {
        // The notice after the echo ends it; else the answer must follow its
        // line end, and be more than the noise after it may be.
        const bool notice =
            c.bursts.back().size() >= c.answer.size() + kNotice.size() &&
            c.bursts.back().compare(c.bursts.back().size() - c.answer.size() - kNotice.size(),
                                    kNotice.size(), kNotice) == 0;
        if (!notice) {
            if (!ended) return R::GluedInLine;
            if (tail > 0) return R::NoiseAfter;
            const auto bytes = std::count_if(c.answer.begin(), c.answer.end(),
                                             [](char b) { return !IsLineEnd(b); });
            if (static_cast<std::size_t>(bytes) <= noise && c.answer.size() <= 3 * noise)
                return R::GluedShort;
        }
    }
    const std::string said(WithoutFramingLineEnds(c.answer));
    const std::string first = said.substr(0, said.find_first_of("\r\n"));
    const bool lineEnd =
        c.answer.find_first_of("\r\n", LeadingLineEnds(c.answer)) != std::string::npos;
    // Where the rule takes up the echo's rest: no further than the bytes
    // came, nor than its alignment kept them.
    std::size_t kept = 0;
    for (int o : echo.origin) kept = std::max<std::size_t>(kept, o >= 0 ? o + 1 : 0);
    kept = std::min(kept, LastKeptByte(written, line));
    const bool missing =
        line.empty()
            ? Bears(first, written, 0) >= 1
            : Bears(line + first, written, 0) - Bears(line, written, 0) >= 2 ||
                  (open && written.find(first, 1) != std::string::npos) ||
                  (lineEnd && endsIt(first)) ||
                  BearsFurther(said.substr(0, 2 * written.size() + 16), written, kept) >= 5;
    return missing ? R::AnswerBearsOut : R::Within;
}

struct Road {
    std::string name;
    int code;
    std::string command;  // the device command, or the modem's own
    std::vector<std::string> answers;
    std::vector<std::string> passwords;
    bool modemOwn = false;
};

Road MakeRoad(Random& r, const std::string& phone) {
    // What every road may hold besides its passwords.
    const std::string elsewhere = phone + kStatusReply +
                                  "#STC1:000041;L:0020;TM:2612151030;#"
                                  "#STC2:000041;L:0030;A00:01000,00000;#"
                                  "VER:V2.10 2026-11-02 AD02:01000,00000,00000,1,01000,00000"
                                  "ST:000042 SMSSET03:1,05,HELLO SMSSET16:0 REDEEM261214090510"
                                  "#STD:000041;L:0010;R:1;#SA:1;CP:13800,1;AP1:AP2:PUMP " +
                                  kNotice;
    const std::string query = Password(r, elsewhere);
    const std::string setup = Password(r, elsewhere + query);
    const std::vector<std::string> set = {"Set success!", "SET fail!", "Password is error!"};
    // An alarm text as the logger reads it back: its flag, a comma, the
    // text. With the query password "111111" it begins as the password; some
    // are the password, or hold it.
    const std::vector<std::string> alarm = {
        "1,HELLO",         "0,PUMP",          "1,A", "0", "1", "1,111", "1," + query,
        "1,PUMP " + query, "0," + query + "#"};
    // Read-back values that hold the passwords' digits: a station ID, the
    // read-back passwords, alarm phones.
    const std::string block1 = "#STC1:" + query + ";L:0020;TM:2612161015;PS:" + query + "," +
                               setup + ";SA:1;CP:13800" + query + ",1;AP1:13800" + query +
                               ";AP2:" + query + ";#";
    switch (r.Below(12)) {
        case 0:
            return {"status",
                    CODE_STATUS,
                    query + "#STATUS#",
                    {kStatusReply, "#STA:0" + query + ";L:0020;K01:0101;O01:01;#",
                     "Password is error!", "SMS format is error!"},
                    {query}};
        case 1:
            return {"block 1",
                    CODE_READ1,
                    query + "#CHEACK1#",
                    {"#STC1:000041;L:0020;TM:2612151030;#", block1},
                    {query, setup}};
        case 2:
            return {"block 2",
                    CODE_READ2,
                    query + "#CHEACK2#",
                    {"#STC2:000041;L:0030;A00:01000,00000;#", "SMS format is error!"},
                    {query}};
        case 3:
            return {"Ver",
                    CODE_VERSION,
                    VersionQuery(query),
                    {"VER:V2.10", "VER:V2.10 2026-11-02", "VER:V2.10 " + query},
                    {query}};
        case 4:
            return {"analog set",
                    CODE_ANALOG_CHANNEL + 2,
                    setup + "#AD02:01000,00000,00000,1,01000,00000#",
                    set,
                    {setup}};
        case 5:
            return {"station ID", CODE_STATION_ID, setup + "#ST:000042#", set, {setup}};
        case 6: {
            std::string first = Password(r, elsewhere + query + setup);
            std::string second = Password(r, elsewhere + query + setup + first);
            if (r.Chance(0.15)) first = ",,,,,,", second = "1,2,3,";
            return {"password change",
                    CODE_PASSWORDS,
                    setup + "#PS:" + first + "," + second + "#",
                    set,
                    {setup, first, second}};
        }
        case 7:
            return {"alarm text set",
                    CODE_ALARM_TEXT_SET + 3,
                    setup + "#SMSSET03:1,05,HELLO#",
                    set,
                    {setup}};
        case 8:
            return {
                "alarm text read", CODE_ALARM_TEXT_READ + 3, query + "#SMS:03#", alarm, {query}};
        case 9:
            return {
                "input alarm read", CODE_ALARM_TEXT_READ + 16, query + "#SMS:16#", alarm, {query}};
        case 10:
            return {"record query",
                    CODE_RECORD_QUERY,
                    query + "#REDEEM261214090510#",
                    {"#STD:000041;L:0010;R:1;#", "#STD:" + query + ";L:0010;R:1;#"},
                    {query}};
        default:
            return {"modem test", CODE_VERSION, "AT+BJTE\r\n", {"OK\r\n", "OK"}, {}, true};
    }
}

bool Handled(const ReplyOutcome& o) { return o.result.has_value() || o.finalResult.has_value(); }

std::string Said(const std::string& t) { return std::string(WithoutFramingLineEnds(t)); }

// What the window does with an outcome, but for what a person only reads (the
// data log, the version reply and the kept reset reply, which the Info box
// only shows); the line ends around a text are not part of what it says.
bool SameEffect(const ReplyOutcome& a, const ReplyOutcome& b) {
    auto data = [&](const ReplyOutcome& o) {
        std::vector<PageForward> f;
        for (const PageForward& p : o.forwards)
            if (p.message != WM_VERSION_REPLY) f.push_back({p.message, Said(p.text)});
        return f;
    };
    auto said = [&](const std::optional<std::string>& t) {
        return t ? std::optional<std::string>(Said(*t)) : std::nullopt;
    };
    return a.finalResult == b.finalResult && a.result == b.result && a.busy == b.busy &&
           said(a.identify) == said(b.identify) && a.showPage == b.showPage && data(a) == data(b) &&
           a.passwords == b.passwords && a.stationId == b.stationId &&
           a.factoryPasswords == b.factoryPasswords &&
           a.keepResetReply.has_value() == b.keepResetReply.has_value() && a.followUp == b.followUp;
}

// What a person reads of an outcome's text: its log entry, and what the Info
// box shows, each without the line ends around it.
std::vector<std::string> Shown(const ReplyOutcome& o) {
    std::vector<std::string> shown;
    if (o.logged) shown.push_back(Said(DataLogText(o.logText)));
    for (const PageForward& p : o.forwards)
        if (p.message == WM_VERSION_REPLY) shown.push_back(Said(p.text));
    if (o.keepResetReply) shown.push_back(Said(*o.keepResetReply));
    return shown;
}

std::string Literal(const std::string& s);

struct Run {
    std::vector<ReplyOutcome> outcomes;
    std::string trace;
    std::string log;  // the data log's entries and what the Info box shows
};

// The bursts of a case after its write; with direct, on the direct link (the
// modem's own command, which only the modem answers: with no echo awaited).
Run Converse(const EchoCase& c, const std::vector<std::string>& bursts, bool direct = false) {
    ResetCommandState();
    const bool own = c.written.rfind("AT+BJSD=", 0) != 0;
    const int link = direct && !own ? 0 : 1;
    SetLinkMode(link);
    SetCurrentDeviceId("000001");
    const std::string& written = link == 0 ? c.command : c.written;
    SetPendingCommand(written, c.code,
                      link == 0 ? Framing::Device
                      : own     ? Framing::Modem
                                : Framing::Wrapped);
    Transaction tx;
    ReplyDispatch dispatch(tx);
    tx.Begin(0);
    if (direct) tx.Echo().Reset();
    ReplyContext context;
    context.code = c.code;
    context.linkMode = link;
    context.deviceIdentified = true;
    context.lastCommand = written;
    context.deviceId = "000001";
    Run run;
    for (const std::string& burst : bursts) {
        ReplyOutcome o = dispatch.Receive(burst, context);
        if (!o.echoShown.empty()) run.log += DataLogText(o.echoShown);
        // The log's entries in a row (a password may be cut between two);
        // the Info box apart.
        const std::vector<std::string> shown = Shown(o);
        for (std::size_t i = 0; i < shown.size(); ++i)
            run.log += (i > 0 || !o.logged ? "\n" : "") + shown[i];
        const bool handled = Handled(o);
        run.trace += "  " + Literal(burst) + ": echo " + Literal(o.echoShown) +
                     (o.logged ? ", text " + Literal(o.logText) : std::string()) +
                     (o.result ? ", result " + std::to_string(*o.result) : std::string()) +
                     (o.finalResult ? ", final " + std::to_string(*o.finalResult) : std::string()) +
                     "\n";
        run.outcomes.push_back(std::move(o));
        if (handled) {
            // The window ends the command at its next tick: later texts are
            // dropped, but for the codes that stay pending.
            tx.End();
            context.code = GetCommandState().m_nCommandCode;
        }
    }
    return run;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

EchoCase MakeEchoCase(std::uint32_t seed) {
    Random r(seed);
    const std::string phone = r.Pick<std::string>({"13800138000", "13912345678", "8613800138000"});
    const Road road = MakeRoad(r, phone);
    EchoCase c;
    c.seed = seed;
    c.road = road.name;
    c.code = road.code;
    c.command = road.command;
    c.written = road.modemOwn ? road.command : WrapForModem(phone, road.command);
    c.passwords = road.passwords;
    std::string answer = r.Pick(road.answers);
    switch (r.Below(4)) {
        case 0:
            answer += "\r\n";
            break;
        case 1:
            answer = "\r\n" + answer + "\r\n";
            break;
        default:
            break;
    }
    c.answer = answer;

    const std::string body(WithoutLineEnd(c.written));
    Sent echo;
    const std::size_t form = r.Below(20);
    c.none = form == 0;  // the modem's echo is off
    c.cut = form >= 1 && form < 7;
    if (c.cut) {  // cut: the modem dropped its last bytes
        echo.Append(body.substr(0, r.Below(body.size() + 1)), 0);
        echo.Append(r.Pick<std::string>({"", "\r\n", "\r", "\n"}), kModemLineEnd);
    } else if (form >= 7 && form < 11) {
        echo.Append(body, 0);
        echo.Append(r.Pick<std::string>({"", "\r", "\n", "\r\n\r\n", "\r\r\n"}), kModemLineEnd);
    } else if (!c.none) {
        echo.Append(c.written, 0);
    }
    const std::size_t faults = c.none ? 0 : r.Pick<std::size_t>({0, 0, 0, 1, 1, 1, 1, 2, 2, 3});
    for (std::size_t i = 0; i < faults; ++i) AddFault(r, echo);
    c.faults = faults;
    if (r.Chance(0.2)) {  // the modem's line end before its echo
        echo.bytes.insert(0, "\r\n");
        echo.origin.insert(echo.origin.begin(), 2, kModemLineEnd);
    }
    c.echo = echo.bytes;
    c.origin = echo.origin;
    c.lineEnded = !c.echo.empty() && IsLineEnd(c.echo.back());

    // Split anywhere into up to three bursts.
    std::vector<std::size_t> cuts;
    const std::size_t pieces = r.Pick<std::size_t>({1, 1, 1, 1, 1, 2, 2, 2, 3, 3});
    for (std::size_t i = 1; i < pieces && c.echo.size() > 1; ++i)
        cuts.push_back(1 + r.Below(c.echo.size() - 1));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(c.echo.size());
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        if (cut > from) c.bursts.push_back(c.echo.substr(from, cut - from));
        from = cut;
    }

    switch (r.Below(10)) {
        case 0:
            c.bursts.insert(c.bursts.begin(), kNotice);
            break;
        case 1:
            c.bursts.push_back(kNotice);
            break;
        case 2:
            if (c.bursts.empty()) c.bursts.emplace_back();
            c.bursts.front() = kNotice + c.bursts.front();
            break;
        case 3:
            if (c.bursts.empty()) c.bursts.emplace_back();
            c.bursts.back() += kNotice;
            break;
        default:
            break;
    }
    c.glued = !c.bursts.empty() && r.Chance(0.25);
    if (c.glued)
        c.bursts.back() += answer;
    else
        c.bursts.push_back(answer);
    c.reach = ReachOf(c, echo, cuts);
    return c;
}

EchoVerdict RunEchoCase(const EchoCase& c) {
    const Run direct = Converse(c, {c.answer}, true);
    const Run run = Converse(c, c.bursts);
    EchoVerdict v;
    v.log = run.log;
    v.trace = run.trace;
    for (const std::string& password : c.passwords)
        if (Occurrences(run.log, password) > Occurrences(direct.log, password))
            v.passwordShown = true;
    std::optional<std::size_t> handled;
    int count = 0;
    for (std::size_t i = 0; i < run.outcomes.size(); ++i)
        if (Handled(run.outcomes[i])) {
            if (!handled) handled = i;
            ++count;
        }
    const ReplyOutcome& reference = direct.outcomes.back();
    v.readRight = count == 1 && *handled == c.bursts.size() - 1 &&
                  SameEffect(run.outcomes[*handled], reference);
    v.masked = v.readRight && Shown(run.outcomes[*handled]) != Shown(reference);
    ResetCommandState();
    return v;
}

EchoFigures RunEchoFuzz(std::uint32_t first, long count, const EchoReport& report) {
    EchoFigures f;
    for (long i = 0; i < count; ++i) {
        const EchoCase c = MakeEchoCase(first + static_cast<std::uint32_t>(i));
        const EchoVerdict v = RunEchoCase(c);
        ++f.cases;
        f.passwordsShown += v.passwordShown;
        auto count = [&](EchoFigures::Count& n, bool wrong) {
            ++n.cases;
            n.wrong += wrong;
        };
        count((c.glued ? f.glued : f.ownBurst)[c.faults], !v.readRight);
        if (c.Within()) count((c.glued ? f.gluedWithin : f.ownWithin)[c.faults], !v.readRight);
        if (!v.readRight) ++f.wrongWhy[c.glued][static_cast<int>(c.reach)];
        if (!c.glued && v.readRight) count(f.masked[c.none ? 0 : c.cut ? 2 : 1], v.masked);
        if (report && (v.passwordShown || !v.readRight || v.masked)) report(c, v);
    }
    return f;
}

namespace {

std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

const char* Name(EchoCase::Reach reach) {
    switch (reach) {
        case EchoCase::Reach::Within:
            return "within the rule";
        case EchoCase::Reach::EchoLine:
            return "a line of the echo bears out too little";
        case EchoCase::Reach::NoiseAfter:
            return "more noise after its line end";
        case EchoCase::Reach::AnswerBearsOut:
            return "the answer bears out the missing bytes";
        case EchoCase::Reach::GluedInLine:
            return "glued to the echo's line";
        case EchoCase::Reach::GluedShort:
            return "glued, no more than noise";
    }
    return "";
}

std::string Describe(const EchoCase& c) {
    std::string out =
        "seed " + std::to_string(c.seed) + ", " + c.road + (c.glued ? ", glued" : ", own burst") +
        ", faults " + std::to_string(c.faults) + (c.cut ? ", cut" : "") +
        (c.none ? ", no echo" : "") + (c.Within() ? "" : std::string(", ") + Name(c.reach)) +
        ": written " + Literal(c.written) + "\n  bursts {";
    for (std::size_t i = 0; i < c.bursts.size(); ++i) out += (i ? ", " : "") + Literal(c.bursts[i]);
    out += "}\n  origins";
    for (int o : c.origin) out += " " + std::to_string(o);
    return out;
}
