#pragma once
// The texts the grid layer shows (filter operators and date ranges, the
// header and footer menu, grid messages, the custom-filter dialog, editor
// and navigator words), each known by its English default. InstallKoreanTexts
// replaces them with their Korean wording once per process, before any grid
// is shown; from then on every grid shows Korean.

#include <QString>

namespace gw {

enum class TextGroup {
    DataController = 1, // stream and index errors of the grid's data layer
    Filter,             // comparison and text operators, date ranges, drop-down items
    Editors,            // conversion errors, dialog buttons, clipboard menu, date words
    FurtherEditors,     // check states, selection texts, rich-text menu
    FilterBuilder,      // the dialog for composite filters
    GridMenu,           // header and footer menu
    Grid,               // grid messages, empty-grid and customization texts
    Dialogs = 9,        // the holiday editor and the common dialog button captions
};

// Installs the Korean texts (idempotent).
void InstallKoreanTexts();
bool KoreanTextsInstalled();

// The text of one entry: Korean once installed, else the English default.
// occurrence tells apart the entries a group holds twice with one English
// text ("AND" of the filter builder: 0 the operator, 1 the filter text).
QString ComponentText(TextGroup group, const char *english, int occurrence = 0);

} // namespace gw
