#include "run_program.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

}  // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const char* stdoutPath)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int outFd = stdoutPath ? open(stdoutPath, O_WRONLY) : fileno(out);
        if (outFd < 0 || dup2(outFd, 1) < 0 || dup2(fileno(err), 2) < 0) {
            _exit(126);
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }

    ProgramRun run{};
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) < 0) {
        run.status = -1;
    } else {
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    run.out = readAll(out);
    run.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

std::vector<std::string> splitArgs(const std::string& line)
{
    std::vector<std::string> args;
    if (line.empty()) {
        return args;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        args.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            return args;
        }
        start = end + 1;
    }
}

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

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
