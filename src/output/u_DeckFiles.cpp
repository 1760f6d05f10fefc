/*
 * Reads and writes a deck's script either as a plain text file or inside a zip. A zipped deck is
 * unpacked into a temporary folder named after the zip, and its script is read from there. Writing
 * puts the script back into that folder and rezips it together with every file the deck uses.
 * ReadDeckFile reports the unpack folder in its result, while WriteDeckFile works from
 * deck.ZipFolder and derives the same folder when that is empty.
 */
#include "output/u_DeckFiles.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString CantLoad(const QString& fileName)
{
    // ReadDeckFile uses this message alone, or extends it with ": " and the unpacker's reason.
    return QStringLiteral("I can't load the deck file <") + fileName + u'>';
}

// The used file on disk: absolute as recorded, else found in the unpack folder, else in the
// deck's folder.
QString UsedFilePath(const TDeck& deck, const QString& file)
{
    if (QFileInfo(file).isAbsolute())
        return file;
    // The unpack folder is tried before the deck's folder, so a file unpacked from the zip wins
    // over one of the same name beside the deck. Empty folders are skipped because QDir("") would
    // resolve against the current directory.
    for (const QString& folder : { deck.ZipFolder, deck.Folder }) {
        if (folder.isEmpty())
            continue;
        const QString candidate = QDir(folder).filePath(file);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // A file found in neither folder still gets the deck-folder path, so the zipper is given a
    // name to report.
    return QDir(deck.Folder).filePath(file);
}

bool WriteZippedDeck(TDeck& deck, const QString& text, TextEncoding& encoding, QString& error)
{
    const QString baseName = QFileInfo(deck.FileName).completeBaseName();
    // ZipFolder ends with "/", so the concatenation below gives, for "deck.zip", the unpack folder
    // + "deck.qvx".
    if (deck.ZipFolder.isEmpty())
        deck.ZipFolder = ZipUnpackFolder(deck.FileName);
    const QString script = deck.ZipFolder + baseName + QStringLiteral(".qvx");
    if (!QDir().mkpath(deck.ZipFolder) || !WriteTextFile(script, text, encoding)) {
        error = QStringLiteral("Unable to create file '") + script + u'\'';
        return false;
    }
    // Adding the script to the used files makes the loop below pack it together with the other
    // files.
    deck.AddUsedFile(script, QString(), -1);
    QStringList files;
    for (const TDeck::UsedFile& used : deck.UsedFiles)
        files.append(UsedFilePath(deck, used.File));
    return TDMBase::ZipFiles(deck.FileName, files, error);
}

} // namespace

bool IsZippedDeckName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

QString ZipUnpackFolder(const QString& zipFile)
{
    return TempFolder() + QFileInfo(zipFile).completeBaseName() + u'/';
}

DeckFileText ReadDeckFile(const QString& fileName)
{
    DeckFileText result;
    QString script = fileName;
    if (IsZippedDeckName(fileName)) {
        result.ZipFolder = ZipUnpackFolder(fileName);
        QString fault;
        if (!TDMBase::UnzipAll(fileName, result.ZipFolder, fault)) {
            result.Error = CantLoad(fileName) + QStringLiteral(": ") + fault;
            return result;
        }
        const QString base = result.ZipFolder + QFileInfo(fileName).completeBaseName();
        // The ".qvx" name is preferred. When neither name exists, the isFile check below fails
        // with the plain CantLoad message.
        script = QFileInfo::exists(base + QStringLiteral(".qvx")) ? base + QStringLiteral(".qvx") : base + QStringLiteral(".txt");
    }
    DecodedText decoded;
    if (!QFileInfo(script).isFile() || !ReadTextFile(script, decoded)) {
        result.Error = CantLoad(fileName);
        return result;
    }
    result.Text = decoded.text;
    result.Encoding = decoded.encoding;
    return result;
}

bool WriteDeckFile(TDeck& deck, const QString& text, TextEncoding& encoding, QString& error)
{
    error.clear();
    if (IsZippedDeckName(deck.FileName))
        return WriteZippedDeck(deck, text, encoding, error);
    if (WriteTextFile(deck.FileName, text, encoding))
        return true;
    error = QStringLiteral("Unable to create file '") + deck.FileName + u'\'';
    return false;
}
