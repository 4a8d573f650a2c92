// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settingsstore.h"

#include "platform/inifileedit.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file larger than this was not written by the program: it is left alone, and
// the program never makes one larger.
constexpr qint64 MaxFileSize = 1024 * 1024;
// Another of the program's windows closing at the same moment holds the folder's lock for
// the few milliseconds of its own write; the store waits for it this long at most.
constexpr qint64 LockWaitMilliseconds = 1000;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Where the settings really are: the path itself, or the regular file a link leads to.
// Empty when that is something else, or cannot be told without opening it.
QByteArray realFile(const QByteArray &path)
{
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT ? path : QByteArray();
    if (!S_ISLNK(status.st_mode))
        return S_ISREG(status.st_mode) ? path : QByteArray();
    const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(path.constData(), nullptr), std::free);
    if (!resolved || ::lstat(resolved.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return QByteArray(); // a link to nothing, or to what is no regular file
    return resolved.get();
}

// Whether this process may put a file or a folder of its own into the folder: its own
// folder, or a shared one where everyone keeps their own files (sticky, as /tmp). Root
// writes anywhere, but what it made in a user's folder would be the user's no longer.
bool mayAddTo(const struct stat &folder)
{
    return folder.st_uid == ::geteuid() || (folder.st_mode & S_ISVTX);
}

// Makes the folder and those above it that are missing, only inside a folder that mayAddTo.
bool makeFolder(const QString &folder)
{
    QString existing = QDir::cleanPath(folder);
    struct stat status = {};
    while (::stat(QFile::encodeName(existing).constData(), &status) != 0) {
        const QString parent = QFileInfo(existing).path();
        if (errno != ENOENT || parent == existing)
            return false;
        existing = parent;
    }
    if (!S_ISDIR(status.st_mode))
        return false;
    if (existing == QDir::cleanPath(folder))
        return true;
    return mayAddTo(status) && QDir().mkpath(folder);
}

// Takes the folder's lock, which the program's own writers share: without it two closes
// at once would each take the other's new file for a leftover. Where the file system has
// no such locks the store goes on without.
bool lockFolder(int folder)
{
    QElapsedTimer waited;
    waited.start();
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (waited.elapsed() > LockWaitMilliseconds)
            return false;
        ::usleep(2000);
    }
    return true;
}

// The file's bytes, when it still has the size it had when it was looked at: one that is
// being written meanwhile is not the one that was checked.
bool readAll(int fd, QByteArray &bytes, qint64 size)
{
    // One byte more tells a file that grew.
    bytes.resize(qsizetype(size + 1));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return done == size;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The settings file as it is on disk, and what its replacement keeps of it.
struct CurrentFile {
    bool exists = false;
    QByteArray content;
    mode_t mode = 0;
    gid_t group = gid_t(-1);
};

// Reads the file `name` of the folder, if it is there, without ever waiting on it. False
// when it is there but may not be replaced: what is no regular file, a file larger than the
// limit, another user's file (root included: it would become root's), a file its owner made
// read-only, and a file with other names, whose other names would keep the old text.
bool readCurrent(int folder, const QByteArray &name, CurrentFile &current)
{
    const Descriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid()) {
        const bool missing = errno == ENOENT;
        struct stat status = {};
        current = {};
        current.mode = newFileMode();
        return missing && ::fstat(folder, &status) == 0 && mayAddTo(status);
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxFileSize
        || status.st_uid != ::geteuid() || !(status.st_mode & S_IWUSR) || status.st_nlink != 1)
        return false;
    current.exists = true;
    current.mode = status.st_mode & 07777;
    current.group = status.st_gid;
    return readAll(fd.get(), current.content, status.st_size);
}

// Gives the file with no name the leftover's name: through /proc, which anyone may, or
// straight from the descriptor, which needs privileges.
bool nameNewFile(int fd, int folder, const QByteArray &leftover)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, folder, leftover.constData(), AT_SYMLINK_FOLLOW) == 0
           || ::linkat(fd, "", folder, leftover.constData(), AT_EMPTY_PATH) == 0;
}

// The new file's bytes, on disk, with the old file's group and mode.
bool fillNewFile(int fd, const QByteArray &bytes, const CurrentFile &current)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return false;
    // The group first: a change of group may clear bits of the mode.
    if (current.exists && status.st_gid != current.group && ::fchown(fd, uid_t(-1), current.group) != 0)
        return false;
    return ::fchmod(fd, current.mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
}

// Puts the complete new file under the leftover's name. It is written with no name where
// the file system allows, so that only the moment between its naming and the rename can
// leave it behind; elsewhere it is written under that name.
bool writeLeftover(int folder, const QByteArray &leftover, const QByteArray &bytes, const CurrentFile &current)
{
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, current.mode));
    if (file.isValid()) {
        if (!fillNewFile(file.get(), bytes, current))
            return false;
        if (nameNewFile(file.get(), folder, leftover)) {
            if (file.close())
                return true;
            ::unlinkat(folder, leftover.constData(), 0);
            return false;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
    file.reset(
        ::openat(folder, leftover.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, current.mode));
    if (!file.isValid())
        return false;
    if (fillNewFile(file.get(), bytes, current) && file.close())
        return true;
    ::unlinkat(folder, leftover.constData(), 0);
    return false;
}

// A leftover of a write that ended before its rename is this store's own when it is a
// regular file of this user's: it goes. Anything else by that name stays, and then the
// store cannot write.
bool removeLeftover(int folder, const QByteArray &leftover)
{
    struct stat status = {};
    if (::fstatat(folder, leftover.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && ::unlinkat(folder, leftover.constData(), 0) == 0;
}

// Puts the bytes in the place of `name`: complete and on disk before the rename, so that a
// process killed on the way leaves the old file whole, and at most the one leftover, which
// the next write removes.
bool replaceFile(int folder, const QByteArray &name, const QByteArray &bytes, const CurrentFile &current)
{
    const QByteArray leftover = '.' + name + ".new";
    if (!removeLeftover(folder, leftover) || !writeLeftover(folder, leftover, bytes, current))
        return false;
    if (::renameat(folder, leftover.constData(), folder, name.constData()) != 0) {
        ::unlinkat(folder, leftover.constData(), 0);
        return false;
    }
    // The rename itself on disk; a file system that cannot sync folders says EINVAL.
    return ::fsync(folder) == 0 || errno == EINVAL;
}

} // namespace

QtSettingsStore::QtSettingsStore(QString folder)
    : m_folder(std::move(folder))
{}

bool SettingsStore::writeAll(const QString &application, const QString &section, std::span<const Entry> entries)
{
    return std::all_of(entries.begin(), entries.end(),
                       [&](const Entry &entry) { return write(application, section, entry.key, entry.value); });
}

bool QtSettingsStore::write(const QString &application, const QString &section, const QString &key,
                            const QString &value)
{
    const Entry entry{key, value};
    return writeAll(application, section, std::span(&entry, 1));
}

bool QtSettingsStore::writeAll(const QString &application, const QString &section, std::span<const Entry> entries)
{
    const QString base =
        m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : m_folder;
    const QString folder = base + QLatin1Char('/') + application;
    if (base.isEmpty() || !makeFolder(folder))
        return false;
    const QByteArray target =
        realFile(QFile::encodeName(folder + QLatin1Char('/') + application + QStringLiteral(".conf")));
    if (target.isEmpty())
        return false;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray targetFolder = slash > 0 ? target.first(slash) : QByteArray(slash == 0 ? "/" : ".");
    const QByteArray name = target.sliced(slash + 1);
    const Descriptor folderFd(::open(targetFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isValid() || !lockFolder(folderFd.get()))
        return false;
    CurrentFile current;
    if (!readCurrent(folderFd.get(), name, current))
        return false;
    const std::optional<QByteArray> edited = IniFileEdit(section, entries).applyTo(current.content, MaxFileSize);
    if (!edited)
        return false;
    if (current.exists && *edited == current.content)
        return true;
    return replaceFile(folderFd.get(), name, *edited, current);
}
