// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsstore.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file larger than this was not written by the program: it is left alone.
constexpr qint64 MaxFileSize = 1024 * 1024;

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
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
QByteArray realFile(const QByteArray &path, bool &exists)
{
    exists = false;
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT ? path : QByteArray();
    QByteArray target = path;
    if (S_ISLNK(status.st_mode)) {
        const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(path.constData(), nullptr), std::free);
        if (!resolved || ::lstat(resolved.get(), &status) != 0)
            return QByteArray(); // a link to nothing: there is no regular file to keep
        target = resolved.get();
    }
    if (!S_ISREG(status.st_mode))
        return QByteArray();
    exists = true;
    return target;
}

// The file's bytes, read without ever waiting on it; false when it cannot be read or is
// not a regular file by the time it is opened.
bool readFile(const QByteArray &path, QByteArray &bytes, mode_t &mode)
{
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxFileSize)
        return false;
    mode = status.st_mode & 07777;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return true;
}

// The value as QSettings writes a text: quoted when it holds what the INI form gives a meaning to.
QByteArray valueText(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    const bool plain =
        !utf8.isEmpty() && !utf8.startsWith(' ') && !utf8.endsWith(' ')
        && std::none_of(utf8.begin(), utf8.end(), [](char c) {
               return c == ',' || c == ';' || c == '"' || c == '=' || c == '\\' || c == '#' || quint8(c) < 0x20;
           });
    if (plain)
        return utf8;
    QByteArray quoted = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default: quoted += c; break;
        }
    }
    return quoted + '"';
}

// The file's lines with the key's line set, every other line as it was.
QByteArray withEntry(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                     const QByteArray &value)
{
    QByteArrayList lines = content.split('\n');
    const bool endsWithNewline = content.isEmpty() || content.endsWith('\n');
    if (content.endsWith('\n') || content.isEmpty())
        lines.removeLast();
    const QByteArray header = '[' + section + ']';
    const QByteArray entry = key + '=' + value;
    qsizetype sectionAt = -1, lastInSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            if (sectionAt >= 0)
                break;
            if (line == header)
                sectionAt = lastInSection = i;
            continue;
        }
        if (sectionAt < 0)
            continue;
        if (!line.isEmpty())
            lastInSection = i;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.first(equals).trimmed() == key) {
            lines[i] = entry + (lines[i].endsWith('\r') ? "\r" : "");
            return lines.join('\n') + (endsWithNewline ? "\n" : "");
        }
    }
    if (sectionAt >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(header);
        lines.append(entry);
    }
    return lines.join('\n') + '\n';
}

// Writes the bytes into a new file beside the target and puts it in the target's place.
bool replaceFile(const QByteArray &target, const QByteArray &bytes, mode_t mode)
{
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temporary = target.first(slash + 1) + '.' + target.sliced(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    Descriptor file(fd);
    bool fine = ::fchmod(fd, mode) == 0;
    for (qsizetype done = 0; fine && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        fine = wrote > 0;
        done += fine ? wrote : 0;
    }
    fine = fine && ::fsync(fd) == 0;
    fine = file.close() && fine;
    fine = fine && ::rename(temporary.constData(), target.constData()) == 0;
    if (!fine)
        ::unlink(temporary.constData());
    return fine;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    if (base.isEmpty() || !QDir().mkpath(folder))
        return false;
    bool exists = false;
    const QByteArray target =
        realFile(QFile::encodeName(folder + QLatin1Char('/') + application + QStringLiteral(".conf")), exists);
    if (target.isEmpty())
        return false;
    QByteArray content;
    mode_t mode = newFileMode();
    if (exists && !readFile(target, content, mode))
        return false;
    // A section named General holds QSettings' keys without a group, so its own is "%General".
    const QByteArray sectionName =
        section.compare(u"General", Qt::CaseInsensitive) == 0 ? "%General" : section.toUtf8();
    for (const Entry &entry : entries)
        content = withEntry(content, sectionName, entry.key.toUtf8(), valueText(entry.value));
    return replaceFile(target, content, mode);
}
