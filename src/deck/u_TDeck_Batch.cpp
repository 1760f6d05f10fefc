// BATCH: shell scripts the build runs at its start, after cards and at its end.
#include "u_TDeck.h"

#include "core/u_ChildInstance.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TLog.h"

#include <QFileInfo>

void TDeck::AddBatch(const QString& file, const QString& flags) { Batches.push_back({ file, flags }); }

void TDeck::ClearBatches() { Batches.clear(); }

QString TDeck::RunBatch(const QString& file, int32_t card) const
{
    // The file, card and count each one argument: no shell reads a name.
    const ChildResult result = RunProgramAndWait(QStringLiteral("/bin/sh"),
        { file, QString::number(card), QString::number(Cards), FileName }, QFileInfo(file).absolutePath());
    return result.Ok ? QString() : QStringLiteral("BATCH failed <") + file + QStringLiteral(">: ") + result.Error;
}

void TDeck::RunBatchesWithFlag(QChar flag, int32_t card, TLog& log) const
{
    for (const BatchEntry& batch : Batches)
        if (batch.Flags.contains(flag))
            if (const QString error = RunBatch(batch.File, card); !error.isEmpty())
                log.AddProblem(error);
}
