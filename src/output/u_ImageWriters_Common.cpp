// Writing files under a temporary name and renaming them into place; the cards of the build
// range as pages.
#include "u_ImageWriters_p.h"

#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace imagefiles {

namespace {

// Tries with fresh names before giving up on a folder that keeps refusing new files.
constexpr int MaxTempNameTries = 64;

QString FreshTempName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const quint64 draw = QRandomGenerator::system()->generate64();
    return info.path() + u"/." + info.fileName() + u'.' + QString::number(draw, 36) + u".tmp";
}

} // namespace

TempTarget::TempTarget(const QString& fileName)
    : m_fileName(fileName)
{
    for (int tries = 0; tries < MaxTempNameTries; ++tries) {
        m_tempName = FreshTempName(fileName);
        // Known before it exists, so that an interruption cannot leave it behind.
        m_unfinished.emplace(m_tempName);
        const QByteArray native = QFile::encodeName(m_tempName);
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    m_error = FileError("Unable to create file", fileName, errno);
    m_tempName.clear();
    m_unfinished.reset();
}

TempTarget::~TempTarget()
{
    Discard();
}

void TempTarget::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.isEmpty())
        ::unlink(QFile::encodeName(m_tempName).constData());
    m_tempName.clear();
    m_unfinished.reset();
}

bool TempTarget::Write(const char* data, int64_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A zero-byte write means the device took nothing: report it as a full disk.
            m_error = FileError("Failed to write", m_fileName, written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool TempTarget::Commit()
{
    if (m_fd < 0)
        return false;
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        m_error = FileError("Failed to write", m_fileName, errno);
        Discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_tempName);
    const QByteArray to = QFile::encodeName(m_fileName);
    // An interrupted run removes the temporary file instead: no output appears after it began.
    if (!m_unfinished->Finish([&] { return std::rename(from.constData(), to.constData()) == 0; })) {
        m_error = FileError("Unable to replace file", m_fileName, errno);
        Discard();
        return false;
    }
    m_tempName.clear();
    m_unfinished.reset();
    return true;
}

FileResult WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    TempTarget target(fileName);
    if (!target.IsOpen() || !target.Write(bytes.constData(), bytes.size()) || !target.Commit())
        return FileResult::Failure(target.Error());
    return FileResult::Success();
}

std::vector<int32_t> CardsInBuildRange(TDeck& deck)
{
    std::vector<int32_t> cards;
    TDMData* store = deck.Store.get();
    if (!store)
        return cards;
    for (store->First(); !store->IsEof(); store->Next()) {
        const int32_t card = store->CurrentCard();
        if (card >= deck.RangeStart && card <= deck.RangeEnd)
            cards.push_back(card);
        if (store->IsLastRecord())
            break;
    }
    return cards;
}

std::function<QImage(int32_t)> BuildRangeCardAt(TDeck& deck, const std::vector<int32_t>& cards)
{
    return [&deck, &cards](int32_t i) {
        TDMData* store = deck.Store.get();
        return store && store->LocateCard(cards[size_t(i)]) ? store->CurrentCardImage() : QImage();
    };
}

} // namespace imagefiles
