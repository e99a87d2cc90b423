#pragma once
// The processes of a local deployment, for tests that run several game
// servers over one database: a throwaway PostgreSQL cluster made by
// scripts/pg-local, casino-server instances as child processes (each with its
// port read from the line it prints once it listens) and a private work
// folder. Why a deployment cannot run here (no PostgreSQL, or a server built
// without its backend) is a text the test skips with.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cluster {

namespace fs = std::filesystem;

// Runs ARGV (no shell) with stdout into `out` and stderr into `err`; its exit code, or -1.
inline int Run(const std::vector<std::string>& argv, std::string* out = nullptr,
               std::string* err = nullptr) {
    char outName[] = "/tmp/cluster-run-out-XXXXXX";
    char errName[] = "/tmp/cluster-run-err-XXXXXX";
    int outFd = ::mkstemp(outName);
    int errFd = ::mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    auto slurp = [](const char* name) {
        std::ifstream file(name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    if (out) *out = slurp(outName);
    if (err) *err = slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder under the system's temp folder, open to the unprivileged user that
// runs PostgreSQL under root; removed with everything in it.
class WorkDir {
public:
    WorkDir() {
        std::random_device device;
        path_ = fs::temp_directory_path() /
                ("casino-cluster-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(path_);
        ::chmod(path_.c_str(), 0755);
    }
    ~WorkDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Nothing when this casino-server can take a postgresql:// URL, else why not.
inline std::optional<std::string> MissingBackend(const std::string& program) {
    std::string help;
    if (Run({program, "--help"}, &help) != 0) return "casino-server --help failed";
    if (help.find("--db-pool") == std::string::npos) {
        return "this casino-server has no PostgreSQL backend yet (no --db-pool)";
    }
    return std::nullopt;
}

// A throwaway PostgreSQL cluster in DIR, stopped and removed with the object.
class PgLocal {
public:
    PgLocal(std::string script, fs::path dir) : script_(std::move(script)), dir_(std::move(dir)) {
        std::string out;
        std::string err;
        if (Run({script_, "start", dir_.string()}, &out, &err) != 0) {
            problem_ = "PostgreSQL is not available: " + err;
            return;
        }
        url_ = out.substr(0, out.find('\n'));
    }
    ~PgLocal() {
        if (!url_.empty()) Run({script_, "stop", dir_.string()});
    }
    PgLocal(const PgLocal&) = delete;
    PgLocal& operator=(const PgLocal&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string script_;
    fs::path dir_;
    std::string url_;
    std::string problem_;
};

// casino-server as a child process with its output in LOG; Port() is 0 when it did not start.
class ServerProcess {
public:
    ServerProcess(const std::string& program, std::vector<std::string> args, const fs::path& log)
        : log_(log) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fd);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream file(log_);
            std::string line;
            while (std::getline(file, line)) {
                size_t at = line.find("listening on ");
                size_t colon = line.rfind(':');
                if (at != std::string::npos && colon != std::string::npos) {
                    port_ = std::atoi(line.c_str() + colon + 1);
                    return;
                }
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    std::string Log() const {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Stop(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace cluster
