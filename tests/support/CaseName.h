#pragma once

#include <string>

/** Names a parameterised case after its `name` field. */
inline constexpr auto caseName = [] (const auto& testInfo) { return std::string (testInfo.param.name); };

/** Names a parameterised case after its `label` field. */
inline constexpr auto caseLabel = [] (const auto& testInfo) { return std::string (testInfo.param.label); };
