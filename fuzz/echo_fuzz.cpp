// Runs the echo fuzzer by hand: echo_fuzz [cases [first seed [shown]]].
// Prints the figures, and the first `shown` cases that went wrong.
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/EchoFuzz.h"

int main(int argc, char** argv) {
    const long cases = argc > 1 ? std::atol(argv[1]) : 100000;
    const auto first = static_cast<std::uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);
    long shown = argc > 3 ? std::atol(argv[3]) : 0;
    // Each case begins a transaction, which appends to the command log.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const EchoFigures f = RunEchoFuzz(first, cases, [&](const EchoCase& c, const EchoVerdict& v) {
        if (shown-- <= 0) return;
        std::printf("%s%s\n%s\n%s\n", v.passwordShown ? "[password shown] " : "",
                    v.readRight ? "" : "[answer read wrong] ", Describe(c).c_str(),
                    v.trace.c_str());
    });
    std::printf("cases %ld (seeds %u to %lu)\n", f.cases, first,
                static_cast<unsigned long>(first) + f.cases - 1);
    std::printf("passwords shown: %ld\n", f.passwordsShown);
    using C = EchoFigures::Count;
    auto row = [&](const char* what, const C(&c)[4]) {
        std::printf("%-44s %6ld of %7ld", what, EchoFigures::Sum(c, &C::wrong),
                    EchoFigures::Sum(c, &C::cases));
        for (const C& n : c) std::printf(" | %5ld of %6ld", n.wrong, n.cases);
        std::printf("\n");
    };
    std::printf("%-44s %17s | faults: 0, 1, 2, 3\n", "answers read wrong", "all");
    row("in a burst of their own", f.ownBurst);
    row("  where a rule can tell", f.ownTold);
    std::printf(
        "  of those read wrong, where no rule can tell: a line of the echo bears out too "
        "little %ld, more noise after its line end %ld, the answer bears out the missing "
        "bytes %ld\n",
        f.ownWrongWhy[1], f.ownWrongWhy[2], f.ownWrongWhy[3]);
    row("glued to the last burst", f.glued);
    row("  where a rule can tell", f.gluedTold);
    return 0;
}
