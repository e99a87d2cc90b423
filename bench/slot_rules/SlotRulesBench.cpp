// slot_rules: the slot machine's rules as the reference server plays them,
// without HTTP or a database.
//
// Return: `--samples` seeded samples (default 10^6), each a paid spin at
// `--bet` (default 10) followed by the free spins it earns, settled by
// Slots::Check and Slots::Settle on one account. The return is the kcal won
// divided by the coins staked, with its 95 % interval, printed beside the
// exact return of the strips: every line pays the same on average (each
// reel's visible symbols are uniform over its strip), so the exact value is
// 20 lines × the mean line prize, spread over the free spins a spin brings
// on average (a branching process: 1 ÷ (1 − mean free spins per spin)).
// The rates of spins that win something and of spins that give free spins
// are printed beside their exact values, counted over every stop of the
// first three reels (a line needs three alike from reel ONE).
//
// Speed: spins per second of one whole rule spin (check, draw, field, lines,
// booking and answer record) beside the draw of the stops alone, one core.
//
// Each target that is missed is named on a line starting "MISSED", and the
// program then exits 1:
//   return 95 % ± 1 % (exact and measured, and the two within 3.3 standard
//   errors of each other), hit rate 25–35 %, free spins on about 1 spin in 120
//   (1 in 100 to 1 in 150), at least 10^6 rule spins a second.
//
//   bench_slot_rules [--samples N] [--seed S] [--bet B] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "server/Slots.hpp"

namespace {

using server::SlotRarity;
using server::Slots;
using server::SlotSymbol;

constexpr double kReturnTarget = 0.95;
constexpr double kReturnTolerance = 0.01;
constexpr double kHitLow = 0.25, kHitHigh = 0.35;
constexpr double kFreeSpinEvery = 120, kFreeSpinEveryLow = 100, kFreeSpinEveryHigh = 150;
constexpr double kSpinsPerSecondTarget = 1e6;
constexpr double kAgreement = 3.29;  // standard errors: 99.9 % two-sided

struct Options {
    long samples = 1'000'000;
    uint64_t seed = 1;
    int bet = 10;
};

// Strips, settings and an account that can always pay and never reaches the calorie maximum.
struct Machine {
    server::SlotSettings settings;
    server::Account account;
    server::SlotState state;

    explicit Machine(int bet) {
        account.info.level = 1;
        account.info.lastBet = bet;
        Refill();
    }
    void Refill() {
        account.info.balance = 1'000'000'000;
        account.info.caloriesBalance = 0;
    }
    // One spin at `bet` (a free one while the account has free spins); the kcal it won.
    int64_t Spin(int bet, server::Rng& rng, bool* freeSpinsGiven = nullptr) {
        auto check = Slots::Check(bet, account.info, state, settings);
        if (check.refusal != server::SlotRefusal::None) {
            std::fprintf(stderr, "slot_rules: a spin was refused: %s\n", check.reason.c_str());
            std::exit(2);
        }
        auto answer =
            Slots::Settle(account, state, check, Slots::WindowAt(Slots::Draw(rng)), settings);
        int64_t won = 0;
        bool given = false;
        for (const auto& line : answer.combinations) {
            won += line.wonAmount;
            given = given || line.freeSpins > 0;
        }
        if (freeSpinsGiven) *freeSpinsGiven = given;
        account.info.caloriesBalance = 0;
        return won;
    }
};

struct Measured {
    long samples = 0;
    long spins = 0;
    long wins = 0;
    long freeSpinAwards = 0;
    double staked = 0;
    double won = 0;
    double wonSquares = 0;  // of each sample's kcal, for the interval
    double seconds = 0;
};

Measured Simulate(const Options& options) {
    Machine machine(options.bet);
    server::Rng rng(options.seed);
    Measured m;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < options.samples; ++i) {
        machine.Refill();
        double sample = 0;
        do {
            bool given = false;
            int64_t won = machine.Spin(options.bet, rng, &given);
            sample += double(won);
            ++m.spins;
            m.wins += won > 0;
            m.freeSpinAwards += given;
        } while (machine.account.info.freeSpins > 0);
        m.staked += options.bet;
        m.won += sample;
        m.wonSquares += sample * sample;
        ++m.samples;
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

struct Exact {
    double lineReturn = 0;        // mean prize of one line ÷ bet
    double freeSpinsPerSpin = 0;  // mean free spins one spin gives
    double returnWithFreeSpins = 0;
    double hitRate = 0;
    double freeSpinRate = 0;
};

// Count of each symbol on each strip.
std::array<std::array<int64_t, server::kSlotSymbolCount>, SlotMachine::kReels> Composition() {
    std::array<std::array<int64_t, server::kSlotSymbolCount>, SlotMachine::kReels> counts{};
    for (int reel = 0; reel < SlotMachine::kReels; ++reel)
        for (SlotSymbol symbol : Slots::Strips()[size_t(reel)])
            ++counts[size_t(reel)][size_t(symbol)];
    return counts;
}

Exact ExactValues(int bet) {
    const auto& strips = Slots::Strips();
    auto counts = Composition();
    // Line outcomes over every combination of one position per reel, as whole counts.
    long double prizeSum = 0, freeSpinSum = 0, combinations = 1;
    for (const auto& strip : strips) combinations *= (long double)strip.size();
    for (int first = 0; first < server::kSlotSymbolCount; ++first) {
        auto s = SlotSymbol(first);
        // ways[k]: tuples of positions on reels 0..k-1 that open with s and match through k.
        std::array<long double, SlotMachine::kReels + 1> ways{};
        ways[1] = (long double)counts[0][size_t(first)];
        for (int reel = 1; reel < SlotMachine::kReels; ++reel) {
            long double matching = 0;
            for (int other = 0; other < server::kSlotSymbolCount; ++other)
                if (Slots::Matches(s, SlotSymbol(other)))
                    matching += (long double)counts[size_t(reel)][size_t(other)];
            ways[size_t(reel + 1)] = ways[size_t(reel)] * matching;
        }
        for (int count = 3; count <= SlotMachine::kReels; ++count) {
            long double exactly = ways[size_t(count)];
            if (count < SlotMachine::kReels) {
                long double nextSize = (long double)strips[size_t(count)].size();
                long double continuing = ways[size_t(count + 1)];
                exactly = exactly * nextSize - continuing;  // over reels 0..count
                for (int reel = count + 1; reel < SlotMachine::kReels; ++reel)
                    exactly *= (long double)strips[size_t(reel)].size();
            }
            SlotRarity rarity = Slots::RarityOf(s);
            prizeSum += exactly * (long double)Slots::Prize(rarity, count, bet);
            freeSpinSum += exactly * (long double)Slots::FreeSpins(rarity, count);
        }
    }
    Exact e;
    e.lineReturn = double(prizeSum / combinations / bet);
    e.freeSpinsPerSpin = double(SlotMachine::kPayLineCount * freeSpinSum / combinations);
    e.returnWithFreeSpins = SlotMachine::kPayLineCount * e.lineReturn / (1 - e.freeSpinsPerSpin);

    // Whether a spin wins or gives free spins is settled by the first three reels.
    long hits = 0, frees = 0, windows = 0;
    for (size_t a = 0; a < strips[0].size(); ++a)
        for (size_t b = 0; b < strips[1].size(); ++b)
            for (size_t c = 0; c < strips[2].size(); ++c) {
                server::SlotStops stops{int(a), int(b), int(c), 0, 0};
                auto window = Slots::WindowAt(stops);
                bool hit = false, free = false;
                for (const auto& rows : SlotMachine::kPayLines) {
                    SlotSymbol opening = window[size_t(rows[0])][0];
                    if (!Slots::Matches(opening, window[size_t(rows[1])][1]) ||
                        !Slots::Matches(opening, window[size_t(rows[2])][2]))
                        continue;
                    hit = hit || Slots::Prize(Slots::RarityOf(opening), 3, bet) > 0;
                    free = free || Slots::FreeSpins(Slots::RarityOf(opening), 3) > 0;
                }
                hits += hit;
                frees += free;
                ++windows;
            }
    e.hitRate = double(hits) / double(windows);
    e.freeSpinRate = double(frees) / double(windows);
    return e;
}

Options& Settings() {
    static Options options;
    return options;
}

// Nanoseconds per iteration of each throughput row, for the summary.
std::map<std::string, double>& Rows() {
    static std::map<std::string, double> rows;
    return rows;
}

void Record(benchmark::State& state, const std::string& name,
            std::chrono::steady_clock::time_point start) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0) Rows()[name] = seconds / double(state.iterations());
    state.counters["per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DrawAlone(benchmark::State& state) {
    server::Rng rng(Settings().seed);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(Slots::Draw(rng));
    Record(state, "draw", start);
}

void RuleSpin(benchmark::State& state) {
    Machine machine(Settings().bet);
    server::Rng rng(Settings().seed);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(machine.Spin(Settings().bet, rng));
        machine.account.info.balance = 1'000'000'000;
    }
    Record(state, "spin", start);
}

bool ParseOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* flag) -> const char* {
            return std::strcmp(argv[i], flag) == 0 && i + 1 < argc ? argv[++i] : nullptr;
        };
        if (const char* v = value("--samples")) {
            Settings().samples = std::atol(v);
        } else if (const char* v = value("--seed")) {
            Settings().seed = std::strtoull(v, nullptr, 10);
        } else if (const char* v = value("--bet")) {
            Settings().bet = std::atoi(v);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (Settings().samples < 2 || Settings().bet < server::SlotSettings{}.minimumBet) {
        std::fprintf(stderr, "slot_rules: --samples must be at least 2 and --bet at least %d\n",
                     server::SlotSettings{}.minimumBet);
        return false;
    }
    return true;
}

double Percent(double x) {
    return 100 * x;
}

}  // namespace

BENCHMARK(DrawAlone);
BENCHMARK(RuleSpin);

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const Options& options = Settings();

    Exact exact = ExactValues(options.bet);
    Measured m = Simulate(options);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double n = double(m.samples);
    double meanWon = m.won / n;
    double variance = (m.wonSquares - n * meanWon * meanWon) / (n - 1);
    double measured = m.won / m.staked;
    double halfWidth = 1.96 * std::sqrt(variance / n) / options.bet;
    double hitRate = double(m.wins) / double(m.spins);
    double freeSpinRate = double(m.freeSpinAwards) / double(m.spins);

    bool missed = false;
    auto miss = [&](bool failed, const std::string& text) {
        if (!failed) return;
        std::printf("MISSED %s\n", text.c_str());
        missed = true;
    };

    std::printf("\nslot rules: %ld samples (a paid spin and its free spins), seed %llu, bet %d\n",
                m.samples, (unsigned long long)options.seed, options.bet);
    std::printf("  %-26s %10s %22s %10s\n", "", "measured", "95 % interval", "exact");
    std::printf("  %-26s %9.3f%% %10.3f%% .. %7.3f%% %9.3f%%   target %.0f %% +- %.0f %%\n",
                "return (kcal / coins)", Percent(measured), Percent(measured - halfWidth),
                Percent(measured + halfWidth), Percent(exact.returnWithFreeSpins),
                Percent(kReturnTarget), Percent(kReturnTolerance));
    std::printf("  %-26s %10s %22s %9.3f%%\n", "  of it without free spins", "", "",
                Percent(SlotMachine::kPayLineCount * exact.lineReturn));
    std::printf("  %-26s %9.3f%% %22s %9.3f%%   target %.0f %% .. %.0f %%\n",
                "hit rate (spins that win)", Percent(hitRate), "", Percent(exact.hitRate),
                Percent(kHitLow), Percent(kHitHigh));
    std::printf("  %-26s  1 in %4.0f %22s  1 in %4.0f   target about 1 in %.0f\n",
                "spins giving free spins", 1 / freeSpinRate, "", 1 / exact.freeSpinRate,
                kFreeSpinEvery);
    std::printf("  %-26s %10.3f %22s %10.3f\n", "free spins per paid spin",
                double(m.spins - m.samples) / n, "",
                exact.freeSpinsPerSpin / (1 - exact.freeSpinsPerSpin));
    std::printf("  %-26s %10.0f   (%ld spins in %.2f s, counting included)\n",
                "simulated spins per second", double(m.spins) / m.seconds, m.spins, m.seconds);

    auto rows = Rows();
    double spin = rows.count("spin") ? rows["spin"] : 0;
    double draw = rows.count("draw") ? rows["draw"] : 0;
    if (spin > 0 && draw > 0) {
        std::printf("  %-26s %10.0f   (%.0f ns a spin)   target >= %.0f\n", "rule spins per second",
                    1 / spin, spin * 1e9, kSpinsPerSecondTarget);
        std::printf("  %-26s %10.0f   (%.0f ns a draw)   ratio spin / draw %.1f\n",
                    "draws alone per second", 1 / draw, draw * 1e9, spin / draw);
    } else {
        std::printf("  rule spins per second: not measured (RuleSpin and DrawAlone both run)\n");
    }

    miss(std::abs(exact.returnWithFreeSpins - kReturnTarget) > kReturnTolerance,
         "exact return within 95 % +- 1 %");
    miss(std::abs(measured - kReturnTarget) > kReturnTolerance,
         "measured return within 95 % +- 1 %");
    // Wider than the printed interval, so that chance alone names it once in a thousand runs.
    miss(std::abs(measured - exact.returnWithFreeSpins) > kAgreement * halfWidth / 1.96,
         "measured and exact return agree within 3.3 standard errors (the rules pay other "
         "than the strips say)");
    miss(exact.hitRate < kHitLow || exact.hitRate > kHitHigh || hitRate < kHitLow ||
             hitRate > kHitHigh,
         "hit rate 25 % .. 35 %");
    miss(1 / exact.freeSpinRate < kFreeSpinEveryLow ||
             1 / exact.freeSpinRate > kFreeSpinEveryHigh || 1 / freeSpinRate < kFreeSpinEveryLow ||
             1 / freeSpinRate > kFreeSpinEveryHigh,
         "free spins on about 1 spin in 120 (1 in 100 .. 1 in 150)");
    if (spin > 0) miss(1 / spin < kSpinsPerSecondTarget, ">= 10^6 rule spins a second on one core");
    if (!missed) std::printf("  every target met\n");
    return missed ? 1 : 0;
}
