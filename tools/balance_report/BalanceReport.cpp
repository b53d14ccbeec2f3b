// The balance report: plays the campaign headless with the bot over several seeds and tells the
// designer how hard each level is for a player who spends like the bot does.
//
//     tool_balance_report                        5 seeds, levels 1 to 20, the game next to this tool
//     tool_balance_report --seeds 8 --levels 30 --jobs 4 --out /tmp/balance
//     tool_balance_report --game build/release/app/orvane --assets /path/to/other/assets
//
// Each seed is one run of `orvane --headless --autoplay --autoplay-completed <levels>` in a fresh data
// folder (several at once with --jobs). The bot sums every attempt up in its log ("autoplay: attempt
// level=... result=..."); this tool reads those lines and writes, into --out:
//   balance_report.md     one row per level: attempts to win (mean and worst over the seeds), the win
//                         rate of first attempts, game seconds per attempt, coins earned per attempt,
//                         the board power and the talents owned at the first attempt, and the longest
//                         run of losses; then the levels a seed never won and the worst streak
//   difficulty_curve.svg  the first-attempt win rate per level (bars) and the mean attempts to win
//                         (line): a smooth curve falls gently, a cliff shows as a sudden drop
// The exit status is 1 when a run failed, a seed did not reach the last level, or some level was lost
// 5 times in a row (--streak sets the limit), so the report can guard a tuning change.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// One attempt as its log line reports it. A seed's attempts stay in log order, which the summary
// relies on to find the first one.
struct Attempt {
    int level = 0;
    bool won = false;
    long long frames = 0;
    long long coins = 0;
    long long power = 0;
    long long balls = 0;
    long long talents = 0;
};

// The outcome of one game run. The attempts are filled in even when the exit code isn't 0, so a
// run that broke off still counts in the tables with what it logged.
struct SeedRun {
    int seed = 0;
    int exitCode = 0;
    std::vector<Attempt> attempts;
    fs::path log;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

fs::path DefaultGame() {
    // The tool lives in build/<preset>/tools/; the game in build/<preset>/app/.
    std::error_code ec;
    // The tool's real path, whatever the working folder is. Two parent steps lead from the
    // executable past tools/ to the preset's folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path sibling = self.parent_path().parent_path() / "app" / "orvane";
        if (fs::exists(sibling)) return sibling;
    }
    // A bare name without a slash, which the shell in Play looks up in PATH.
    return "orvane";
}

std::vector<Attempt> ParseAttempts(const fs::path& log) {
    // Built once and then only read, which matters because several Play threads parse their logs
    // at the same time. Only coins may be negative.
    static const std::regex line(
        R"(autoplay: attempt level=(\d+) result=(won|lost) frames=(\d+) coins=(-?\d+) power=(\d+) balls=(\d+) talents=(\d+))");
    std::vector<Attempt> attempts;
    std::ifstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        // A search rather than a full match, so a log prefix before the text is allowed. Other
        // lines of the log are skipped.
        if (!std::regex_search(text, m, line)) continue;
        Attempt a;
        a.level = std::stoi(m[1]);
        a.won = m[2] == "won";
        a.frames = std::stoll(m[3]);
        a.coins = std::stoll(m[4]);
        a.power = std::stoll(m[5]);
        a.balls = std::stoll(m[6]);
        a.talents = std::stoll(m[7]);
        attempts.push_back(a);
    }
    return attempts;
}

// Plays one seed from start to end and blocks until the game exits. It runs on several threads at
// once, which works because the data folder and the log are named after the seed, and each seed is
// used once.
SeedRun Play(const fs::path& game, const std::string& assets, int seed, int levels, long long frames,
             const fs::path& out) {
    SeedRun run;
    run.seed = seed;
    const fs::path data = out / ("seed" + std::to_string(seed));
    std::error_code ec;
    // Progress left by an interrupted run would let the bot start further on. The error code is
    // ignored here, while create_directories below throws if the folder can't be made.
    fs::remove_all(data, ec);
    fs::create_directories(data);
    run.log = out / ("seed" + std::to_string(seed) + ".log");
    std::string command;
    if (!assets.empty()) command += "ORVANE_ASSETS_DIR=" + Quote(assets) + " ";
    // The assignments before the program name hold for this one command only, so parallel runs
    // don't change the environment of the tool. The output redirection has to come before 2>&1, or
    // the error output would miss the log.
    command += "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + Quote(game.string()) +
               " --headless --autoplay --autoplay-completed " + std::to_string(levels) + " --frames " +
               std::to_string(frames) + " --seed " + std::to_string(seed) + " --data-dir " + Quote(data.string()) +
               " > " + Quote(run.log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    // A shell that didn't exit normally, or couldn't be started, is recorded as 128. Any value
    // other than 0 fails the report in main.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    run.attempts = ParseAttempts(run.log);
    // Only the data folder goes; the log stays beside the report for reading.
    fs::remove_all(data, ec);
    return run;
}

// Totals for one level over all seeds. Nothing is averaged here: WriteMarkdown and WriteChart
// divide by seedsReached, seedsWon or attempts, depending on the field.
struct LevelRow {
    int level = 0;
    int seedsReached = 0, seedsWon = 0, firstWins = 0;
    double attemptsToWin = 0; // summed over seeds that won
    int worstAttempts = 0;
    int longestLossStreak = 0;
    long long attempts = 0;
    double seconds = 0, coins = 0;
    double power = 0, talents = 0, balls = 0; // summed over first attempts
};

// Returns one row per level, row 0 for level 1, including levels that no seed reached. Each seed's
// attempts are grouped by level first, so attempts at other levels in between don't break up a
// streak.
std::vector<LevelRow> Summarise(const std::vector<SeedRun>& runs, int levels) {
    std::vector<LevelRow> rows(static_cast<size_t>(levels));
    for (int l = 0; l < levels; ++l)
        rows[static_cast<size_t>(l)].level = l + 1;
    for (const SeedRun& run : runs) {
        std::map<int, std::vector<const Attempt*>> byLevel;
        // The range check protects the row index below. The stored pointers lead into
        // run.attempts, which stays unchanged while the map lives.
        for (const Attempt& a : run.attempts)
            if (a.level >= 1 && a.level <= levels) byLevel[a.level].push_back(&a);
        for (auto& [level, list] : byLevel) {
            LevelRow& row = rows[static_cast<size_t>(level - 1)];
            ++row.seedsReached;
            // A group exists only once an attempt was added to it, so front() is there, and it is
            // the seed's first attempt at the level.
            row.firstWins += list.front()->won ? 1 : 0;
            row.power += static_cast<double>(list.front()->power);
            row.talents += static_cast<double>(list.front()->talents);
            row.balls += static_cast<double>(list.front()->balls);
            int streak = 0, tries = 0;
            bool won = false;
            for (const Attempt* a : list) {
                ++row.attempts;
                // Game time at 60 frames per second: 3,600 frames make 60 seconds.
                row.seconds += static_cast<double>(a->frames) / 60.0;
                row.coins += static_cast<double>(a->coins);
                // Replays after the first win still count towards attempts, time and coins, but no
                // longer towards tries or the streak. Lost, lost, won, lost gives 4 attempts, 3
                // tries and a streak of 2.
                if (won) continue;
                ++tries;
                if (a->won) {
                    won = true;
                } else {
                    ++streak;
                    row.longestLossStreak = std::max(row.longestLossStreak, streak);
                }
            }
            // A seed that never won adds nothing to attemptsToWin, so the mean covers winning
            // seeds only; its losses still show in longestLossStreak.
            if (won) {
                ++row.seedsWon;
                row.attemptsToWin += tries;
                row.worstAttempts = std::max(row.worstAttempts, tries);
            }
        }
    }
    return rows;
}

std::string Fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Writes the table and, below it, the worst streak and the failed runs. The header, the alignment
// row and both kinds of level row must keep the same nine columns.
void WriteMarkdown(const fs::path& file, const std::vector<LevelRow>& rows, const std::vector<SeedRun>& runs,
                   int levels, int streakLimit) {
    std::ofstream out(file);
    out << "# Balance report\n\n";
    out << runs.size() << " seeds (";
    for (size_t i = 0; i < runs.size(); ++i)
        out << (i ? ", " : "") << runs[i].seed;
    out << "), levels 1 to " << levels << ", played by the bot (`--autoplay`), which buys and merges balls "
        << "and buys talents between levels.\n\n";
    out << "| Level | Attempts to win (mean / worst) | First-attempt wins | Seconds per attempt | "
           "Coins per attempt | Board power at start | Balls at start | Talents at start | Longest losing streak |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelRow& r : rows) {
        // Leaves early because the averages below divide by seedsReached.
        if (r.seedsReached == 0) {
            out << "| " << r.level << " | not reached | | | | | | | |\n";
            continue;
        }
        const double reached = r.seedsReached;
        const double perAttempt = r.attempts ? static_cast<double>(r.attempts) : 1.0;
        // With 5 seeds reaching a level, 4 winning it after 1, 1, 2 and 4 tries and 2 winning at
        // once, the cells read "2.0 / 4 (1 not won)" and "40%".
        out << "| " << r.level << " | "
            << (r.seedsWon ? Fixed(r.attemptsToWin / r.seedsWon, 1) + " / " + std::to_string(r.worstAttempts)
                           : std::string("never won"))
            << (r.seedsWon < r.seedsReached ? " (" + std::to_string(r.seedsReached - r.seedsWon) + " not won)" : "")
            << " | " << Fixed(100.0 * r.firstWins / reached, 0) << "% | " << Fixed(r.seconds / perAttempt, 0)
            << " | " << Fixed(r.coins / perAttempt, 0) << " | " << Fixed(r.power / reached, 1) << " | "
            << Fixed(r.balls / reached, 1) << " | " << Fixed(r.talents / reached, 1) << " | "
            << r.longestLossStreak << " |\n";
    }
    int worst = 0, worstLevel = 0;
    // The strict comparison names the lowest level when several share the worst streak.
    for (const LevelRow& r : rows)
        if (r.longestLossStreak > worst) {
            worst = r.longestLossStreak;
            worstLevel = r.level;
        }
    out << "\nLongest losing streak: " << worst;
    if (worst > 0) out << " (level " << worstLevel << ")";
    // main fails at streakLimit losses, so the longest streak that still passes is one less: 4 for
    // the default of 5.
    out << "; the limit is " << (streakLimit - 1) << ".\n";
    for (const SeedRun& run : runs)
        if (run.exitCode != 0) out << "\nSeed " << run.seed << ": the game exited with " << run.exitCode << " (" << run.log.filename().string() << ").\n";
}

// Draws two scales over one plot area of 820 x 370: the win rate on the left from 0 to 100%, the
// mean attempts on the right from 0 to maxAttempts.
void WriteChart(const fs::path& file, const std::vector<LevelRow>& rows) {
    const int w = 960, h = 480, left = 70, right = 70, top = 50, bottom = 60;
    const double plotW = w - left - right, plotH = h - top - bottom;
    const size_t n = rows.size();
    double maxAttempts = 1;
    for (const LevelRow& r : rows)
        if (r.seedsWon) maxAttempts = std::max(maxAttempts, r.attemptsToWin / r.seedsWon);
    // Rounded up so the right axis ends on a whole number: a highest mean of 2.4 gives an axis up
    // to 3. Starting from 1 keeps the later division valid when no level was won.
    maxAttempts = std::ceil(maxAttempts);
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#10142e\"/>\n";
    out << "<text x=\"" << w / 2 << "\" y=\"28\" fill=\"#ffffff\" font-size=\"17\" text-anchor=\"middle\">"
        << "Difficulty curve: first-attempt win rate (bars) and attempts to win (line)</text>\n";
    for (int i = 0; i <= 4; ++i) {
        // SVG counts y downwards, so 0% lies at 420 and 100% at 50.
        const double y = top + plotH * (1.0 - i / 4.0);
        out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << w - right << "\" y2=\"" << y
            << "\" stroke=\"#2a3366\"/>\n";
        out << "<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" fill=\"#7fd8a8\" text-anchor=\"end\">"
            << i * 25 << "%</text>\n";
        out << "<text x=\"" << w - right + 8 << "\" y=\"" << y + 4 << "\" fill=\"#ffd23f\">"
            << Fixed(maxAttempts * i / 4.0, 1) << "</text>\n";
    }
    // Each level gets an equal slot, 41 wide for 20 levels; the bar fills the middle 70% of it.
    const double slot = n ? plotW / static_cast<double>(n) : plotW;
    std::string line;
    for (size_t i = 0; i < n; ++i) {
        const LevelRow& r = rows[i];
        const double x = left + slot * static_cast<double>(i);
        if (r.seedsReached) {
            const double rate = static_cast<double>(r.firstWins) / r.seedsReached;
            const double bh = plotH * rate;
            out << "<rect x=\"" << x + slot * 0.15 << "\" y=\"" << top + plotH - bh << "\" width=\"" << slot * 0.7
                << "\" height=\"" << bh << "\" fill=\"#2fb36b\"/>\n";
        }
        // A level without a win adds no point, so the line runs straight between its neighbours.
        // With maxAttempts 3, a mean of 1 lies at y = 296.7.
        if (r.seedsWon) {
            const double mean = r.attemptsToWin / r.seedsWon;
            line += (line.empty() ? "M" : " L") + Fixed(x + slot * 0.5, 1) + " " +
                    Fixed(top + plotH * (1.0 - mean / maxAttempts), 1);
        }
        out << "<text x=\"" << x + slot * 0.5 << "\" y=\"" << h - bottom + 18 << "\" fill=\"#c8d0ff\" text-anchor=\"middle\">"
            << r.level << "</text>\n";
    }
    if (!line.empty())
        out << "<path d=\"" << line << "\" fill=\"none\" stroke=\"#ffd23f\" stroke-width=\"3\"/>\n";
    out << "<text x=\"" << w / 2 << "\" y=\"" << h - 14 << "\" fill=\"#c8d0ff\" text-anchor=\"middle\">level</text>\n";
    out << "</svg>\n";
}

} // namespace

// Runs the seeds, writes both output files and only then judges the result, so a failing report
// can still be read.
int main(int argc, char** argv) {
    CLI::App cli("Plays the campaign with the bot over several seeds and reports how hard each level is");
    int seeds = 5, levels = 20, jobs = 3, streakLimit = 5;
    long long frames = 0;
    std::string game, assets, out = "balance";
    cli.add_option("--seeds", seeds, "number of seeds (1, 2, ...)")->check(CLI::Range(1, 1000));
    cli.add_option("--levels", levels, "levels of the campaign to play")->check(CLI::Range(1, 10000));
    cli.add_option("--jobs", jobs, "runs at once")->check(CLI::Range(1, 64));
    cli.add_option("--frames", frames, "frame cap of one run (default: 20 game minutes per level)");
    cli.add_option("--game", game, "the game executable (default: the one next to this tool)");
    cli.add_option("--assets", assets, "the assets folder to play (default: the game's own)");
    cli.add_option("--out", out, "folder for the report, the chart and the run logs");
    cli.add_option("--streak", streakLimit, "a level lost this many times in a row fails the report");
    CLI11_PARSE(cli, argc, argv);
    // 20 minutes at 60 frames per second are 72,000 frames per level, so 1,440,000 for the default
    // 20 levels.
    if (frames <= 0) frames = static_cast<long long>(levels) * 60 * 60 * 20;
    const fs::path gamePath = game.empty() ? DefaultGame() : fs::path(game);
    const fs::path outDir = fs::absolute(out);
    fs::create_directories(outDir);

    std::vector<SeedRun> runs;
    std::vector<std::future<SeedRun>> pending;
    for (int s = 1; s <= seeds; ++s) {
        // std::async copies its arguments, so each run keeps its own seed number while the loop
        // goes on.
        pending.push_back(std::async(std::launch::async, Play, gamePath, assets, s, levels, frames, outDir));
        // Seeds run in batches, and the next batch waits for the slowest run of the current one.
        // With 5 seeds and 3 jobs these are seeds 1 to 3, then 4 and 5; the second condition
        // collects the incomplete last batch.
        if (static_cast<int>(pending.size()) == jobs || s == seeds) {
            for (auto& f : pending) {
                // Collected in starting order, so the runs stay sorted by seed whichever finishes
                // first. An exception thrown in Play comes out here.
                runs.push_back(f.get());
                std::cerr << "balance_report: seed " << runs.back().seed << ": " << runs.back().attempts.size()
                          << " attempts\n";
            }
            pending.clear();
        }
    }
    const std::vector<LevelRow> rows = Summarise(runs, levels);
    WriteMarkdown(outDir / "balance_report.md", rows, runs, levels, streakLimit);
    WriteChart(outDir / "difficulty_curve.svg", rows);
    std::cout << (outDir / "balance_report.md").string() << "\n" << (outDir / "difficulty_curve.svg").string() << "\n";

    bool ok = true;
    // No check returns early, so every reason for a failure is printed before the exit status is
    // given.
    for (const SeedRun& run : runs) {
        if (run.exitCode != 0) ok = false;
        int last = 0;
        for (const Attempt& a : run.attempts)
            if (a.won) last = std::max(last, a.level);
        // Judged by the highest level won, not by the number of wins; a run without any win has 0
        // here.
        if (last < levels) {
            std::cerr << "balance_report: seed " << run.seed << " completed only " << last << " levels\n";
            ok = false;
        }
    }
    for (const LevelRow& r : rows)
        if (r.longestLossStreak >= streakLimit) {
            std::cerr << "balance_report: level " << r.level << " was lost " << r.longestLossStreak
                      << " times in a row\n";
            ok = false;
        }
    return ok ? 0 : 1;
}
