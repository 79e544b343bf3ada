#pragma once

#include <QString>

#include <optional>

// What a lookup of a key finds: its value, or nothing when the file holds none.
using Found = std::optional<QString>;

// A lookup's answer as a failed comparison prints it: a value in quotes, so that
// an empty value and no value at all tell apart.
inline QString shown(const Found &value)
{
    return value ? u'"' + *value + u'"' : QStringLiteral("<no value>");
}
