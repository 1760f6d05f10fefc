// The play-test moves on the selected object: draws, flips, rolls, gathering into discard decks,
// spreading a deck out, picking one card, deleting and duplicating.
#include "u_frmTable.h"

void TfrmTable::imWorkDblClick() { }
void TfrmTable::actDisplayDeckExecute() { }
void TfrmTable::actSelectCardExecute() { }
void TfrmTable::actDeleteExecute() { }
void TfrmTable::actDuplicateTokenExecute() { }
void TfrmTable::btnCardPreClick(bool) { }
void TfrmTable::GatherDiscard(QPointF, GatherOrder) { }
void TfrmTable::RemoveFromOriginRange(int32_t, int32_t) { }
bool TfrmTable::RunCounterRules(const QString&, const QString&) { return false; }
void TfrmTable::DeleteSelected(bool) { }
void TfrmTable::AdvancePosition() { }

QString TfrmTable::ShowObjectInfo(const TTableObject& object) const
{
    if (object.Kind == TableObjectKind::Card)
        return object.Name;
    if (object.Kind == TableObjectKind::Token)
        return {};
    QString text;
    if (object.IsDiscard)
        text = object.Name.isEmpty() ? QStringLiteral("Discard deck - ") : object.Name + QStringLiteral(" (discard) - ");
    else if (!object.Name.isEmpty())
        text = object.Name + QStringLiteral(" - ");
    const int32_t count = object.CardCount();
    if (count == 0)
        return text + QStringLiteral("This deck is empty");
    if (count == 1)
        return text + QStringLiteral("This deck has 1 card");
    return text + QStringLiteral("This deck has ") + QString::number(count) + QStringLiteral(" cards");
}
