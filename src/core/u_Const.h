// Constant tables of the script language: every directive, its flag letters and its parameter templates.
//
// All strings in these tables are UTF-8 literals. Most are ASCII, but a few defaults and help
// texts hold Latin-1 characters ("£", "°", "§", "µ", "¶"); turn them into text with ConstText(),
// never with QString::fromLatin1() or QLatin1String.
#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QString;
QT_END_NAMESPACE

inline constexpr int DirectiveCount = 190;
inline constexpr int ParamTemplateCount = 388;
inline constexpr int KeywordParamSlots = 18;
inline constexpr int TemplateDefaultSlots = 4;

// The template that stands for a directive's card range ("range").
inline constexpr int RangeTemplateId = 297;

// One directive: its name, how many leading templates are mandatory, and its templates in
// parameter order. Params ends at the first 0; the remaining slots are 0 as well.
struct TKeyword {
    const char* Name;
    int32_t Required;
    uint16_t Params[KeywordParamSlots];
};

// The flag letters of a directive. FlagParam is the 1-based position of the flag template among
// the directive's templates and FlagTemplate its id; both are 0, and FlagHelp is "", for a
// directive without flag help. FlagHelp is "L) Caption" items joined by "|".
struct TKeyword_flags {
    const char* Name;
    int32_t FlagParam;
    int32_t FlagTemplate;
    const char* FlagHelp;
};

// One parameter template: how many script parameters it stands for, whether they are numbers,
// their defaults ("" when none) and the name shown in syntax texts and wizards.
struct TParaDefault {
    int32_t Id;
    int32_t Count;
    int32_t Numeric;
    const char* Defaults[TemplateDefaultSlots];
    const char* Description;
};

// Row i holds the directive whose code is i + 1; the names stand in ordinal byte order.
extern const TKeyword DirectiveTable[DirectiveCount];
// Parallel to DirectiveTable, row for row.
extern const TKeyword_flags DirectiveFlagTable[DirectiveCount];
// Row i is template i; template 0 ("null") ends a Params list.
extern const TParaDefault ParamTemplates[ParamTemplateCount];

// The code (1 to DirectiveCount) of the directive named exactly `name`, compared case-sensitively
// with no trimming; 0 for anything else, including "" and lower-case names.
int DirectiveCode(QStringView name);

// Same result as DirectiveCode: names are unique, so the row of the name is its code.
inline int FindKeyword(QStringView name)
{
    return DirectiveCode(name);
}

// The row of a directive code; nullptr when the code is outside 1..DirectiveCount.
const TKeyword* KeywordByCode(int code);
const TKeyword_flags* KeywordFlagsByCode(int code);

// The template with this id; nullptr when the id is outside 0..ParamTemplateCount-1.
const TParaDefault* ParamTemplateById(int id);

// The choices a template's description lists ("NEAREST/DRAFT/..."), in order: a choice's
// position is the value it stands for. IMAGEFILTER's filters are template 141, its blends 140.
QStringList TemplateChoices(int id);
constexpr int ImageFilterTemplate = 141;
constexpr int ImageBlendTemplate = 140;

// How many templates a directive has (the slots before the first 0).
int KeywordTemplateCount(const TKeyword& keyword);

// A table string as text; the tables are UTF-8. nullptr gives an empty text.
QString ConstText(const char* utf8);
