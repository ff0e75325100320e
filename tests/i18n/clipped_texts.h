#pragma once
// Texts a user cannot read in full: the widgets that show them are smaller than the text
// needs, or stick out of what holds them.

#include <QString>
#include <QStringList>

class QWidget;

namespace tellary::test {

// One line per clipped text among the visible widgets of `root`'s window and its child windows:
// where it is, what it says, and the room it needs against the room it has.
QStringList ClippedTexts(const QWidget* root);

}  // namespace tellary::test
