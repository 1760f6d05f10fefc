#include "u_KeyBindings.h"

#include "u_Function_Small.h"
#include "u_ScriptMarkup.h"
#include "u_TextFile.h"
#include "u_VirtualKeys.h"

#include <QHash>
#include <QSet>

namespace {

// A text the key sequence reader took in full: every key known, none a modifier alone.
bool IsKnownSequence(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return false;
    for (int index = 0; index < sequence.count(); ++index)
        if (sequence[index].key() == Qt::Key_unknown || sequence[index].key() == Qt::Key(0))
            return false;
    return true;
}

// The key names of the Windows shortcut texts that the key sequence reader spells otherwise.
struct KeyName {
    QStringView Windows;
    QStringView Qt;
};
constexpr KeyName DifferingKeyNames[] = { { u"BkSp", u"Backspace" }, { u"Enter", u"Return" }, { u"PgDn", u"PgDown" } };

// The text's last key name (after the last "+", or all of it) replaced when it is one of from.
QString WithKeyName(const QString& text, QStringView KeyName::*from, QStringView KeyName::*to)
{
    const qsizetype plus = text.lastIndexOf(u'+', text.size() - 2);
    const QStringView key = QStringView(text).mid(plus + 1);
    for (const KeyName& name : DifferingKeyNames)
        if (key.compare(name.*from, Qt::CaseInsensitive) == 0)
            return text.left(plus + 1) + (name.*to).toString();
    return text;
}

QString CombinationText(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    QString text;
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (modifiers & Qt::MetaModifier)
        text += QStringLiteral("Meta+");
    // The key alone (with the numeric pad's mark) in the portable notation, which reads back,
    // with the Windows names where the two differ.
    const QKeySequence alone(QKeyCombination(modifiers & Qt::KeypadModifier, key.key()));
    const QString name = alone.toString(QKeySequence::PortableText);
    // Keys the notation has no name for (the Windows keys, given by their numeric codes) are
    // written as numeric codes too, which read back.
    if (QKeySequence::fromString(name, QKeySequence::PortableText) != alone)
        if (const int32_t virtualKey = VirtualKeyOf(key.key(), modifiers & Qt::KeypadModifier))
            return QString::number(ShortcutCodeOf(virtualKey, modifiers));
    return WithKeyName(text + name, &KeyName::Qt, &KeyName::Windows);
}

} // namespace

const QStringList& MainActionNames()
{
    static const QStringList names = QStringLiteral(
        "actNew actNewWizard actVisual actNewLibrary actOpen actRename actOpenAll actReopen actValidate "
        "actBuild "
        "actBuildCard actBuildPreVisual actValBuild actPrint actSaveImg actSaveImgMT actCreatePDF "
        "actCreateGIF "
        "actCreateTIFF actExit actVisualKey actScriptList actRangeAll actStop actHelp actPickColor "
        "actPickFont "
        "actPickHTMLfont actPickImage actPickSymbol actPickGradient actInsert actSave actSaveAs actSetup "
        "actInfo "
        "actPickInclude actPickLink actSearch actSearch_Next actSearch_Prev actSearch_Close actPickLabel "
        "actGotoCard actReplace actReplace_Next actReplace_All actPrintScript actTable actCommentAdd "
        "actCommentRem actTabAdd actTabDel actModify actLinks actPickFrame actModTGC actGotoExecute "
        "actPickFolder actConvertPDF actAutoBuild actPartial actHighlight_all actHighlight_current "
        "actCopyAll "
        "actCopyTo actInsertNumCard actInsertNumFrame actAutoLayoutMono actAutoLayoutColor "
        "actAutoLayoutMonoInv actInsertNameFrame actInsertLineSplit actTabVersion actReplace_AllSel "
        "actTileWindows actDuplicateLine actCommentToggle actDeleteLine actAutocomplete actConvertTEXT "
        "actMoveFirst actMovePrior actMoveNext actMoveLast actImageEnc actGameIcons actSimulator actFontNext "
        "actFontPrevious actReference actAutoLayoutMonoRandom actAutoLayoutColorRandom "
        "actAutoLayoutMonoInvRandom actAutoPara actAutoParaFull actCaseChange actAutoIndAdd actAutoIndRem "
        "actTabPrev actTabNext actCopyToBGG actCopyToReddit actCopyToBGDF actCopyToDiscord actLoremIpsum "
        "actMissingLabels actMissingFonts actNull actModSGG actModTTS actExport actEditorUndo actEditorRedo "
        "actSearch_labellErr actReadPDFModY actReadPDFModN actStoreSave actStoreLoad actCopyToEmail "
        "actSelectStorage1 actSelectStorage2 actPickExpression actVersionDiff actVersionExport "
        "actBatchCreate "
        "actTodoLine actObjectFrames")
                                         .split(u' ');
    return names;
}

QKeySequence ShortcutOfText(const QString& text)
{
    const QKeySequence sequence
        = QKeySequence::fromString(WithKeyName(text, &KeyName::Windows, &KeyName::Qt), QKeySequence::PortableText);
    if (IsKnownSequence(sequence))
        return sequence;
    bool isNumber = false;
    const int32_t code = text.toInt(&isNumber);
    if (!isNumber)
        return {};
    const QKeyCombination key = KeyOfShortcutCode(code);
    return key.key() == Qt::Key(0) ? QKeySequence() : QKeySequence(key);
}

QString ShortcutText(const QKeySequence& shortcut)
{
    QStringList keys;
    for (int index = 0; index < shortcut.count(); ++index)
        keys.append(CombinationText(shortcut[index]));
    return keys.join(QStringLiteral(", "));
}

void ApplyKeyBindings(const QStringList& lines, const QStringList& names, QList<QKeySequence>& shortcuts)
{
    QHash<QString, QString> texts;
    texts.reserve(lines.size());
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        const QString name = line.left(comma).toUpper();
        if (!texts.contains(name))
            texts.insert(name, line.mid(comma + 1));
    }
    for (qsizetype index = 0; index < names.size(); ++index) {
        const auto found = texts.constFind(names[index].toUpper());
        if (found != texts.constEnd())
            shortcuts[index] = ShortcutOfText(*found);
    }
}

void ApplyKeyBindingsFile(const QString& fileName, const QStringList& names, QList<QKeySequence>& shortcuts)
{
    DecodedText decoded;
    if (ReadTextFile(fileName, decoded))
        ApplyKeyBindings(SplitTextLines(decoded.text), names, shortcuts);
}

void DropRepeatedShortcuts(QList<QKeySequence>& shortcuts)
{
    QSet<QKeySequence> taken;
    for (QKeySequence& shortcut : shortcuts) {
        if (shortcut.isEmpty())
            continue;
        if (taken.contains(shortcut))
            shortcut = QKeySequence();
        else
            taken.insert(shortcut);
    }
}

QStringList KeyBindingLines(const QStringList& names, const QList<QKeySequence>& shortcuts)
{
    QStringList lines;
    for (qsizetype index = 0; index < names.size(); ++index)
        lines.append(names[index] + u',' + ShortcutText(shortcuts.value(index)));
    return lines;
}

bool WriteKeyBindingsFile(
    const QString& fileName, const QStringList& names, const QList<QKeySequence>& shortcuts)
{
    DecodedText previous;
    TextEncoding encoding = ReadTextFile(fileName, previous) ? previous.encoding : TextEncoding::Windows1252;
    return WriteTextFile(fileName, JoinTextLines(KeyBindingLines(names, shortcuts)), encoding);
}
