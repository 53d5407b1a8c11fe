// Preloaded into a program, makes every fsync and fdatasync fail with EIO, as a disk that cannot keep what was
// written would, and writes one line per call into the file named by TIRELUNE_SYNCPROBE_LOG.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void note(const char *call, int fd)
{
    const char *log = std::getenv("TIRELUNE_SYNCPROBE_LOG");
    if (log == nullptr)
        return;
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    const std::string line = std::string(call) + ' ' + std::string(target, length > 0 ? std::size_t(length) : 0) + '\n';
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(out, line.data(), line.size());
    ::close(out);
}

int failed(const char *call, int fd)
{
    note(call, fd);
    errno = EIO;
    return -1;
}

} // namespace

extern "C" int fsync(int fd)
{
    return failed("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return failed("fdatasync", fd);
}
