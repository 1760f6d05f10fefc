// The permission bits of files the tests wrote, and the umask they are made under.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of the file; -1 when it is missing.
inline int FileMode(const QString& name)
{
    struct stat status { };
    return ::stat(QFile::encodeName(name).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The process's umask is mask while the guard lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};
