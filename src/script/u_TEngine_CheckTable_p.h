// Rule tables of the directives whose size items get the plain-zero warning before their
// range and values are tested. Private to the engine's check units.
#pragma once

#include "u_TEngine_Validate_p.h"

#include <cstdint>
#include <vector>

// A directive's rule, with the x item of its x, y, width, height group whose width and height
// are tested for a plain zero first (0: no such group).
struct SizedRule {
    int32_t ZeroSizeAt = 0;
    DirectiveRule Rule;
};

// Rules testing items first to last, each as kind.
std::vector<ParamRule> Items(
    int8_t first, int8_t last, ParamKind kind, ParamPresence when = ParamPresence::Always);
// The flag item of a directive: tested when given, head "Invalid NAME flags <", "|" allowed.
std::vector<ParamRule> FlagItem(int8_t index, const char16_t* head, const char16_t* letters);
// The item (when the list reaches it) must pass valid; otherwise head + value + tail.
void TestGiven(ValidationRun& run, const DirectiveLine& line, qsizetype i, bool (*valid)(QStringView), QStringView head,
    QStringView tail = u">");
std::vector<ParamRule> operator+(std::vector<ParamRule> rules, const std::vector<ParamRule>& more);
