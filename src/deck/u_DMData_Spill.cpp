// The spill file of the in-memory card table: the images past the store's memory budget.
#include "u_DMData_p.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// pwrite until everything is written; a disk that takes nothing more counts as full.
bool WriteWhole(int fd, const char* data, int64_t size, int64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool ReadWhole(int fd, char* data, int64_t size, int64_t offset)
{
    while (size > 0) {
        const ssize_t read = ::pread(fd, data, size_t(size), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        data += read;
        size -= read;
        offset += read;
    }
    return true;
}

} // namespace

CardSpillFile::CardSpillFile(QString folder)
    : m_folder(std::move(folder))
{
}

CardSpillFile::~CardSpillFile() { CloseFile(); }

bool CardSpillFile::Write(int32_t card, const QByteArray& png)
{
    if (m_fd < 0 && (m_fd = CreateFile(m_fileName)) < 0)
        return false;
    if (!WriteAt(m_fd, png.constData(), png.size(), m_end))
        return false;
    // Only a whole image is ever found through the index.
    Extent& extent = m_extents[card];
    m_live += png.size() - extent.Size;
    extent = { m_end, png.size() };
    m_end += png.size();
    m_problem.clear();
    if (m_end - m_live > m_live)
        Compact();
    return true;
}

QByteArray CardSpillFile::Read(int32_t card) const
{
    const auto found = m_extents.find(card);
    if (found == m_extents.end())
        return {};
    QByteArray png(qsizetype(found->second.Size), Qt::Uninitialized);
    return ReadWhole(m_fd, png.data(), found->second.Size, found->second.Offset) ? png : QByteArray();
}

void CardSpillFile::Remove(int32_t card)
{
    const auto found = m_extents.find(card);
    if (found == m_extents.end())
        return;
    m_live -= found->second.Size;
    m_extents.erase(found);
    if (m_extents.empty())
        Clear();
    else if (m_end - m_live > m_live)
        Compact();
}

void CardSpillFile::Clear()
{
    CloseFile();
    m_extents.clear();
    m_end = 0;
    m_live = 0;
}

int CardSpillFile::CreateFile(QString& fileName)
{
    // The folder is made on demand; a file standing where it goes makes the file fail below.
    QDir().mkpath(m_folder);
    QByteArray path = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("cards-XXXXXX")));
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        m_problem = QStringLiteral("cannot make the card store's file in folder <") + m_folder + QStringLiteral(">: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    fileName = QFile::decodeName(path);
    return fd;
}

bool CardSpillFile::WriteAt(int fd, const char* data, int64_t size, int64_t offset)
{
    if (WriteWhole(fd, data, size, offset))
        return true;
    const int error = errno;
    // What a full disk took in part is given back (if it fails, the bytes only wait to be
    // written over); the index never points at them.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, off_t(offset));
    m_problem = QStringLiteral("cannot write the card store's file in folder <") + m_folder + QStringLiteral(">: ")
        + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

void CardSpillFile::Compact()
{
    // Copied in file order, so that the old file is read forward.
    std::vector<std::pair<int32_t, Extent>> live(m_extents.begin(), m_extents.end());
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.second.Offset < b.second.Offset; });
    // A copy that fails keeps the old file: it only costs disk space, and the write before it
    // succeeded.
    const QString problem = m_problem;
    QString fileName;
    const int fd = CreateFile(fileName);
    int64_t end = 0;
    QByteArray buffer;
    bool copied = fd >= 0;
    for (auto& [card, extent] : live) {
        if (!copied)
            break;
        buffer.resize(qsizetype(extent.Size));
        copied = ReadWhole(m_fd, buffer.data(), extent.Size, extent.Offset) && WriteAt(fd, buffer.constData(), extent.Size, end);
        extent.Offset = end;
        end += extent.Size;
    }
    m_problem = problem;
    if (!copied) {
        if (fd >= 0) {
            ::close(fd);
            QFile::remove(fileName);
        }
        return;
    }
    CloseFile();
    m_fd = fd;
    m_fileName = fileName;
    m_extents = { live.begin(), live.end() };
    m_end = end;
}

void CardSpillFile::CloseFile()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    QFile::remove(m_fileName);
    m_fd = -1;
    m_fileName.clear();
}
