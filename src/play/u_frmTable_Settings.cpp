// The table window's settings, its tag totals, the token map files and the table image.
#include "u_frmTable.h"

#include "core/u_Function_Numbers.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "output/u_ImageWriters.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"
#include "widgets/u_LayerView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Keeps the table window's placement, draw count, position settings and options in the settings
// file. It draws the per-quarter tag totals as four corner layers that a half-second timer
// refreshes, writes token maps beside the deck's script, and saves a picture of the table.
// Settings go through kTableForm and kOptionKeys, so reading and writing stay symmetric. The timer
// runs from show to hide; each tick asks TagTotals, which reads the cached TagValueTable, and
// repaints the corners only when their text or the view size has changed. Token map files are
// written only where their resolved names fall inside the deck's folder.
const QString kTableForm = QStringLiteral("form_tab");

// Pairs one boolean option with its settings key and with the value used when the key is absent.
struct OptionKey {
    TableOption Option;
    const char* Key;
    bool Default;
};

// Both ReadSettings and WriteSettings walk this table, so one entry covers both loading and saving
// an option.
constexpr OptionKey kOptionKeys[] = {
    { TableOption::Rotate, "table_rot", false },
    { TableOption::PositionRnd, "table_pos_rnd", false },
    { TableOption::RotateRnd, "table_rot_rnd", false },
    { TableOption::AlignGrid, "table_ali", false },
    { TableOption::ShowCanvas, "table_canvas", false },
    { TableOption::CanvProp, "table_canvas_prop", false },
    { TableOption::AutoSelect, "table_aut", false },
    { TableOption::ShowTags, "table_tag", false },
    { TableOption::BringFront, "table_brf", true },
    { TableOption::Sticked, "table_stk", false },
    { TableOption::HideHandles, "table_hhn", false },
};

// Side length, in pixels, of each corner square that shows tag totals.
constexpr int32_t kTagSquare = 200;
// Nearly transparent, so the square still shows where the totals are drawn.
constexpr QRgb kTagBackground = 0x01000000;

// Negative values count as 0 and give 1. Example: 150 gives 3.
int32_t CountDigits(int32_t value)
{
    return int32_t(QString::number(std::max(value, 0)).size());
}

// The absolute path as the file system resolves it, step by step, so that ".." after a link
// climbs from the link's target; the missing rest appended as written. Empty when that rest holds
// "." or "..", or a step is a link to nothing.
QString ResolvedPath(const QString& path)
{
    // Relative paths are taken from the current directory.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QStringList steps = absolute.split(u'/', Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    qsizetype i = 0;
    for (; i < steps.size(); ++i) {
        // Example: with /a/link pointing to /x/y, "/a/link/../b" resolves link to /x/y and ".." to
        // /x; b is then appended as written if it is missing.
        const QFileInfo next(QDir(resolved).filePath(steps[i]));
        if (!next.exists()) {
            // A dangling link reports exists() false but isSymLink() true, which is why it empties
            // the whole result instead of ending the resolved part.
            if (next.isSymLink())
                return {};
            break;
        }
        resolved = next.canonicalFilePath();
    }
    for (; i < steps.size(); ++i) {
        if (steps[i] == u"." || steps[i] == u"..")
            return {};
        resolved = QDir(resolved).filePath(steps[i]);
    }
    return resolved;
}

// Whether writing to path lands inside folder: both taken as the file system resolves them (every
// symbolic link of the part that exists followed, "." and ".." as the links leave them). A path
// whose missing part holds "." or "..", or that runs through a link to nothing, is outside.
bool LandsInsideFolder(const QString& path, const QString& folder)
{
    const QString root = ResolvedPath(folder);
    const QString resolved = ResolvedPath(path);
    // The trailing slash keeps /data/deck2 from counting as inside /data/deck. A root of "/"
    // already ends in one.
    return !root.isEmpty() && !resolved.isEmpty() && resolved.startsWith(root == u"/" ? root : root + u'/');
}

// A token map's file for a frame reference: beside the script, "*" and "?" removed; with add,
// numbered from 1 up to the first name not taken.
QString TokenMapFileName(const QString& folder, const QString& reference, bool add)
{
    QString name = reference;
    name.remove(u'*');
    name.remove(u'?');
    const QString base = QDir(folder).filePath(name);
    if (!add)
        return base + QStringLiteral(".txt");
    // Example: for reference "map*" with map1.txt taken, the result is map2.txt.
    for (int32_t number = 1;; ++number) {
        const QString numbered = base + QString::number(number) + QStringLiteral(".txt");
        if (!QFileInfo::exists(numbered))
            return numbered;
    }
}

// The line as the file's whole content, UTF-8 without a byte-order mark, replaced atomically.
bool WriteLineFile(const QString& fileName, const QString& line)
{
    TextEncoding encoding = TextEncoding::Utf8;
    return WriteTextFile(fileName, line + u'\n', encoding);
}

} // namespace

void TfrmTable::ReadSettings()
{
    LoadFormPlacement(*this, kTableForm, 1000, true, 700);
    // The clamps hold stored values in range: the draw count between 1 and 1000, the position
    // between 0 and 3 of TablePosition, and the range between 0 and 100.
    Controls.DrawCount = std::clamp(IniReadInteger(kTableForm, QStringLiteral("table_ndr"), 1), 1, 1000);
    Controls.Position
        = TablePosition(std::clamp(IniReadInteger(kTableForm, QStringLiteral("table_pos"), 0), 0, 3));
    PositionRange = std::clamp(IniReadInteger(kTableForm, QStringLiteral("table_pos_trk"), 0), 0, 100);
    for (const OptionKey& option : kOptionKeys)
        Controls.SetOption(
            option.Option, IniReadBool(kTableForm, QString::fromLatin1(option.Key), option.Default));
}

void TfrmTable::WriteSettings() const
{
    SaveFormPlacement(*this, kTableForm);
    IniWriteInteger(kTableForm, QStringLiteral("table_ndr"), Controls.DrawCount);
    IniWriteInteger(kTableForm, QStringLiteral("table_pos"), int32_t(Controls.Position));
    IniWriteInteger(kTableForm, QStringLiteral("table_pos_trk"), PositionRange);
    for (const OptionKey& option : kOptionKeys)
        IniWriteBool(kTableForm, QString::fromLatin1(option.Key), Controls.Option(option.Option));
}

void TfrmTable::showEvent(QShowEvent* event)
{
    // Created on the first show and owned by the form through its parent; it ticks only while the
    // window is shown.
    if (!tmrTable) {
        tmrTable = new QTimer(this);
        tmrTable->setInterval(500);
        connect(tmrTable, &QTimer::timeout, this, [this] { tmrTableTimer(); });
    }
    tmrTable->start();
    CompanionWindow::showEvent(event);
}

void TfrmTable::hideEvent(QHideEvent* event)
{
    if (tmrTable)
        tmrTable->stop();
    CompanionWindow::hideEvent(event);
}

// Builds a flat table of GetTagValue per card and tag, with one row per card from 0 to Cards so
// card numbers index it directly; row 0 stays zero. The table is rebuilt only when its size
// changes. Example: 52 cards and 3 tags give 159 entries, and card 5, tag 2 sits at 17.
const std::vector<double>& TfrmTable::TagValueTable()
{
    const int32_t tagCount = m_deck->TagNameCount();
    const auto size = size_t(m_deck->Cards + 1) * size_t(tagCount);
    if (m_tagValues.size() == size)
        return m_tagValues;
    m_tagValues.assign(size, 0.0);
    for (int32_t tag = 0; tag < tagCount; ++tag) {
        const QString name = m_deck->GetTagName(tag);
        for (int32_t card = 1; card <= m_deck->Cards; ++card)
            m_tagValues[size_t(card) * size_t(tagCount) + size_t(tag)] = m_deck->GetTagValue(card, name);
    }
    return m_tagValues;
}

std::array<QStringList, 4> TfrmTable::TagTotals()
{
    std::array<QStringList, 4> lines;
    // With tags off, no deck or no tags, all four lists are empty, and the timer then paints the
    // corner squares empty.
    if (!Controls.Option(TableOption::ShowTags) || !m_deck)
        return lines;
    const int32_t tagCount = m_deck->TagNameCount();
    if (tagCount == 0)
        return lines;
    const std::vector<double>& values = TagValueTable();
    const double cx = imWork->width() / 2.0;
    const double cy = imWork->height() / 2.0;
    std::vector<double> sums(size_t(tagCount) * 4, 0.0);
    for (const auto& object : Objects) {
        // Only cards whose number indexes the table are summed.
        if (object->Kind != TableObjectKind::Card || object->CardNumber < 1 || object->CardNumber > m_deck->Cards)
            continue;
        const QPointF centre = object->Centre();
        // Quarters run clockwise from the top-left: 0 top-left, 1 top-right, 2 bottom-right, 3
        // bottom-left, matching the corners the timer draws. A centre lying exactly on a middle
        // line counts to the bottom or to the right.
        const size_t quarter = centre.y() < cy ? (centre.x() < cx ? 0 : 1) : (centre.x() >= cx ? 2 : 3);
        const double* row = values.data() + size_t(object->CardNumber) * size_t(tagCount);
        for (int32_t tag = 0; tag < tagCount; ++tag)
            sums[size_t(tag) * 4 + quarter] += row[tag];
    }
    for (int32_t tag = 0; tag < tagCount; ++tag)
        for (size_t quarter = 0; quarter < 4; ++quarter)
            lines[quarter].append(m_deck->GetTagName(tag) + QStringLiteral(": ")
                + FloatToScriptText(sums[size_t(tag) * 4 + quarter]));
    return lines;
}

void TfrmTable::tmrTableTimer()
{
    bool made = false;
    // The four corner layers are made on the first tick, with the largest z value so they lie
    // above the other layers.
    for (std::unique_ptr<SceneLayer>& layer : TagLayers)
        if (!layer) {
            layer = imWork->AddLayer();
            layer->SetOptions({ true, false });
            layer->SetZOrder(std::numeric_limits<int32_t>::max());
            made = true;
        }
    std::array<QStringList, 4> lines = TagTotals();
    // Repainting happens only for new layers, changed text or a resized view, which keeps the
    // half-second tick cheap.
    if (!made && lines == m_tagLinesShown && imWork->size() == m_tagViewSize)
        return;
    const int32_t right = imWork->width() - kTagSquare;
    const int32_t bottom = imWork->height() - kTagSquare;
    DrawTagLayer(*TagLayers[0], 0, 0, lines[0]);
    DrawTagLayer(*TagLayers[1], right, 0, lines[1]);
    DrawTagLayer(*TagLayers[2], right, bottom, lines[2]);
    DrawTagLayer(*TagLayers[3], 0, bottom, lines[3]);
    m_tagLinesShown = std::move(lines);
    m_tagViewSize = imWork->size();
}

void TfrmTable::DrawTagLayer(SceneLayer& layer, int32_t x, int32_t y, const QStringList& lines)
{
    layer.SetPlace({ float(x), float(y), float(x + kTagSquare), float(y + kTagSquare) });
    QImage picture(kTagSquare, kTagSquare, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgba(kTagBackground));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is handed to the layer.
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPointSize(16);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 255));
        const QFontMetrics metrics(font);
        int32_t top = 0;
        // Lines stack by each one's bounding height, and text running past the 200-pixel square is
        // cut off.
        for (const QString& line : lines) {
            const QRect bounds = metrics.boundingRect(line);
            painter.drawText(QRect(0, top, kTagSquare, bounds.height()), Qt::AlignLeft | Qt::AlignTop, line);
            top += bounds.height();
        }
    }
    layer.SetDrawMode(4);
    layer.SetImage(picture);
}

QString TfrmTable::SaveTokenMap(bool add)
{
    QStringList written;
    QStringList refused;
    // Each reference gets a map file and a rotation file. Without a deck the loop stops and
    // nothing is written.
    for (const QString& reference : TokenFrameNames) {
        if (!m_deck)
            break;
        const QString fileName = TokenMapFileName(m_deck->Folder, reference, add);
        // Chops ".txt" and appends "_rotation.txt", so map2.txt pairs with map2_rotation.txt.
        const QString rotationName = fileName.chopped(4) + QStringLiteral("_rotation.txt");
        // A script shared with others names these files: only the names as finally written say
        // where they land ("*" and "?" gone, links followed).
        if (!LandsInsideFolder(fileName, m_deck->Folder)
            || !LandsInsideFolder(rotationName, m_deck->Folder)) {
            refused.append(
                QStringLiteral("Not saved, the frame name leaves the script's folder: ") + reference);
            continue;
        }
        const QStringList& frames = FrameList(reference);
        std::vector<QPointF> centres;
        centres.reserve(size_t(frames.size()));
        for (const QString& frame : frames)
            centres.push_back(CanvasCentre(frame));
        QStringList values(frames.size(), QStringLiteral("0"));
        QStringList rotations(frames.size(), QStringLiteral("0"));
        // A map reloads piece by piece as wide as the digits of the sequence's length.
        int32_t width = 1;
        // Each token goes to the frame whose centre lies nearest its own. A later token nearest
        // the same frame overwrites an earlier one, and frames with no token stay "0".
        for (const auto& object : Objects) {
            if (object->Kind != TableObjectKind::Token || object->Frames != reference)
                continue;
            const int32_t length = SequenceLength(object->Sequence);
            width = std::max(width, CountDigits(length));
            const QPointF centre = object->Centre();
            double nearest = 2147483647.0;
            qsizetype best = -1;
            for (qsizetype i = 0; i < frames.size(); ++i) {
                const QPointF frame = centres[size_t(i)];
                const double distance = std::hypot(frame.x() - centre.x(), frame.y() - centre.y());
                if (distance < nearest) {
                    nearest = distance;
                    best = i;
                }
            }
            if (best < 0)
                continue;
            // Values wrap into 1..length: with length 10, value 23 gives 3 and value 10 stays 10.
            // A zero length writes the value unchanged.
            values[best] = QString::number(length > 0 ? (object->Value - 1) % length + 1 : object->Value);
            rotations[best] = QString::number(object->Rotation);
        }
        // Every value is zero-padded to the widest one and written with no separator, so width 2
        // turns the values 3 and 12 into "0312". Rotations are joined unpadded.
        QString map;
        for (const QString& value : values)
            width = std::max(width, int32_t(value.size()));
        for (const QString& value : values)
            map += value.rightJustified(width, u'0');

        // The rotation file is written only if the map file was, and either failure puts the
        // file's name on the refused list.
        if (WriteLineFile(fileName, map) && WriteLineFile(rotationName, rotations.join(QString())))
            written.append(QFileInfo(fileName).fileName());
        else
            refused.append(QStringLiteral("Not saved: ") + QFileInfo(fileName).fileName());
    }
    // The message lists the written file names first and the refusals after them.
    QString message = add ? QStringLiteral("Map added: ") : QStringLiteral("Map saved: ");
    message += written.isEmpty() ? QStringLiteral("none") : written.join(u'\n');
    if (!refused.isEmpty())
        message += u'\n' + refused.join(u'\n');
    return message;
}

void TfrmTable::actTokenMapSaveExecute()
{
    ShowMessage(SaveTokenMap(false));
}

void TfrmTable::actTokenMapAddExecute()
{
    ShowMessage(SaveTokenMap(true));
}

QImage TfrmTable::GrabTable() const
{
    // Starts transparent, so any area the view leaves unpainted stays clear.
    QImage picture(imWork->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The control as it paints itself, pixel for pixel: the scene's own render would stretch
    // the part in view over the scroll bars.
    static_cast<QWidget*>(imWork)->render(&painter);
    return picture;
}

void TfrmTable::actSaveImageExecute()
{
    const QString fileName = FileDialogs().SavePictureDialog();
    if (fileName.isEmpty())
        return;
    // The selection's frame and handles are no part of the table.
    Deselect();
    const QImage picture = GrabTable();
    FileResult result;
    // Only a lowercase "png" suffix writes PNG, at compression level 9; any other name is written
    // as BMP.
    if (QFileInfo(fileName).suffix() == QStringLiteral("png")) {
        ImageWriteOptions options;
        options.Dpi = 0;
        options.PngCompression = 9;
        result = SavePngFile(picture, fileName, options);
    } else {
        result = SaveBmpFile(picture, fileName, 0);
    }
    // A failure from either writer is shown with its error text.
    if (!result)
        ShowMessage(result.Error);
}
