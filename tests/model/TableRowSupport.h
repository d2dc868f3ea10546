#pragma once
// Builds the table rows the exchange tests hand to an export, one call per row.

#include "uLangEditorCore.h"

#include <QString>

namespace TestSupport {

inline TLangEditorTableRow Row(const char16_t *section, const char16_t *key, const char16_t *def,
                               const char16_t *translated, int state)
{
    TLangEditorTableRow row;
    row.Section = QString::fromUtf16(section);
    row.Key = QString::fromUtf16(key);
    row.DefaultValue = QString::fromUtf16(def);
    row.TranslatedValue = QString::fromUtf16(translated);
    row.State = state;
    return row;
}

} // namespace TestSupport
