// Runs the echo fuzzer by hand: echo_fuzz [cases [first seed [shown]]].
// Prints the figures, and the first `shown` cases that went wrong.
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/EchoFuzz.h"

int main(int argc, char** argv) {
    // With no arguments the run is 100000 cases from seed 1, and nothing is printed per case.
    const long cases = argc > 1 ? std::atol(argv[1]) : 100000;
    const auto first = static_cast<std::uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);
    long shown = argc > 3 ? std::atol(argv[3]) : 0;
    // Each case begins a transaction, which appends to the command log.
    QTemporaryDir tmp;
    // Set before the first case so each transaction's command log goes into tmp, which
    // QTemporaryDir removes when main returns.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const EchoFigures f = RunEchoFuzz(first, cases, [&](const EchoCase& c, const EchoVerdict& v) {
        // The count is tested before it is lowered: with shown = 2 the first two reported cases
        // print, and every later one returns at once.
        if (shown-- <= 0) return;
        std::printf("%s%s%s\n%s\n%s\n", v.passwordShown ? "[password shown] " : "",
                    v.readRight ? "" : "[answer read wrong] ", v.masked ? "[masked] " : "",
                    Describe(c).c_str(), v.trace.c_str());
    });
    // The widening comes before the sum, so the last seed is not taken in 32 bits: first 1 with
    // 100000 cases prints seeds 1 to 100000.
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
    // The width of 17 matches a row's "%6ld of %7ld" total (6 + 4 + 7).
    std::printf("%-44s %17s | faults: 0, 1, 2, 3\n", "answers read wrong", "all");
    auto why = [&](const long(&wrong)[EchoCase::kReaches]) {
        std::printf("  beyond the rule's reach:");
        // Starts at 1 because Reach 0 is Within; only reasons with a nonzero count are printed.
        for (int r = 1; r < EchoCase::kReaches; ++r)
            if (wrong[r]) std::printf(" %s %ld;", Name(static_cast<EchoCase::Reach>(r)), wrong[r]);
        std::printf("\n");
    };
    row("in a burst of their own", f.ownBurst);
    row("  within the rule's reach", f.ownWithin);
    why(f.wrongWhy[0]);
    row("glued to the last burst", f.glued);
    row("  within the rule's reach", f.gluedWithin);
    why(f.wrongWhy[1]);
    // Follows the order of EchoFigures::masked: no echo, whole, cut.
    const char* echoes[] = {"no echo", "the echo whole", "the echo cut"};
    std::printf("answers of their own read right, shown masked:");
    for (int e = 0; e < 3; ++e)
        std::printf(" %s %ld of %ld;", echoes[e], f.masked[e].wrong, f.masked[e].cases);
    std::printf("\n");
    return 0;
}
