// A fake converter for the front end's tests: it does what a
// script tells it, so a test can make it print, crash, hang or write its
// workbook at will, and it records how it was started.
//
// The script is the file named by FAKE_ENGINE_SCRIPT (no variable: exit 0 at
// once). One command per line, run in order; the end of the script exits 0:
//   record PATH      PATH.argv: the arguments received, each ended by a NUL;
//                    PATH.cmdline: this process's /proc cmdline;
//                    PATH.parent: the parent process's /proc cmdline
//   out TEXT         TEXT to standard output, in one write
//   err TEXT         TEXT to standard error, in one write
//   fill STREAM N C  N bytes C to "out" or "err", in writes of 1,000 bytes
//   sleep MS         sleep MS milliseconds
//   dest TEXT        TEXT into the --dest= file (created or truncated in place)
//   ignore-term      ignore SIGTERM from here on
//   exit N           exit with status N
//   signal N         end by signal N (no core file)
// TEXT takes the escapes \n, \r, \t, \\ and \xHH (one byte, two hex digits).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string unescape(const std::string &text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n') bytes += '\n';
        else if (c == 'r') bytes += '\r';
        else if (c == 't') bytes += '\t';
        else if (c == 'x' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else bytes += c;
    }
    return bytes;
}

void writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(90);
        done += static_cast<size_t>(n);
    }
}

std::string readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void record(const std::string &path, int argc, char **argv)
{
    std::string args;
    for (int i = 0; i < argc; ++i) args += std::string(argv[i]) + '\0';
    writeFile(path + ".argv", args);
    writeFile(path + ".cmdline", readWhole("/proc/self/cmdline"));
    writeFile(path + ".parent", readWhole("/proc/" + std::to_string(::getppid()) + "/cmdline"));
}

std::string destination(int argc, char **argv)
{
    const std::string option = "--dest=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).compare(0, option.size(), option) == 0) return argv[i] + option.size();
    return std::string();
}

[[noreturn]] void dieBySignal(int number)
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(number, SIG_DFL);
    ::raise(number);
    std::exit(91);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *script = std::getenv("FAKE_ENGINE_SCRIPT");
    if (!script) return 0;
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        const size_t blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (command == "record") record(rest, argc, argv);
        else if (command == "out") writeAll(1, unescape(rest));
        else if (command == "err") writeAll(2, unescape(rest));
        else if (command == "fill") {
            std::istringstream words(rest);
            std::string stream;
            size_t count = 0;
            char c = 0;
            words >> stream >> count >> c;
            for (size_t done = 0; done < count; done += 1000)
                writeAll(stream == "err" ? 2 : 1, std::string(std::min<size_t>(1000, count - done), c));
        } else if (command == "sleep") std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        else if (command == "dest") writeFile(destination(argc, argv), unescape(rest));
        else if (command == "ignore-term") ::signal(SIGTERM, SIG_IGN);
        else if (command == "exit") return std::stoi(rest);
        else if (command == "signal") dieBySignal(std::stoi(rest));
    }
    return 0;
}
