/*
 * Runs a program as a child process, waits for it and hands back its output, error output and
 * status, then builds test expectations on that. Both public run functions go through
 * spawnProgram, which differs only in where standard output leads. Output is collected in
 * temporary files, not pipes, so the parent can wait first and read afterwards without a full pipe
 * blocking the child. The table reader and argument splitter feed expectLargestBowTable, which
 * runs the program on figures taken from a readme.
 */
#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment passed on to the programs; POSIX has the program declare
// it, as no header must.
extern char** environ;

namespace {

// The rewind matters for collected output: the child's descriptor shares its file offset with this
// stream, so after a run the position is at the end of what was written.
std::string readAll(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    return text;
}

// Where the program's standard output goes.
enum class Stdout { Collected, File, ReaderGone };

ProgramRun spawnProgram(const std::string& path, const std::vector<std::string>& args, Stdout where,
                        const char* stdoutPath)
{
    ProgramRun run{};
    // No real result can be -1: exit codes are 0 to 255 and a signal gives more than 128.
    run.status = -1;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int pipeEnds[2] = {-1, -1};
    // The pipe is tried last and only for ReaderGone, so on failure there are no pipe ends to
    // close, just the temporary files.
    if (!out || !err || (where == Stdout::ReaderGone && pipe(pipeEnds) != 0)) {
        ADD_FAILURE() << "cannot collect the output of " << path << ": " << std::strerror(errno);
        if (out) {
            std::fclose(out);
        }
        if (err) {
            std::fclose(err);
        }
        return run;
    }
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers but does not change the strings. They point into path
    // and args, which outlive the call.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    // posix_spawn, not fork: a sanitized test process is large to copy.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (where) {
    case Stdout::Collected:
        posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
        break;
    case Stdout::File:
        // Without O_CREAT or O_TRUNC the target must already exist and keeps its old content.
        // Nothing reaches the temporary file, so run.out stays empty.
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY, 0);
        break;
    case Stdout::ReaderGone:
        // The read end is closed before the program starts, so its first
        // write finds no reader.
        close(pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    // The program gets SIGPIPE's default action, as from a shell, even where
    // the test runner ignores the signal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The set of signals above is ignored unless this flag is given.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The path is used as it stands, with no PATH search. Errors come back as the return value,
    // not in errno, hence strerror(spawned) below.
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copy by now; the parent's write end would otherwise stay open after
    // each such run.
    if (where == Stdout::ReaderGone) {
        close(pipeEnds[1]);
    }

    // A program that did not start, or was lost, keeps status -1, and the
    // test says why.
    int wstatus = 0;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
    } else if (waitpid(pid, &wstatus, 0) != pid) {
        ADD_FAILURE() << "cannot wait for " << path << ": " << std::strerror(errno);
    } else {
        // Death by a signal is reported as a shell does: SIGPIPE, 13 on Linux, gives 141.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    run.out = readAll(out);
    run.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

}  // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const char* stdoutPath)
{
    return spawnProgram(path, args, stdoutPath ? Stdout::File : Stdout::Collected, stdoutPath);
}

ProgramRun runProgramReaderGone(const std::string& path, const std::vector<std::string>& args)
{
    return spawnProgram(path, args, Stdout::ReaderGone, nullptr);
}

namespace {

// Strips spaces only, not tabs. The early return keeps npos from reaching substr, which would
// throw.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "| a | b \\| c |" is {"a", "b | c"}.
std::vector<std::string> tableCells(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    // Starts past the leading bar. A cell is stored only when its closing bar is met, so text
    // after the last bar is dropped.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (line[i] == '|') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

}  // namespace

// An unreadable file and an absent mark both give no rows, so callers must check the size. The
// mark has to be a whole line, and the table must start on the very next one: a blank line between
// them ends the search.
std::vector<std::vector<std::string>> markedTable(const std::string& path, const std::string& mark)
{
    std::vector<std::vector<std::string>> rows;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return rows;
    }
    const std::string text = readAll(file);
    std::fclose(file);
    bool marked = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!marked) {
            marked = line == mark;
        } else if (line.empty() || line[0] != '|') {
            // Only a separator starting exactly "|---" is skipped; "| --- |" would be kept as a
            // row.
            break;
        } else if (line.compare(0, 4, "|---") != 0) {
            rows.push_back(tableCells(line));
        }
    }
    return rows;
}

// Splits at every single space, so "a  b" gives "a", "" and "b", while an empty line gives no
// arguments at all.
std::vector<std::string> splitArgs(const std::string& line)
{
    std::vector<std::string> args;
    if (line.empty()) {
        return args;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        // For the last word end is npos, and substr cuts the oversized length to what remains.
        args.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            return args;
        }
        start = end + 1;
    }
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// Text already wide enough is returned whole, as printf does; the test also keeps the unsigned
// subtraction from wrapping.
std::string rightAligned(const std::string& text, size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

// GoogleTest needs these names unique and made of letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<ProgramCase>& info)
{
    return info.param.name;
}

void expectRun(const std::string& path, const ProgramCase& c)
{
    const ProgramRun run = runProgram(path, c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "");
}

// Expects two rows, counts above bows, with a label in column 0. argsFor must return one command
// line with single spaces between arguments.
void expectLargestBowTable(const std::string& readme, const std::string& path, const std::string& tooLarge,
                           std::string (*argsFor)(const std::string& n, const std::string& bow))
{
    const char* const mark = "<!-- the largest bows laid out -->";
    const auto rows = markedTable(readme, mark);
    // These assertions leave this function at once, which protects the indexing of both rows
    // below.
    ASSERT_EQ(rows.size(), 2u) << readme << " holds no table of counts and bows below " << mark;
    ASSERT_EQ(rows[0].size(), rows[1].size()) << readme << ": the table's rows differ in length";
    ASSERT_GT(rows[0].size(), 1u) << readme << ": the table gives no bow";
    for (size_t i = 1; i < rows[0].size(); ++i) {
        const std::string& n = rows[0][i];
        const std::string& bow = rows[1][i];
        char above[32];
        // A bow of 10 becomes about 10.01, a tenth of a percent past the table's figure. Seventeen
        // digits read back as the same double.
        std::snprintf(above, sizeof above, "%.17g", std::strtod(bow.c_str(), nullptr) * 1.001);
        // The sign is put before the text, so both directions of bow are tried with the same
        // digits.
        for (const std::string sign : {"", "-"}) {
            SCOPED_TRACE(readme + ", the table of the largest bows: " + n + " elements at dr 1, laid out up to about " +
                         sign + bow + ", by " + path);
            const ProgramRun laidOut = runProgram(path, splitArgs(argsFor(n, sign + bow)));
            EXPECT_EQ(laidOut.status, 0) << laidOut.out;
            EXPECT_NE(laidOut.out, tooLarge);
            // Just above the limit the output must be the message alone, with status 1 and nothing
            // on standard error.
            expectRun(path, {"Above", splitArgs(argsFor(n, sign + above)), tooLarge, 1});
        }
    }
}
