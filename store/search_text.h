#pragma once
// Text as the store compares and orders it. SQLite's lower() and LIKE fold ASCII only, so the
// store folds in C++ and keeps the folded text in a column beside the original.

#include <string>
#include <string_view>

namespace tellary::store {

// Text for a search that ignores case: Latin, Latin-1 and Latin Extended-A letters, Russian
// and the Kazakh letters (Ә Ғ Қ Ң Ө Ұ Ү Һ І) to lower case, ё to е (a cashier types "елка" for
// "Ёлка"), İ and ı to i; every run of blanks (space, tab, line breaks, no-break spaces) to one
// space, none at either end. Ill-formed UTF-8 bytes become U+FFFD. A query folded the same way
// is found in a stored text by a plain byte search.
std::string FoldForSearch(std::string_view text);

// A key whose byte order sorts names as the Kazakh alphabet does (а ә б в г ғ д е ё ж з и й
// к қ л м н ң о ө п р с т у ұ ү ф х һ ц ч ш щ ъ ы і ь э ю я), case ignored; Latin letters and
// digits come before Cyrillic ones. Only for ORDER BY: never shown.
std::string NameOrderKey(std::string_view text);

}  // namespace tellary::store
