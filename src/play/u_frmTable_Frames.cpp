// Where the script's frames lie on the table, the nearest frame to a drop and the drop rules.
#include "u_frmTable.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Random.h"
#include "deck/u_FrameCentimetres.h"
#include "deck/u_TDeck.h"
#include "widgets/u_LayerView.h"

#include <QRegularExpression>
#include <QStyle>

#include <cmath>
#include <limits>

namespace {

// Two centres closer than 5 units on both axes count as the same place.
constexpr double NearDistance = 5;
// Rules that take a parameter carry it from this position on.
constexpr qsizetype RuleNameLength = 11;

bool IsFramePoint(QPointF point)
{
    return point != NoFramePoint;
}

bool NearPoint(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) <= NearDistance && std::abs(a.y() - b.y()) <= NearDistance;
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Wraps any index, negative ones included, into the range 0 to count-1: index -1 with count 4
// gives 3, and index 5 with count 4 gives 1.
int32_t Wrapped(int32_t index, qsizetype count)
{
    const auto size = int32_t(count);
    return ((index % size) + size) % size;
}

} // namespace

// With the proportional option set, the stored area is used. Otherwise the area is the visible
// table, without the scroll bar extents.
QRectF TfrmTable::CanvasArea() const
{
    if (Controls.Option(TableOption::CanvProp))
        return m_proportionalArea;
    const int32_t bar = imWork->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, imWork);
    return QRectF(0, 0, imWork->width() - bar, imWork->height() - bar);
}

void TfrmTable::SetProportionalCanvasArea(const QRectF& area)
{
    m_proportionalArea = area;
}

// Drops the cached frame lists, frame measures and canvas centres, so later lookups read the
// script again.
void TfrmTable::ForgetFrameCentres()
{
    m_frameLists.clear();
    m_frameUnits.clear();
    m_canvasCentres.clear();
}

// Looks up a reference's list of frames once and caches it.
const QStringList& TfrmTable::FrameList(const QString& reference)
{
    const auto found = m_frameLists.find(reference);
    if (found != m_frameLists.end())
        return found->second;
    QStringList frames = m_deck ? m_deck->FrameRefList(reference) : QStringList();
    // A frame defined again (its text repeated) is still one place: one token, one map value.
    frames.removeDuplicates();
    return m_frameLists.emplace(reference, std::move(frames)).first->second;
}

const TfrmTable::FrameUnits& TfrmTable::UnitsOf(const QString& frame, bool onCard)
{
    const auto key = std::make_pair(frame, onCard);
    // Lookups that failed are cached too, as invalid units, so they are not computed again.
    if (const auto found = m_frameUnits.find(key); found != m_frameUnits.end())
        return found->second;
    FrameUnits units;
    if (m_deck)
        if (const std::optional<TRectD> rect = FrameRectInCm(*m_deck, frame, onCard))
            units = { true, rect->X, rect->Y, rect->Width, rect->Height };
    return m_frameUnits.emplace(key, units).first->second;
}

// Converts a frame's centimetres into table coordinates. Without a card, the frame is scaled to
// the canvas area: with an area 800 wide at left 0, a canvas 20 wide and a frame at X 5 with width
// 2, the centre x is 40 + 200 = 240.
QPointF TfrmTable::FrameCentre(const QString& frame, std::optional<int32_t> card)
{
    const FrameUnits& units = UnitsOf(frame, card.has_value());
    if (!units.Valid)
        return NoFramePoint;
    if (!card) {
        const QRectF area = CanvasArea();
        const double width = m_deck->CanvasWidth;
        const double height = m_deck->CanvasHeight;
        return QPointF(area.width() * units.Width / width / 2 + area.width() * units.X / width + area.left(),
            area.height() * units.Height / height / 2 + area.height() * units.Y / height + area.top());
    }
    QPointF centre = NoFramePoint;
    // On a card, the frame is scaled to the card's image. If several cards have this number, the
    // last one in Objects gives the centre. With no such card, the result is NoFramePoint.
    for (const auto& object : Objects) {
        if (object->Kind != TableObjectKind::Card || object->CardNumber != *card)
            continue;
        const double width = object->ImageWidth();
        const double height = object->ImageHeight();
        centre = QPointF(width * units.Width / m_deck->CardWidth / 2 + width * units.X / m_deck->CardWidth
                + object->Left(),
            height * units.Height / m_deck->CardHeight / 2 + height * units.Y / m_deck->CardHeight
                + object->Top());
    }
    return centre;
}

QPointF TfrmTable::CanvasCentre(const QString& frame)
{
    const QRectF area = CanvasArea();
    // A change of the canvas area makes every cached centre stale, so the whole cache is dropped.
    if (area != m_centresArea) {
        m_canvasCentres.clear();
        m_centresArea = area;
    }
    if (const auto found = m_canvasCentres.find(frame); found != m_canvasCentres.end())
        return found->second;
    return m_canvasCentres.emplace(frame, FrameCentre(frame)).first->second;
}

// Picks a random frame's centre. With remove set, that frame is taken out of the list, so repeated
// calls do not pick it twice. An empty list gives (0, 0).
QPointF TfrmTable::RandomFrameCentre(QStringList& frames, bool remove)
{
    if (frames.isEmpty())
        return QPointF(0, 0);
    const int32_t index = ScriptRandom::Process().Next(int32_t(frames.size()));
    const QPointF centre = CanvasCentre(frames[index]);
    if (remove)
        frames.removeAt(index);
    return centre;
}

// Occupants are the other pieces with the same Frames text whose centre is near the point; the
// object itself never counts.
std::vector<TTableObject*> TfrmTable::Occupants(const TTableObject& object, QPointF point) const
{
    std::vector<TTableObject*> occupants;
    for (const auto& other : Objects)
        if (other.get() != &object && other->IsPiece() && other->Frames == object.Frames
            && NearPoint(other->Centre(), point))
            occupants.push_back(other.get());
    return occupants;
}

int32_t TfrmTable::CountOccupants(const TTableObject& object, QPointF point) const
{
    return int32_t(Occupants(object, point).size());
}

// Finds the nearest frame centre among all frames of the object's Frames sequence. If no frame
// qualifies, the result is NoFramePoint.
QPointF TfrmTable::SnapToFrame(TTableObject& object, QPointF point)
{
    QPointF result = NoFramePoint;
    double best = std::numeric_limits<int32_t>::max();
    QStringList candidates;
    QString chosen;
    for (const QString& element : SequenceElements(object.Frames)) {
        // An element with a quote names frames on cards: the reference comes before the quote, and
        // the range of card numbers comes after it.
        const qsizetype quote = element.indexOf(u'"');
        const QString reference = quote < 0 ? element : element.left(quote);
        const QStringList cards
            = quote < 0 ? QStringList() : RangeToList(QStringView(element).mid(quote + 1), true);
        for (const QString& frame : FrameList(reference)) {
            if (quote >= 0) {
                for (const QString& item : cards) {
                    const std::optional<int32_t> card = TryStrToInt(item);
                    const QPointF centre = card ? FrameCentre(frame, *card) : NoFramePoint;
                    if (IsFramePoint(centre) && Distance(centre, point) < best) {
                        best = Distance(centre, point);
                        result = centre;
                    }
                }
                // Frames on cards take part in the distance test, but they are not added as
                // candidates and never set the chosen frame.
                continue;
            }
            const QPointF centre = CanvasCentre(frame);
            if (!IsFramePoint(centre))
                continue;
            candidates.append(frame);
            if (Distance(centre, point) < best) {
                best = Distance(centre, point);
                result = centre;
                chosen = frame;
            }
        }
        // Each reference used by a token is recorded once in TokenFrameNames.
        if (object.Kind == TableObjectKind::Token && !TokenFrameNames.contains(reference))
            TokenFrameNames.append(reference);
    }
    // The placement rules run only when a canvas frame was chosen.
    if (chosen.isEmpty())
        return result;

    // The last copy of the chosen frame is used, because the same frame can come from more than
    // one element.
    const auto index = int32_t(candidates.lastIndexOf(chosen));
    for (const QString& rule : object.Rules.split(u'!')) {
        const QString parameter = rule.mid(RuleNameLength);
        if (rule == u"MAX1->BLOCK") {
            if (CountOccupants(object, result) > 0)
                result = NoFramePoint;
        } else if (rule == u"MAX1->PUSHB" || rule == u"MAX1->PUSHF") {
            int32_t from = index;
            // PUSHF pushes occupants forward through the candidates, and PUSHB pushes them
            // backward.
            PushOccupants(object, candidates, rule.endsWith(u'F') ? 1 : -1, result, from, 0);
        } else if (rule.startsWith(u"MAX1->FRAME") || rule.startsWith(u"MAX1->FRAMR"))
            MoveOccupants(object, result, rule.startsWith(u"MAX1->FRAMR"), parameter);
        else if (rule == u"MAX1->DELET")
            DeleteOccupants(object, result);
        else if (rule.startsWith(u"TAGFRA->EQU")) {
            if (!TagRuleAllows(object, candidates, parameter, index))
                result = NoFramePoint;
        }
    }
    return result;
}

// The chain is pushed depth first, so the far end moves before the nearer ones. Example: with
// candidates A, B, C and step 1, a piece dropped on A moves the piece at B to C first, then moves
// the piece at A to B.
void TfrmTable::PushOccupants(const TTableObject& pusher, const QStringList& candidates, int32_t step,
    QPointF point, int32_t& index, int32_t lap)
{
    // A chain through a list whose every frame is taken stops after going round once.
    if (lap >= candidates.size())
        return;
    for (TTableObject* occupant : Occupants(pusher, point)) {
        // The shared index moves on for each occupant, so two occupants at one place go to two
        // successive frames.
        index = Wrapped(step + index, candidates.size());
        const QPointF next = CanvasCentre(candidates[index]);
        if (!IsFramePoint(next))
            continue;
        int32_t onward = index;
        PushOccupants(*occupant, candidates, step, next, onward, lap + 1);
        occupant->MoveCentreTo(next);
    }
}

std::optional<QPointF> TfrmTable::LeastOccupiedFrame(
    const TTableObject& object, const QString& reference, bool random)
{
    const QStringList& frames = FrameList(reference);
    // A single frame is returned without counting its occupants.
    if (frames.size() == 1) {
        const QPointF centre = CanvasCentre(frames.front());
        return IsFramePoint(centre) ? std::optional(centre) : std::nullopt;
    }
    std::vector<QPointF> least;
    int32_t leastCount = std::numeric_limits<int32_t>::max();
    for (const QString& frame : frames) {
        const QPointF centre = CanvasCentre(frame);
        if (!IsFramePoint(centre))
            continue;
        const int32_t count = CountOccupants(object, centre);
        // On a lower count, the earlier candidates are dropped. Frames that tie are all kept, and
        // then either the first one or a random one is returned.
        if (count < leastCount) {
            least.clear();
            leastCount = count;
        }
        if (count == leastCount)
            least.push_back(centre);
    }
    if (least.empty())
        return std::nullopt;
    return least[random ? size_t(ScriptRandom::Process().Next(int32_t(least.size()))) : 0];
}

void TfrmTable::MoveOccupants(
    const TTableObject& object, QPointF point, bool random, const QString& reference)
{
    for (TTableObject* occupant : Occupants(object, point))
        if (const std::optional<QPointF> target = LeastOccupiedFrame(object, reference, random))
            occupant->MoveCentreTo(*target);
}

void TfrmTable::DeleteOccupants(const TTableObject& object, QPointF point)
{
    // Unlike Occupants, this removal does not require the same Frames text.
    RemoveObjects([&](const TTableObject& other) {
        return &other != &object && other.IsPiece() && NearPoint(other.Centre(), point);
    });
}

// Compares a tag of the object with a tag of the piece in a neighbouring frame. The parameter has
// the form "own tags>their tags", with optional "+n" or "-n" to pick the neighbouring frame by
// offset. With no '>', no script, or no neighbour, the drop is allowed.
bool TfrmTable::TagRuleAllows(
    const TTableObject& object, const QStringList& candidates, const QString& text, int32_t index)
{
    const qsizetype arrow = text.indexOf(u'>');
    if (arrow < 0 || !m_deck)
        return true;
    const QStringList own = text.left(arrow).split(u'/');
    QString rest = text.mid(arrow + 1);
    int32_t offset = 0;
    const qsizetype sign = rest.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (sign >= 0) {
        // A sign with no number after it gives an offset of 0.
        offset = TryStrToInt(QStringView(rest).mid(sign + 1)).value_or(0) * (rest[sign] == u'-' ? -1 : 1);
        rest.truncate(sign);
    }
    const QStringList theirs = rest.split(u'/');
    const QPointF neighbourPoint = CanvasCentre(candidates[Wrapped(index + offset, candidates.size())]);
    const std::vector<TTableObject*> neighbours = Occupants(object, neighbourPoint);
    if (neighbours.empty())
        return true;
    const TTableObject& neighbour = *neighbours.front();
    // Rotation picks the tag from the slash list: rotation 5 with four tags picks the second tag.
    const QString ownTag = own[Wrapped(object.Rotation, own.size())];
    const QString theirTag = theirs[Wrapped(neighbour.Rotation, theirs.size())];
    return m_deck->GetTagValue(object.CardNumber, ownTag)
        == m_deck->GetTagValue(neighbour.CardNumber, theirTag);
}

void TfrmTable::PlaceAtFrame(TTableObject& object, const QString& reference, bool random)
{
    if (const std::optional<QPointF> target = LeastOccupiedFrame(object, reference, random))
        object.MoveCentreTo(*target);
}

void TfrmTable::SnapPosition(TTableObject& object, int32_t& x, int32_t& y, int32_t width, int32_t height)
{
    // Works on the centre: x 10 with width 50 becomes centre 35 for snapping, and the snapped
    // centre is turned back into a top-left corner.
    const QPointF snapped = SnapToFrame(object, QPointF(x + width / 2.0, y + height / 2.0));
    if (snapped.x() == -1 || snapped.y() == -1)
        return;
    x = int32_t(std::lround(snapped.x() - width / 2.0));
    y = int32_t(std::lround(snapped.y() - height / 2.0));
}

// Sets x and y so that a rectangle of the given size is centred on the frame at the wrapped index:
// with 3 frames, index 4 gives the second frame. With no frames or no centre, x and y are left as
// they were.
void TfrmTable::FramePosition(
    const QString& reference, int32_t index, int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    const QStringList& frames = FrameList(reference);
    if (frames.isEmpty())
        return;
    const QPointF centre = CanvasCentre(frames[Wrapped(index, frames.size())]);
    if (!IsFramePoint(centre))
        return;
    x = int32_t(std::lround(centre.x() - width / 2.0));
    y = int32_t(std::lround(centre.y() - height / 2.0));
}
