// The visual editor's options, kept in section "form_vis" and handed around as one short text.
#include "u_DMBase.h"

#include "u_Function_Convert.h"
#include "u_Function_Settings.h"

#include <array>
#include <optional>

namespace {

// Every key of the visual editor is read and written in this one settings section.
const QString kVisualSection = QStringLiteral("form_vis");
const QString kStepHKey = QStringLiteral("vis_steph_grid");
const QString kStepVKey = QStringLiteral("vis_stepv_grid");
// Used for either grid step whose key is missing.
constexpr double DefaultGridStep = 10;

struct VisualFlag {
    QChar Letter;
    const char* Key;
};

// In the order the letters are written.
constexpr std::array<VisualFlag, 7> kFlags { { { u'H', "vis_show_hruler" }, { u'V', "vis_show_vruler" },
    { u'G', "vis_show_grid" }, { u'P', "vis_snap_posi" }, { u'S', "vis_snap_size" },
    { u'X', "vis_snap_posi_all" }, { u'Y', "vis_snap_size_all" } } };

// Writes the step only when the item exists and parses as a number. For "HG, 5", index 1 stores 5
// and index 2 is beyond the two items, so the vertical step is left as it is.
void SaveStep(const QStringList& items, qsizetype index, const QString& key)
{
    if (index >= items.size())
        return;
    if (const std::optional<double> step = TryStrToFloat(items.at(index)))
        IniWriteFloat(kVisualSection, key, *step);
}

} // namespace

QString TDMBase::VisualOptionsText()
{
    QString text;
    // The letters are written in kFlags order, so the same flags always give the same text.
    for (const VisualFlag& flag : kFlags)
        if (IniReadBool(kVisualSection, QString::fromLatin1(flag.Key), false))
            text += flag.Letter;
    return text + QStringLiteral(", ")
        + FloatToGeneral(IniReadFloat(kVisualSection, kStepHKey, DefaultGridStep)) + QStringLiteral(", ")
        + FloatToGeneral(IniReadFloat(kVisualSection, kStepVKey, DefaultGridStep));
}

void TDMBase::SaveVisualOptions(const QString& text)
{
    const QStringList items = ReadCommaText(text);
    // Empty text touches no flag; otherwise all seven flags are written, and a letter that is
    // absent turns its flag off. For example "gp" becomes "GP", which sets grid and snap-position
    // on and the other five off.
    if (!items.isEmpty()) {
        const QString letters = items.first().toUpper();
        for (const VisualFlag& flag : kFlags)
            IniWriteBool(kVisualSection, QString::fromLatin1(flag.Key), letters.contains(flag.Letter));
    }
    SaveStep(items, 1, kStepHKey);
    SaveStep(items, 2, kStepVKey);
}
